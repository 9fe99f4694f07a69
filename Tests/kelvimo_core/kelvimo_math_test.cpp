// Copyright kelvimo. All Rights Reserved.

// The vector, quaternion and transform helpers: their order of composition against the engine's
// (checked with a rotation matrix written out here, not with the helpers themselves), and the edge
// cases the decoder and the pose math rely on: zero length, values that are not finite, rotations
// a rounding away from unit.

#include "kelvimo_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelvimo_math;

namespace
{
	constexpr double pi = 3.14159265358979323846;
	constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
	constexpr double inf_value = std::numeric_limits<double>::infinity();

	// Right-hand rule about a unit axis, the angle in degrees: +90 about Z turns +X to +Y.
	FPoseQuat about(const FPoseVector& Axis, const double Degrees)
	{
		const double Half = Degrees * pi / 360.0;
		return FPoseQuat{Axis.x * std::sin(Half), Axis.y * std::sin(Half), Axis.z * std::sin(Half), std::cos(Half)};
	}

	// V turned by the unit quaternion Q through its rotation matrix.
	FPoseVector turned_by_matrix(const FPoseQuat& Q, const FPoseVector& V)
	{
		const double X = Q.x, Y = Q.y, Z = Q.z, W = Q.w;
		return FPoseVector{
			(1 - 2 * (Y * Y + Z * Z)) * V.x + 2 * (X * Y - Z * W) * V.y + 2 * (X * Z + Y * W) * V.z,
			2 * (X * Y + Z * W) * V.x + (1 - 2 * (X * X + Z * Z)) * V.y + 2 * (Y * Z - X * W) * V.z,
			2 * (X * Z - Y * W) * V.x + 2 * (Y * Z + X * W) * V.y + (1 - 2 * (X * X + Y * Y)) * V.z};
	}

	void expect_near(const FPoseVector& Actual, const FPoseVector& Expected, const double Tolerance = 1e-12)
	{
		EXPECT_NEAR(Actual.x, Expected.x, Tolerance);
		EXPECT_NEAR(Actual.y, Expected.y, Tolerance);
		EXPECT_NEAR(Actual.z, Expected.z, Tolerance);
	}

	// The same rotation: q and -q turn alike.
	void expect_same_rotation(const FPoseQuat& Actual, const FPoseQuat& Expected, const double Tolerance = 1e-12)
	{
		EXPECT_NEAR(std::fabs(dot(Actual, Expected)), 1.0, Tolerance) << Actual.x << " " << Actual.y << " " << Actual.z << " " << Actual.w;
	}

	const FPoseVector x_axis{1.0, 0.0, 0.0};
	const FPoseVector y_axis{0.0, 1.0, 0.0};
	const FPoseVector z_axis{0.0, 0.0, 1.0};
} // namespace

TEST(PoseMath, ProductAppliesTheRightFactorFirstAsTheEnginesDoes)
{
	const FPoseQuat Yaw = about(z_axis, 90.0);
	const FPoseQuat Roll = about(x_axis, 90.0);
	// Roll first takes +Y up to +Z, which the yaw leaves; yaw first would take +Y to -X.
	expect_near(rotate(Yaw * Roll, y_axis), z_axis);
	expect_near(rotate(Roll * Yaw, y_axis), FPoseVector{-1.0, 0.0, 0.0});

	const FPoseQuat Turns[] = {about(FPoseVector{0.6, 0.0, 0.8}, 37.0), about(FPoseVector{0.0, -0.28, 0.96}, -123.0), about(x_axis, 180.0)};
	const FPoseVector Point{3.0, -4.5, 12.25};
	for (const FPoseQuat& A : Turns)
	{
		for (const FPoseQuat& B : Turns)
		{
			expect_near(rotate(A, Point), turned_by_matrix(A, Point));
			expect_near(rotate(A * B, Point), turned_by_matrix(A, turned_by_matrix(B, Point)));
			expect_near(unrotate(A, rotate(A, Point)), Point);
		}
	}
}

TEST(PoseMath, NormalizeKeepsUnitRotationsScalesOthersAndRefusesWhatHasNoDirection)
{
	struct FRow
	{
		const char* name;
		FPoseQuat input;
		bool bHasDirection;
		FPoseQuat expected;
	};
	const double Tiny = 4e-7; // a squared length of 6.4e-13, below the smallest
	const FRow Rows[] = {
		{"identity", FPoseQuat{}, true, FPoseQuat{}},
		{"a rounding from unit is taken as it is", FPoseQuat{1e-9, 0.0, 0.0, 1.0}, true, FPoseQuat{1e-9, 0.0, 0.0, 1.0}},
		{"a sender's unnormalised rotation", FPoseQuat{0.0, 3.0, 0.0, 4.0}, true, FPoseQuat{0.0, 0.6, 0.0, 0.8}},
		{"short but with a direction", FPoseQuat{0.0, 0.0, 2e-6, 0.0}, true, FPoseQuat{0.0, 0.0, 1.0, 0.0}},
		{"large but finite", FPoseQuat{1e150, 0.0, 0.0, 1e150}, true, FPoseQuat{std::sqrt(0.5), 0.0, 0.0, std::sqrt(0.5)}},
		{"zero", FPoseQuat{0.0, 0.0, 0.0, 0.0}, false, FPoseQuat{}},
		{"too short", FPoseQuat{Tiny, Tiny, Tiny, Tiny}, false, FPoseQuat{}},
		{"NaN", FPoseQuat{0.0, nan_value, 0.0, 1.0}, false, FPoseQuat{}},
		{"infinite", FPoseQuat{inf_value, 0.0, 0.0, 1.0}, false, FPoseQuat{}},
		{"squares overflow", FPoseQuat{1e200, 0.0, 0.0, 0.0}, false, FPoseQuat{}},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.name);
		const FPoseQuat Untouched{0.5, 0.5, 0.5, 0.5};
		FPoseQuat Unit = Untouched;
		ASSERT_EQ(normalize(Row.input, Unit), Row.bHasDirection);
		const FPoseQuat Expected = Row.bHasDirection ? Row.expected : Untouched;
		EXPECT_NEAR(Unit.x, Expected.x, 1e-15);
		EXPECT_NEAR(Unit.y, Expected.y, 1e-15);
		EXPECT_NEAR(Unit.z, Expected.z, 1e-15);
		EXPECT_NEAR(Unit.w, Expected.w, 1e-15);

		// What cannot be normalised counts as no rotation, never as NaN.
		const FPoseQuat OrIdentity = normalized_or_identity(Row.input);
		EXPECT_TRUE(is_finite(OrIdentity));
		expect_same_rotation(OrIdentity, Row.bHasDirection ? Row.expected : FPoseQuat{});
	}
}

