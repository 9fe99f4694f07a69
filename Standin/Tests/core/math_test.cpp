// The engine's math conventions the plug-in's pose math relies on: which side of a product is
// applied first, which way positive rotator angles turn, component space as Local * ParentCS.

#include "CoreMinimal.h"

#include "standin/utf8.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace UE::Math
{
	// Readable failure messages for the math types.
	template <typename T>
	void PrintTo(const TVector<T>& Value, std::ostream* Os)
	{
		*Os << standin::to_utf8(Value.ToString());
	}
	// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads have to live in
	// the namespace of the types they print. Moved elsewhere, they would no longer be picked up by
	// PrintToString in Near.
	template <typename T>
	void PrintTo(const TQuat<T>& Value, std::ostream* Os)
	{
		*Os << standin::to_utf8(Value.ToString());
	}
	template <typename T>
	void PrintTo(const TRotator<T>& Value, std::ostream* Os)
	{
		*Os << standin::to_utf8(Value.ToString());
	}
	template <typename T>
	void PrintTo(const TTransform<T>& Value, std::ostream* Os)
	{
		*Os << standin::to_utf8(Value.ToString());
	}
}

namespace
{
	// Absolute slack per component for plain double arithmetic. Checks that go through Euler
	// angles or angular distances pass a looser value.
	constexpr double Tolerance = 1.e-9;

	// Takes degrees, while FQuat's constructor takes radians. The axis must have unit length.
	// Positive angles follow the right-hand rule: 90 about Z takes +X to +Y.
	FQuat AxisAngle(const FVector& Axis, double Degrees)
	{
		return FQuat(Axis, FMath::DegreesToRadians(Degrees));
	}

	const FVector AxisX(1, 0, 0);
	const FVector AxisY(0, 1, 0);
	const FVector AxisZ(0, 0, 1);

	// Compares through the type's own Equals, so its meaning follows the type: vectors match
	// component by component, quaternions also match when all signs are flipped, and rotators
	// match modulo 360 degrees. It returns an AssertionResult so that a failure prints both values
	// instead of just "false".
	template <typename TValue>
	::testing::AssertionResult Near(const TValue& Expected, const TValue& Actual, double InTolerance = Tolerance)
	{
		if (Actual.Equals(Expected, InTolerance))
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure() << "expected " << ::testing::PrintToString(Expected) << "\n  actual " << ::testing::PrintToString(Actual);
	}

	TEST(MathQuat, ProductAppliesRightOperandFirst)
	{
		// Yaw 90 and a right-hand quarter turn about X do not commute, so each row tells the orders apart.
		struct FCase
		{
			const char* Name;
			FQuat A;
			FQuat B;
			FVector Point;
			FVector Expected;
		};
		// The expected value of the last row comes from two nested RotateVector calls and never
		// from a quaternion product, so it can't share a mistake in operand order with the code
		// under test.
		const FCase Cases[] = {
			{"+Y: B lifts it to +Z, A leaves +Z", AxisAngle(AxisZ, 90), AxisAngle(AxisX, 90), FVector(0, 1, 0), FVector(0, 0, 1)},
			{"+X: B leaves it, A turns it to +Y", AxisAngle(AxisZ, 90), AxisAngle(AxisX, 90), FVector(1, 0, 0), FVector(0, 1, 0)},
			{"swapped: +X to +Y, then up to +Z", AxisAngle(AxisX, 90), AxisAngle(AxisZ, 90), FVector(1, 0, 0), FVector(0, 0, 1)},
			{"general point", AxisAngle(FVector(1, 1, 0).GetSafeNormal(), 120), AxisAngle(AxisY, -35), FVector(3, -2, 5),
				AxisAngle(FVector(1, 1, 0).GetSafeNormal(), 120).RotateVector(AxisAngle(AxisY, -35).RotateVector(FVector(3, -2, 5)))},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			EXPECT_TRUE(Near(Case.Expected, (Case.A * Case.B).RotateVector(Case.Point)));
			// The compound form has to keep the same order, A * B with the old value on the left.
			// The non-commuting rows would expose a swap.
			FQuat InPlace = Case.A;
			InPlace *= Case.B;
			EXPECT_TRUE(Near(Case.A * Case.B, InPlace));
		}
	}

