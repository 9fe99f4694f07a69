// Copyright kelvimo. All Rights Reserved.

// A character's facing from where its hips, pelvis and head stand, and the exact quarter turns into
// it, checked against rotations built here from an axis and an angle.

#include "kelvimo_facing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace kelvimo_facing;

namespace
{
	constexpr double pi = 3.14159265358979323846;

	// The body standing at the origin, turned Degrees about +Z from facing +X (positive turns +X to +Y).
	struct FBody
	{
		FPoseVector left_hip;
		FPoseVector right_hip;
		FPoseVector pelvis;
		FPoseVector head;
	};

	FPoseVector yawed(const FPoseVector& V, const double Degrees)
	{
		const double C = std::cos(Degrees * pi / 180.0);
		const double S = std::sin(Degrees * pi / 180.0);
		return FPoseVector{C * V.x - S * V.y, S * V.x + C * V.y, V.z};
	}

	// Facing +X, its left on -Y; the head a little forward of the pelvis, as a body stands.
	FBody body_yawed(const double Degrees)
	{
		return FBody{yawed({0.0, -9.0, 92.0}, Degrees), yawed({0.0, 9.0, 92.0}, Degrees), yawed({0.0, 0.0, 96.0}, Degrees), yawed({4.0, 0.0, 160.0}, Degrees)};
	}

	TEST(Facing, ABodyFacesTheNearestQuarterTurn)
	{
		struct FCase
		{
			double degrees;
			FQuarterTurns expected;
		};
		const std::vector<FCase> Cases = {
			{0.0, 0},
			{90.0, 1},
			{180.0, 2},
			{-90.0, 3},
			{30.0, 0},
			{-44.0, 0},
			{50.0, 1},
			{100.0, 1},
			{136.0, 2},
			{-170.0, 2},
			{-120.0, 3},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.degrees);
			const FBody Body = body_yawed(Case.degrees);
			EXPECT_EQ(find_facing(&Body.left_hip, &Body.right_hip, &Body.pelvis, &Body.head), Case.expected);
			// Without a head, up is +Z, which a standing body agrees with.
			EXPECT_EQ(find_facing(&Body.left_hip, &Body.right_hip, &Body.pelvis, nullptr), Case.expected);
		}
	}

	// What cannot tell a facing leaves the character facing +X, as if facing were never looked at.
	TEST(Facing, WithoutHipsThatGiveASideTheBodyFacesPlusX)
	{
		const double NaN = std::numeric_limits<double>::quiet_NaN();
		const FBody Turned = body_yawed(90.0);
		const FPoseVector Same{0.0, 9.0, 92.0};
		const FPoseVector NotANumber{NaN, 0.0, 92.0};
		const FPoseVector Above{0.0, 0.0, 150.0};
		const FPoseVector Below{0.0, 0.0, 40.0};
		struct FCase
		{
			std::string name;
			const FPoseVector* left_hip;
			const FPoseVector* right_hip;
			const FPoseVector* pelvis;
			const FPoseVector* head;
		};
		const std::vector<FCase> Cases = {
			{"no left hip", nullptr, &Turned.right_hip, &Turned.pelvis, &Turned.head},
			{"no right hip", &Turned.left_hip, nullptr, &Turned.pelvis, &Turned.head},
			{"both hips in one place", &Same, &Same, &Turned.pelvis, &Turned.head},
			{"a hip that is not a number", &NotANumber, &Turned.right_hip, &Turned.pelvis, &Turned.head},
			{"hips one above the other, up along them", &Above, &Below, &Below, &Above},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.name);
			EXPECT_EQ(find_facing(Case.left_hip, Case.right_hip, Case.pelvis, Case.head), 0);
		}
	}

	// A quarter turn moves numbers about and flips signs, so it is exact: four of them give back every
	// bit, and each agrees with the rotation it stands for.
	TEST(Facing, QuarterTurnsAreExactAndAgreeWithTheirRotation)
	{
		const FPoseVector V{0.1, -2.7, 3.3};
		const FPoseQuat Q = kelvimo_math::normalized_or_identity(FPoseQuat{0.3, -0.2, 0.7, 0.6});
		for (FQuarterTurns Turns = 0; Turns < 4; ++Turns)
		{
			SCOPED_TRACE(Turns);
			const FPoseQuat Turn = rotation_of(Turns);
			const FPoseVector Expected = kelvimo_math::rotate(Turn, V);
			const FPoseVector Got = turn(Turns, V);
			EXPECT_NEAR(Got.x, Expected.x, 1e-12);
			EXPECT_NEAR(Got.y, Expected.y, 1e-12);
			EXPECT_NEAR(Got.z, Expected.z, 1e-12);

			const FPoseQuat Conjugated = Turn * Q * kelvimo_math::conjugate(Turn);
			EXPECT_NEAR(std::fabs(kelvimo_math::dot(turn(Turns, Q), Conjugated)), 1.0, 1e-12);

			// The facing's own front and left, as a body facing this way has them.
			const FBody Body = body_yawed(90.0 * Turns);
			FPoseVector Left;
			ASSERT_TRUE(kelvimo_math::direction(Body.left_hip - Body.right_hip, Left));
			EXPECT_NEAR(kelvimo_math::dot(left_of(Turns), Left), 1.0, 1e-12);
			EXPECT_NEAR(kelvimo_math::dot(forward_of(Turns), yawed({1.0, 0.0, 0.0}, 90.0 * Turns)), 1.0, 1e-12);
		}

		FPoseVector Round = V;
		FPoseQuat RoundQ = Q;
		for (int Step = 0; Step < 4; ++Step)
		{
			Round = turn(1, Round);
			RoundQ = turn(1, RoundQ);
		}
		EXPECT_EQ(Round.x, V.x);
		EXPECT_EQ(Round.y, V.y);
		EXPECT_EQ(Round.z, V.z);
		EXPECT_EQ(RoundQ.x, Q.x);
		EXPECT_EQ(RoundQ.y, Q.y);
		EXPECT_EQ(RoundQ.z, Q.z);
		EXPECT_EQ(RoundQ.w, Q.w);
		// No turn at all is no arithmetic at all, negative zeros included.
		const FPoseQuat NegativeZeros{-0.0, 0.0, -0.0, 1.0};
		EXPECT_TRUE(std::signbit(turn(0, NegativeZeros).x));
		EXPECT_TRUE(std::signbit(turn(4, NegativeZeros).z));
	}
} // namespace