TEST(PoseMath, DirectionNeedsALengthAndFiniteValues)
{
	FPoseVector Unit{7.0, 7.0, 7.0};
	ASSERT_TRUE(direction(FPoseVector{3.0, 0.0, -4.0}, Unit));
	expect_near(Unit, FPoseVector{0.6, 0.0, -0.8});
	ASSERT_TRUE(direction(FPoseVector{0.0, 2e-6, 0.0}, Unit));
	expect_near(Unit, y_axis);

	const FPoseVector Refused[] = {FPoseVector{}, FPoseVector{5e-7, 0.0, 0.0}, FPoseVector{nan_value, 1.0, 0.0}, FPoseVector{0.0, -inf_value, 0.0}};
	for (const FPoseVector& V : Refused)
	{
		FPoseVector Out{7.0, 7.0, 7.0};
		EXPECT_FALSE(direction(V, Out)) << V.x << " " << V.y << " " << V.z;
		expect_near(Out, FPoseVector{7.0, 7.0, 7.0});
	}
}

TEST(PoseMath, RotationBetweenTakesFromOntoToEvenWhenTheyAreOpposite)
{
	struct FRow
	{
		const char* name;
		FPoseVector from;
		FPoseVector to;
	};
	const double Off = 1e-9;
	const FRow Rows[] = {
		{"a quarter turn", x_axis, y_axis},
		{"the same vector", FPoseVector{0.0, 0.6, 0.8}, FPoseVector{0.0, 0.6, 0.8}},
		{"a slant", FPoseVector{0.0, 0.6, 0.8}, FPoseVector{0.8, 0.0, -0.6}},
		{"opposite", FPoseVector{0.0, 0.6, 0.8}, FPoseVector{0.0, -0.6, -0.8}},
		{"opposite along X, where the first helper axis fails", x_axis, FPoseVector{-1.0, 0.0, 0.0}},
		{"all but opposite", z_axis, FPoseVector{Off, 0.0, -std::sqrt(1.0 - Off * Off)}},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.name);
		const FPoseQuat Rotation = rotation_between(Row.from, Row.to);
		EXPECT_NEAR(dot(Rotation, Rotation), 1.0, 1e-12);
		expect_near(rotate(Rotation, Row.from), Row.to, 1e-8);
	}
	// The smallest rotation: a quarter turn about the axis across both, not some longer way round.
	expect_same_rotation(rotation_between(x_axis, y_axis), about(z_axis, 90.0));
}

TEST(PoseMath, TransformsComposeAsTheEnginesLocalTimesParent)
{
	// A parent a metre forward and turned a quarter to the right; its child 10 cm ahead of it and
	// pitched by 30 degrees.
	const FRigidTransform Parent{FPoseVector{100.0, 0.0, 0.0}, about(z_axis, 90.0)};
	const FRigidTransform Local{FPoseVector{10.0, 0.0, 0.0}, about(y_axis, 30.0)};
	const FRigidTransform Child = compose(Parent, Local);
	expect_near(Child.translation, FPoseVector{100.0, 10.0, 0.0});
	const FPoseVector Point{1.0, 2.0, 3.0};
	expect_near(rotate(Child.rotation, Point), turned_by_matrix(Parent.rotation, turned_by_matrix(Local.rotation, Point)));

	const FRigidTransform Back = relative_to(Parent, Child);
	expect_near(Back.translation, Local.translation);
	expect_same_rotation(Back.rotation, Local.rotation);

	const FRigidTransform None = compose(Child, inverse(Child));
	expect_near(None.translation, FPoseVector{});
	expect_same_rotation(None.rotation, FPoseQuat{});
}

TEST(PoseMath, ComposeRenormalisesAndNeverMakesARotationNaN)
{
	// A hundred compositions of a rotation a rounding from unit stay unit.
	const FPoseQuat Turn = about(FPoseVector{0.6, 0.0, 0.8}, 10.0);
	const FRigidTransform Step{FPoseVector{1.0, 0.0, 0.0}, FPoseQuat{Turn.x * (1 + 1e-7), Turn.y, Turn.z, Turn.w}};
	FRigidTransform Chain;
	for (int Index = 0; Index < 100; ++Index)
	{
		Chain = compose(Chain, Step);
	}
	EXPECT_NEAR(dot(Chain.rotation, Chain.rotation), 1.0, 1e-10);

	const FRigidTransform Broken{FPoseVector{}, FPoseQuat{nan_value, 0.0, 0.0, 1.0}};
	EXPECT_TRUE(is_finite(compose(Broken, Step).rotation));
	EXPECT_TRUE(is_finite(relative_to(Broken, Step).rotation));
}