	TEST(MathQuat, UnrotateAndInverseUndoRotate)
	{
		const FQuat Rotations[] = {
			FQuat::Identity,
			AxisAngle(AxisZ, 90),
			AxisAngle(AxisX, -170),
			AxisAngle(FVector(1, -2, 3).GetSafeNormal(), 73),
			FRotator(20, 135, -60).Quaternion(),
		};
		const FVector Points[] = {FVector(1, 0, 0), FVector(-4, 2.5, 7), FVector(0, 0, -1)};
		for (const FQuat& Rotation : Rotations)
		{
			SCOPED_TRACE(standin::to_utf8(Rotation.ToString()));
			// Holds for unit quaternions, which all the rows are.
			EXPECT_TRUE(Near(FQuat::Identity, Rotation * Rotation.Inverse()));
			for (const FVector& Point : Points)
			{
				const FVector Rotated = Rotation.RotateVector(Point);
				// A rotation keeps length, so this catches a quaternion that also scales.
				EXPECT_NEAR(Point.Size(), Rotated.Size(), Tolerance);
				EXPECT_TRUE(Near(Point, Rotation.UnrotateVector(Rotated)));
				// Uses the original point rather than the rotated one, so the two ways of turning
				// back are compared with each other and not just with a known answer.
				EXPECT_TRUE(Near(Rotation.UnrotateVector(Point), Rotation.Inverse().RotateVector(Point)));
			}
		}
	}

	TEST(MathQuat, EqualsAndAngularDistanceSeeRotationsNotSigns)
	{
		const FQuat Q = AxisAngle(FVector(0, 0.6, 0.8), 50);
		// Flipping all four signs gives the same rotation, so a plain component comparison would
		// wrongly report a difference.
		const FQuat Negated(-Q.X, -Q.Y, -Q.Z, -Q.W);
		EXPECT_TRUE(Q.Equals(Negated));
		EXPECT_NEAR(0.0, Q.AngularDistance(Negated), 1.e-6);
		// One degree about X shifts the X component by about 0.008 (sin 0.5 degrees times cos 25
		// degrees), well over the default tolerance.
		EXPECT_FALSE(Q.Equals(Q * AxisAngle(AxisX, 1)));
		// The distance between Q and Q * R is the angle of R whatever Q is, here 30 degrees. The
		// result is in radians.
		EXPECT_NEAR(FMath::DegreesToRadians(30.0), Q.AngularDistance(Q * AxisAngle(AxisZ, 30)), 1.e-6);
		EXPECT_NEAR(UE_DOUBLE_PI, FQuat::Identity.AngularDistance(AxisAngle(AxisY, 180)), 1.e-6);

		// The tolerance is per component.
		EXPECT_TRUE(FQuat::Identity.Equals(FQuat(0.001, 0, 0, 1), 0.002));
		// X differs by 0.001, which is inside the 0.002 above but outside 0.0005.
		EXPECT_FALSE(FQuat::Identity.Equals(FQuat(0.001, 0, 0, 1), 0.0005));
	}

	TEST(MathQuat, NormalizeMakesUnitLengthOrIdentityWhenTooSmall)
	{
		struct FCase
		{
			const char* Name;
			FQuat Input;
			FQuat Expected;
		};
		// (0, 0, 3, 4) has length 5, hence 0.6 and 0.8. The last row isn't zero, but its squared
		// length of 1.e-10 is too small to divide by reliably, so it becomes the identity just as
		// zero does.
		const FCase Cases[] = {
			{"scaled rotation", FQuat(0, 0, 3, 4), FQuat(0, 0, 0.6, 0.8)},
			{"already unit", FQuat(0.5, 0.5, 0.5, 0.5), FQuat(0.5, 0.5, 0.5, 0.5)},
			{"zero", FQuat(0, 0, 0, 0), FQuat::Identity},
			{"below tolerance", FQuat(1.e-5, 0, 0, 0), FQuat::Identity},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			const FQuat Normalized = Case.Input.GetNormalized();
			EXPECT_TRUE(Near(Case.Expected, Normalized));
			EXPECT_TRUE(Normalized.IsNormalized());
			EXPECT_NEAR(1.0, Normalized.Size(), Tolerance);
			// GetNormalized returns a copy and Normalize edits in place; both must agree,
			// including on the identity fallback.
			FQuat InPlace = Case.Input;
			InPlace.Normalize();
			EXPECT_TRUE(Near(Normalized, InPlace));
		}
		EXPECT_FALSE(FQuat(0, 0, 3, 4).IsNormalized());
		EXPECT_FALSE(FQuat(0, 0, 0, 0).IsNormalized());
	}

