// What the evaluation tests share: skeletons built the engine's way with a known reference pose,
// and transform comparisons that say which component differs.

#pragma once

#include "Animation/Skeleton.h"
#include "CoreMinimal.h"
#include "ReferenceSkeleton.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace kelvimo_tests
{
	struct bone_row
	{
		const TCHAR* name;
		int32 parent;
		FTransform local;
	};

	inline USkeleton* make_skeleton(const std::vector<bone_row>& Bones)
	{
		USkeleton* Skeleton = NewObject<USkeleton>(GetTransientPackage());
		FReferenceSkeletonModifier Modifier(Skeleton);
		for (const bone_row& Bone : Bones)
		{
			Modifier.Add(FMeshBoneInfo(FName(Bone.name), FString(Bone.name), Bone.parent), Bone.local);
		}
		return Skeleton;
	}

	inline FQuat yaw(double Degrees)
	{
		return FQuat(FVector(0, 0, 1), FMath::DegreesToRadians(Degrees));
	}

	/** The angle, in degrees, of a rotation about +Z. */
	inline double yaw_degrees(const FQuat& Rotation)
	{
		EXPECT_NEAR(Rotation.X, 0.0, 1e-9);
		EXPECT_NEAR(Rotation.Y, 0.0, 1e-9);
		return FMath::RadiansToDegrees(2.0 * std::atan2(Rotation.Z, Rotation.W));
	}

	/**
	 * Rotations blend as the engine's transform blend does, by normalised lerp: exact at the ends
	 * and half way, within this many degrees of a linear angle elsewhere over a quarter turn.
	 */
	constexpr double blend_angle_tolerance = 1.5;

	inline FQuat pitch_axis(double Degrees)
	{
		return FQuat(FVector(0, 1, 0), FMath::DegreesToRadians(Degrees));
	}

	/**
	 * An arm: root -> shoulder -> elbow -> wrist, plus a second branch root -> head. The shoulder
	 * is turned (yaw 90) so that children's component-space positions differ from their locals.
	 */
	inline std::vector<bone_row> arm_bones()
	{
		return {
			{TEXT("root"), INDEX_NONE, FTransform(FVector(0, 0, 100))},
			{TEXT("shoulder"), 0, FTransform(yaw(90), FVector(10, 0, 0))},
			{TEXT("elbow"), 1, FTransform(FQuat::Identity, FVector(30, 0, 0))},
			{TEXT("wrist"), 2, FTransform(pitch_axis(30), FVector(25, 0, 0))},
			{TEXT("head"), 0, FTransform(FVector(0, 0, 60))},
		};
	}

	inline testing::AssertionResult near(const FVector& Actual, const FVector& Expected, double Tolerance = 1e-6)
	{
		if (Actual.Equals(Expected, Tolerance))
		{
			return testing::AssertionSuccess();
		}
		return testing::AssertionFailure() << "(" << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ") instead of ("
										   << Expected.X << ", " << Expected.Y << ", " << Expected.Z << ")";
	}

	/** Rotations compare as rotations: q and -q are the same. */
	inline testing::AssertionResult near(const FQuat& Actual, const FQuat& Expected, double Tolerance = 1e-6)
	{
		const double Dot = Actual.X * Expected.X + Actual.Y * Expected.Y + Actual.Z * Expected.Z + Actual.W * Expected.W;
		if (FMath::Abs(FMath::Abs(Dot) - 1.0) <= Tolerance)
		{
			return testing::AssertionSuccess();
		}
		return testing::AssertionFailure() << "rotation (" << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ", " << Actual.W
										   << ") instead of (" << Expected.X << ", " << Expected.Y << ", " << Expected.Z << ", " << Expected.W << ")";
	}

	inline testing::AssertionResult near(const FTransform& Actual, const FTransform& Expected, double Tolerance = 1e-6)
	{
		if (testing::AssertionResult Location = near(Actual.GetTranslation(), Expected.GetTranslation(), Tolerance); !Location)
		{
			return testing::AssertionFailure() << "translation " << Location.message();
		}
		if (testing::AssertionResult Rotation = near(Actual.GetRotation(), Expected.GetRotation(), Tolerance); !Rotation)
		{
			return Rotation;
		}
		if (testing::AssertionResult Scale = near(Actual.GetScale3D(), Expected.GetScale3D(), Tolerance); !Scale)
		{
			return testing::AssertionFailure() << "scale " << Scale.message();
		}
		return testing::AssertionSuccess();
	}
}