	TEST(MathQuat, ContainsNaNFindsNaNAndInfinity)
	{
		const double NaN = std::numeric_limits<double>::quiet_NaN();
		const double Inf = std::numeric_limits<double>::infinity();
		EXPECT_FALSE(FQuat::Identity.ContainsNaN());
		EXPECT_TRUE(FQuat(NaN, 0, 0, 1).ContainsNaN());
		// Infinity counts as well as NaN, with either sign and in W as much as in the vector part.
		EXPECT_TRUE(FQuat(0, 0, 0, -Inf).ContainsNaN());
		// A zero axis length gives no rotation rather than NaN.
		EXPECT_FALSE(FQuat(FVector(0, 0, 0), 1.0).ContainsNaN());
	}

	TEST(MathRotator, PositiveAnglesTurnAxesTheEngineWay)
	{
		struct FCase
		{
			const char* Name;
			FRotator Rotator;
			FVector Axis;
			FVector Expected;
		};
		// FRotator takes pitch, yaw, roll in that order, so FRotator(0, 90, 0) is pure yaw.
		// Forward is +X, right is +Y and up is +Z. Each of the three angles is tried on two axes,
		// which fixes the direction of the turn; the 30-degree rows add a case whose sine and
		// cosine are both non-zero.
		const FCase Cases[] = {
			{"yaw turns forward toward right", FRotator(0, 90, 0), FVector(1, 0, 0), FVector(0, 1, 0)},
			{"yaw turns right toward back", FRotator(0, 90, 0), FVector(0, 1, 0), FVector(-1, 0, 0)},
			{"pitch raises forward toward up", FRotator(90, 0, 0), FVector(1, 0, 0), FVector(0, 0, 1)},
			{"pitch tips up toward back", FRotator(90, 0, 0), FVector(0, 0, 1), FVector(-1, 0, 0)},
			{"roll drops right toward down", FRotator(0, 0, 90), FVector(0, 1, 0), FVector(0, 0, -1)},
			{"roll tips up toward right", FRotator(0, 0, 90), FVector(0, 0, 1), FVector(0, 1, 0)},
			{"small yaw", FRotator(0, 30, 0), FVector(1, 0, 0), FVector(0.5 * FMath::Sqrt(3.0), 0.5, 0)},
			{"negative pitch lowers forward", FRotator(-30, 0, 0), FVector(1, 0, 0), FVector(0.5 * FMath::Sqrt(3.0), 0, -0.5)},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			EXPECT_TRUE(Near(Case.Expected, Case.Rotator.Quaternion().RotateVector(Case.Axis)));
			// FTransform's rotator constructor must follow the same convention as Quaternion().
			// With unit scale, TransformVector is just the rotation.
			EXPECT_TRUE(Near(Case.Expected, FTransform(Case.Rotator).TransformVector(Case.Axis)));
		}
	}

	TEST(MathRotator, QuaternionAppliesRollThenPitchThenYawAboutFixedAxes)
	{
		// Pitch and roll turn against the right-hand rule of FQuat(Axis, Angle), yaw with it.
		const FRotator Rotators[] = {
			FRotator(0, 37, 0),
			FRotator(37, 0, 0),
			FRotator(0, 0, 37),
			FRotator(30, 45, 60),
			FRotator(-80, 170, -100),
			FRotator(10, -400, 725),
		};
		// The last row goes past a full turn: yaw -400 is the same direction as -40, and roll 725
		// the same as 5. Wrapping an angle may flip the quaternion's sign, which Near accepts.
		for (const FRotator& Rotator : Rotators)
		{
			SCOPED_TRACE(standin::to_utf8(Rotator.ToString()));
			// The rightmost factor acts first, so this is roll, then pitch, then yaw. The minus
			// signs follow from the axis convention: pitch 90 raises +X to +Z, while a right-hand
			// 90 about Y would take +X to -Z.
			const FQuat Expected = AxisAngle(AxisZ, Rotator.Yaw) * AxisAngle(AxisY, -Rotator.Pitch) * AxisAngle(AxisX, -Rotator.Roll);
			const FQuat Actual = Rotator.Quaternion();
			EXPECT_TRUE(Near(Expected, Actual));
			EXPECT_TRUE(Actual.IsNormalized());
		}
	}

	TEST(MathRotator, EulerVectorsAreRollPitchYaw)
	{
		const FRotator Rotator(10, 20, 30);
		// Euler vectors hold roll, pitch, yaw while the constructor takes pitch, yaw, roll, so
		// (10, 20, 30) comes out as (30, 10, 20). Exact comparison works because the values are
		// only reordered.
		EXPECT_EQ(FVector(30, 10, 20), Rotator.Euler());
		const FRotator FromEuler = FRotator::MakeFromEuler(FVector(30, 10, 20));
		EXPECT_EQ(10, FromEuler.Pitch);
		EXPECT_EQ(20, FromEuler.Yaw);
		EXPECT_EQ(30, FromEuler.Roll);
		EXPECT_TRUE(Near(Rotator.Quaternion(), FQuat::MakeFromEuler(FVector(30, 10, 20))));
		EXPECT_TRUE(FRotator::ZeroRotator.Quaternion().Equals(FQuat::Identity, Tolerance));
	}

	TEST(MathRotator, EulerRoundTripsThroughQuaternion)
	{
		struct FCase
		{
			FVector Euler;
			FVector Expected; // what Euler() gives back: angles in (-180, 180], pitch in [-90, 90]
		};
		// A quaternion doesn't remember which angles it came from, so Euler() returns one fixed
		// choice. Yaw 270 comes back as -90. Pitch 120 is past straight up, so it becomes 180 -
		// 120 = 60, with roll and yaw each moved by half a turn: 30 - 180 = -150 and 20 - 180 =
		// -160.
		const FCase Cases[] = {
			{FVector(0, 0, 0), FVector(0, 0, 0)},
			{FVector(30, 10, 20), FVector(30, 10, 20)},
			{FVector(-120, -45, 170), FVector(-120, -45, 170)},
			{FVector(0, 0, 270), FVector(0, 0, -90)},
			{FVector(0, 89, 0), FVector(0, 89, 0)},
			{FVector(30, 120, 20), FVector(-150, 60, -160)},
			{FVector(10, 0, -190), FVector(10, 0, 170)},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(standin::to_utf8(Case.Euler.ToString()));
			const FQuat Q = FQuat::MakeFromEuler(Case.Euler);
			// Compared as plain vectors, so an answer that is off by 360 degrees fails. This is
			// what pins the ranges; the rotator check below would let such an answer pass.
			EXPECT_TRUE(Near(Case.Expected, Q.Euler(), 1.e-6));
			EXPECT_TRUE(Near(FRotator::MakeFromEuler(Case.Expected), Q.Rotator(), 1.e-6));
		}
	}

	TEST(MathRotator, StraightUpOrDownStillGivesTheSameRotation)
	{
		// At pitch +-90 yaw and roll share one axis; the rotator may split them differently but
		// must describe the same rotation, with no NaN.
		const FRotator Rotators[] = {
			FRotator(90, 0, 0),
			FRotator(90, 40, 10),
			FRotator(-90, 40, 10),
			FRotator(-90, -150, 75),
			FRotator(89.99999, 20, 30),
		};
		for (const FRotator& Rotator : Rotators)
		{
			SCOPED_TRACE(standin::to_utf8(Rotator.ToString()));
			const FQuat Q = Rotator.Quaternion();
			const FRotator Back = Q.Rotator();
			EXPECT_FALSE(Back.ContainsNaN());
			// Pitch is the only angle compared directly, since yaw and roll may be split
			// differently. The slack leaves room for the 89.99999 row to come back as exactly 90.
			EXPECT_NEAR(Rotator.Pitch, Back.Pitch, 1.e-3);
			// The real test of sameness: whatever yaw and roll came back, they must rebuild the
			// same quaternion.
			EXPECT_TRUE(Near(Q, Back.Quaternion(), 1.e-6));
		}
	}

	TEST(MathRotator, EqualsComparesAnglesModulo360)
	{
		EXPECT_TRUE(FRotator(0, 180, 0).Equals(FRotator(0, -180, 0)));
		// Yaw 370 and 10, and roll -90 and 270, are each one full turn apart.
		EXPECT_TRUE(FRotator(10, 370, -90).Equals(FRotator(10, 10, 270)));
		EXPECT_FALSE(FRotator(0, 1, 0).Equals(FRotator(0, 0, 0)));
		// The tolerance is in degrees: a difference of 1 is within 1.5.
		EXPECT_TRUE(FRotator(0, 1, 0).Equals(FRotator(0, 0, 0), 1.5));
	}

	TEST(MathTransform, ProductAppliesLeftOperandFirst)
	{
		// A turns and moves along X; B scales by 2 and lifts: the two orders put +X in different places.
		const FTransform A(FRotator(0, 90, 0), FVector(10, 0, 0));
		const FTransform B(FQuat::Identity, FVector(0, 0, 5), FVector(2, 2, 2));
		struct FCase
		{
			const char* Name;
			FTransform Product;
			FVector Expected;
		};
		// A then B: (1, 0, 0) turns to (0, 1, 0), moves to (10, 1, 0), doubles to (20, 2, 0) and
		// lifts to (20, 2, 5). B then A: it doubles and lifts to (2, 0, 5), turns to (0, 2, 5) and
		// moves to (10, 2, 5).
		const FCase Cases[] = {
			{"A then B", A * B, FVector(20, 2, 5)},
			{"B then A", B * A, FVector(10, 2, 5)},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			EXPECT_TRUE(Near(Case.Expected, Case.Product.TransformPosition(FVector(1, 0, 0))));
		}

		const FTransform AB = A * B;
		// A's translation goes through B as a point would: (10, 0, 0) doubles to (20, 0, 0), then
		// lifts by 5. Scale and rotation come through unchanged because the other operand is
		// neutral in each.
		EXPECT_TRUE(Near(FVector(20, 0, 5), AB.GetTranslation()));
		EXPECT_TRUE(Near(FVector(2, 2, 2), AB.GetScale3D()));
		EXPECT_TRUE(Near(A.GetRotation(), AB.GetRotation()));

		// Rotations compose the other way round from FQuat's product.
		const FTransform RotA(AxisAngle(AxisZ, 90));
		const FTransform RotB(AxisAngle(AxisX, 90));
		// RotA * RotB applies RotA first. In a quaternion product the right operand acts first, so
		// the same rotation is written RotB * RotA. Mixing up the two conventions swaps parent and
		// child.
		EXPECT_TRUE(Near(RotB.GetRotation() * RotA.GetRotation(), (RotA * RotB).GetRotation()));
	}

	// Holds the local transforms of a root, spine and head chain for the TEST_F cases below.
	// GoogleTest builds a fresh fixture for each case. All scales are uniform on purpose: once a
	// non-uniform parent scale meets a rotated child, the result can contain shear, which a single
	// rotation, translation and scale can't express, and the point checks would no longer hold.
	class MathComponentSpace : public ::testing::Test
	{
	protected:
		// A three-bone chain with turns, offsets and scale at every level.
		const FTransform RootLocal{FRotator(0, 30, 0), FVector(0, 0, 95), FVector(1.5, 1.5, 1.5)};
		// No scale given means one, so the spine ends up with the root's 1.5.
		const FTransform SpineLocal{FRotator(-20, 0, 10), FVector(12, 0, 3)};
		// This constructor takes radians, so 0.7 is about 40 degrees. Under the root's 1.5, the
		// head's scale in component space is 0.75.
		const FTransform HeadLocal{FQuat(FVector(1, 1, 1).GetSafeNormal(), 0.7), FVector(0, 25, -4), FVector(0.5, 0.5, 0.5)};

		// Sends points through Local and then the parent, one step at a time, and expects the
		// combined transform to land them in the same place. The zero point tests translation
		// alone; the others bring in rotation and scale too.
		static void ExpectPointsAgree(const FTransform& ComponentSpace, const FTransform& Local, const FTransform& ParentComponentSpace)
		{
			const FVector Points[] = {FVector(0, 0, 0), FVector(1, 2, 3), FVector(-7, 0.5, 11)};
			for (const FVector& Point : Points)
			{
				EXPECT_TRUE(Near(ParentComponentSpace.TransformPosition(Local.TransformPosition(Point)), ComponentSpace.TransformPosition(Point)));
			}
		}
	};

	TEST_F(MathComponentSpace, LocalTimesParentPlacesPointsThroughTheChain)
	{
		// The root has no parent, so its local transform already is its component space one. Each
		// later bone needs its parent's finished component transform, so the order runs from root
		// to head.
		const FTransform RootCS = RootLocal;
		const FTransform SpineCS = SpineLocal * RootCS;
		const FTransform HeadCS = HeadLocal * SpineCS;
		ExpectPointsAgree(SpineCS, SpineLocal, RootCS);
		ExpectPointsAgree(HeadCS, HeadLocal, SpineCS);
		// The head's origin sits where the spine puts its local offset.
		EXPECT_TRUE(Near(SpineCS.TransformPosition(HeadLocal.GetTranslation()), HeadCS.GetLocation()));
	}

	TEST_F(MathComponentSpace, RelativeTransformToTheParentGivesBackTheLocal)
	{
		struct FCase
		{
			const char* Name;
			FTransform Local;
			FTransform ParentCS;
			// Tells whether the Inverse route may be checked too. A transform scales first and
			// rotates second, so undoing it means rotating back and then unscaling. Inverse() has
			// to store that as scale before rotation again, and the two steps can be swapped only
			// if the scale is the same on all axes.
			bool bUniformParentScale;
		};
		const FTransform SpineCS = SpineLocal * RootLocal;
		const FCase Cases[] = {
			{"spine under root", SpineLocal, RootLocal, true},
			{"head under spine", HeadLocal, SpineCS, true},
			{"identity parent", HeadLocal, FTransform::Identity, true},
			{"non-uniform parent scale", HeadLocal, FTransform(FRotator(15, -60, 5), FVector(3, 4, 5), FVector(1, 2, 0.5)), false},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			const FTransform ComponentSpace = Case.Local * Case.ParentCS;
			// Recovers the child's local transform from two component space ones, also in the
			// non-uniform row.
			EXPECT_TRUE(Near(Case.Local, ComponentSpace.GetRelativeTransform(Case.ParentCS)));
			if (Case.bUniformParentScale)
			{
				// Inverse is exact only for uniform scale.
				EXPECT_TRUE(Near(Case.Local, ComponentSpace * Case.ParentCS.Inverse()));
			}
		}
	}

	TEST(MathTransform, InverseUndoesATransformWithUniformScale)
	{
		// The last row has unequal scales but no rotation, so the order of scaling and rotating
		// doesn't matter and the inverse is still exact, with scale (0.5, 2, 0.25).
		const FTransform Transforms[] = {
			FTransform::Identity,
			FTransform(FVector(5, -3, 2)),
			FTransform(FRotator(30, 45, 60), FVector(10, 20, 30)),
			FTransform(FRotator(-75, 200, 10), FVector(-1, 0, 4), FVector(2.5, 2.5, 2.5)),
			FTransform(FQuat::Identity, FVector(1, 2, 3), FVector(2, 0.5, 4)),
		};
		const FVector Points[] = {FVector(0, 0, 0), FVector(1, -2, 3), FVector(100, 0.25, -7)};
		for (const FTransform& Transform : Transforms)
		{
			SCOPED_TRACE(standin::to_utf8(Transform.ToString()));
			const FTransform Inverse = Transform.Inverse();
			// Checked from both sides, because transform products don't commute.
			EXPECT_TRUE(Near(FTransform::Identity, Transform * Inverse));
			EXPECT_TRUE(Near(FTransform::Identity, Inverse * Transform));
			for (const FVector& Point : Points)
			{
				const FVector Moved = Transform.TransformPosition(Point);
				EXPECT_TRUE(Near(Point, Inverse.TransformPosition(Moved)));
				EXPECT_TRUE(Near(Point, Transform.InverseTransformPosition(Moved)));
				// TransformVector applies scale and rotation but no translation, so it must equal
				// the moved point minus the offset.
				EXPECT_TRUE(Near(Moved - Transform.GetTranslation(), Transform.TransformVector(Point)));
			}
		}
	}

	TEST(MathTransform, ZeroScaleGivesZeroNotNaN)
	{
		// A bone scaled to nothing (hidden) must not poison its children with NaN.
		const FTransform Flattened(FRotator(0, 30, 0), FVector(1, 2, 3), FVector(2, 0, 2));
		const FTransform Child(FRotator(10, 0, 0), FVector(4, 5, 6));

		// The parent has no extent along Y, so dividing by its scale would give infinity or NaN.
		// The reciprocal of a zero scale is taken as zero, which makes the relative scale and
		// translation exactly zero on that axis.
		const FTransform Relative = Child.GetRelativeTransform(Flattened);
		EXPECT_FALSE(Relative.ContainsNaN());
		EXPECT_EQ(0, Relative.GetScale3D().Y);
		EXPECT_EQ(0, Relative.GetTranslation().Y);

		const FTransform Inverse = Flattened.Inverse();
		EXPECT_FALSE(Inverse.ContainsNaN());
		// Reciprocals of (2, 0, 2), with the zero axis staying zero.
		EXPECT_TRUE(Near(FVector(0.5, 0, 0.5), Inverse.GetScale3D()));
		// The original Y can't be recovered from a flattened axis, so only the absence of NaN is
		// checked.
		EXPECT_FALSE(Flattened.InverseTransformPosition(FVector(7, 8, 9)).ContainsNaN());
	}

	TEST(MathTransform, ConstructorsFillTheRestWithIdentity)
	{
		// Transforms a frame array default-constructs must be the identity, not zero.
		struct FCase
		{
			const char* Name;
			FTransform Transform;
			FQuat Rotation;
			FVector Translation;
			FVector Scale;
		};
		// The last row reaches this same rotation through FRotator(0, 40, 0), since yaw follows
		// the right-hand rule.
		const FQuat Turn = AxisAngle(AxisZ, 40);
		const FCase Cases[] = {
			{"default", FTransform(), FQuat::Identity, FVector::ZeroVector, FVector::OneVector},
			{"translation", FTransform(FVector(1, 2, 3)), FQuat::Identity, FVector(1, 2, 3), FVector::OneVector},
			{"rotation", FTransform(Turn), Turn, FVector::ZeroVector, FVector::OneVector},
			{"rotation and translation", FTransform(Turn, FVector(1, 2, 3)), Turn, FVector(1, 2, 3), FVector::OneVector},
			{"rotator, translation and scale", FTransform(FRotator(0, 40, 0), FVector(1, 2, 3), FVector(4, 5, 6)), Turn, FVector(1, 2, 3), FVector(4, 5, 6)},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			EXPECT_TRUE(Near(Case.Rotation, Case.Transform.GetRotation()));
			EXPECT_TRUE(Near(Case.Translation, Case.Transform.GetTranslation()));
			EXPECT_TRUE(Near(Case.Scale, Case.Transform.GetScale3D()));
		}

		FTransform Edited;
		// The setter stores the quaternion as given, length 5 included. It stays unnormalised
		// until NormalizeRotation divides it down to (0, 0, 0.6, 0.8).
		Edited.SetRotation(FQuat(0, 0, 3, 4));
		Edited.SetLocation(FVector(7, 8, 9));
		Edited.SetScale3D(FVector(2, 2, 2));
		EXPECT_TRUE(Near(FVector(7, 8, 9), Edited.GetTranslation()));
		EXPECT_FALSE(Edited.IsRotationNormalized());
		Edited.NormalizeRotation();
		EXPECT_TRUE(Near(FQuat(0, 0, 0.6, 0.8), Edited.GetRotation()));
		Edited.SetTranslation(FVector(std::numeric_limits<double>::quiet_NaN(), 0, 0));
		EXPECT_TRUE(Edited.ContainsNaN());
	}

	TEST(MathVector, ArithmeticIsComponentwise)
	{
		const FVector A(1, 2, 3);
		const FVector B(4, -5, 0.5);
		EXPECT_EQ(FVector(5, -3, 3.5), A + B);
		EXPECT_EQ(FVector(-3, 7, 2.5), A - B);
		EXPECT_EQ(FVector(4, -10, 1.5), A * B);
		// 2 / -5 rounds to the same double as the literal -0.4, so exact comparison holds here.
		EXPECT_EQ(FVector(0.25, -0.4, 6), A / B);
		EXPECT_EQ(FVector(2, 4, 6), A * 2.0);
		EXPECT_EQ(FVector(2, 4, 6), 2.0 * A);
		EXPECT_EQ(FVector(0.5, 1, 1.5), A / 2.0);
		// Adding a scalar adds it to each component.
		EXPECT_EQ(FVector(2, 3, 4), A + 1.0);
		EXPECT_EQ(FVector(-1, -2, -3), -A);
		// The | operator is the dot product: 4 - 10 + 1.5 = -4.5.
		EXPECT_DOUBLE_EQ(-4.5, A | B);
		EXPECT_EQ(FVector(0, 0, 1), FVector::CrossProduct(AxisX, AxisY));
		EXPECT_DOUBLE_EQ(14.0, A.SizeSquared());
		EXPECT_DOUBLE_EQ(FMath::Sqrt(14.0), A.Size());
	}

	TEST(MathVector, SafeNormalGivesZeroForVectorsTooShortToScale)
	{
		struct FCase
		{
			const char* Name;
			FVector Input;
			FVector Expected;
		};
		// (3, 0, -4) has length 5. The last row isn't zero, but its squared length of 1.e-10 falls
		// below the default tolerance, so it gives the zero vector instead of a magnified rounding
		// error.
		const FCase Cases[] = {
			{"axis", FVector(0, 0, 5), FVector(0, 0, 1)},
			{"diagonal", FVector(3, 0, -4), FVector(0.6, 0, -0.8)},
			{"unit", FVector(0, 1, 0), FVector(0, 1, 0)},
			{"zero", FVector(0, 0, 0), FVector::ZeroVector},
			{"squared length below tolerance", FVector(1.e-5, 0, 0), FVector::ZeroVector},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			EXPECT_TRUE(Near(Case.Expected, Case.Input.GetSafeNormal()));
		}
		// A caller that can't use a zero direction may name the vector to get back instead.
		EXPECT_EQ(FVector(1, 0, 0), FVector::ZeroVector.GetSafeNormal(UE_SMALL_NUMBER, FVector(1, 0, 0)));
	}

	TEST(MathVector, TolerancesNaNAndText)
	{
		const double NaN = std::numeric_limits<double>::quiet_NaN();
		const double Inf = std::numeric_limits<double>::infinity();
		// The default tolerance lies between the two differences tried here, 0.00005 and 0.0002.
		EXPECT_TRUE(FVector(1, 2, 3).Equals(FVector(1.00005, 2, 3)));
		EXPECT_FALSE(FVector(1, 2, 3).Equals(FVector(1.0002, 2, 3)));
		EXPECT_TRUE(FVector(5.e-5, 0, -5.e-5).IsNearlyZero());
		EXPECT_FALSE(FVector(0, 2.e-4, 0).IsNearlyZero());
		EXPECT_FALSE(FVector(1, 2, 3).ContainsNaN());
		EXPECT_TRUE(FVector(0, NaN, 0).ContainsNaN());
		EXPECT_TRUE(FVector(0, 0, Inf).ContainsNaN());
		// Text has three decimals, so values finer than that don't survive a trip through
		// ToString.
		EXPECT_EQ("X=1.000 Y=-2.500 Z=1000.125", standin::to_utf8(FVector(1, -2.5, 1000.125).ToString()));
		EXPECT_EQ(FVector(0, 0, 0), FVector(ForceInit));
	}
}
