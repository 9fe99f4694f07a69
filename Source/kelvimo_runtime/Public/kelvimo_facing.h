// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "kelvimo_math.h"

#include <cmath>
#include <cstdint>

/**
 * Which way a character faces in component space, in quarter turns about +Z, and the exact turns
 * between that and the capture stream's frame (the performer faces +X, its left on -Y, Z up).
 *
 * Characters come facing whichever way their importer left them: the engine's importers turn a glTF
 * or BVH character to face +X, an FBX character with the default settings faces +Y (the character
 * blueprint turns the mesh back by -90 degrees of yaw). Only quarter turns are told apart: a rig built
 * facing some other way is a rig built wrong, and a quarter turn is exact, so a rig that faces +X is
 * posed bit for bit as if facing were never looked at.
 *
 * Plain C++, header-only, no allocation and no exceptions, like kelvimo_math.h.
 */
namespace kelvimo_facing
{
	using kelvimo_math::FPoseQuat;
	using kelvimo_math::FPoseVector;

	/** Quarter turns about +Z from +X: 0 faces +X, 1 faces +Y, 2 faces -X, 3 faces -Y. */
	using FQuarterTurns = int32_t;

	/**
	 * The facing of a body from where it stands: its left from the right hip to the left one, its up
	 * from the pelvis to the head, forward across the two, snapped to the nearest quarter turn about
	 * +Z (half way between two, the one along X). Without both hips, or when the hips and the up
	 * give no direction in the ground plane, the body counts as facing +X; without the pelvis or the
	 * head, up is +Z.
	 */
	inline FQuarterTurns find_facing(const FPoseVector* LeftHip, const FPoseVector* RightHip, const FPoseVector* Pelvis, const FPoseVector* Head)
	{
		FPoseVector Left;
		if (LeftHip == nullptr || RightHip == nullptr || !kelvimo_math::direction(*LeftHip - *RightHip, Left))
		{
			return 0;
		}
		FPoseVector Up{0.0, 0.0, 1.0};
		if (Pelvis != nullptr && Head != nullptr)
		{
			kelvimo_math::direction(*Head - *Pelvis, Up);
		}
		// The engine's frame is left-handed in name only: with +X forward and +Z up the left is -Y,
		// and forward = up x left in the plain vector product.
		const FPoseVector Forward = kelvimo_math::cross(Up, Left);
		const double AlongX = std::fabs(Forward.x);
		const double AlongY = std::fabs(Forward.y);
		// Written so that NaN (from positions that are not finite) falls to +X.
		if (!(AlongX + AlongY > kelvimo_math::smallest_squared_length))
		{
			return 0;
		}
		if (AlongX >= AlongY)
		{
			return Forward.x >= 0.0 ? 0 : 2;
		}
		return Forward.y > 0.0 ? 1 : 3;
	}

	/** V turned by the quarter turns about +Z; exact, since only signs and places change. */
	constexpr FPoseVector turn(const FQuarterTurns Turns, const FPoseVector& V)
	{
		switch (Turns & 3)
		{
		case 1:
			return FPoseVector{-V.y, V.x, V.z};
		case 2:
			return FPoseVector{-V.x, -V.y, V.z};
		case 3:
			return FPoseVector{V.y, -V.x, V.z};
		default:
			return V;
		}
	}

	/**
	 * A rotation about the stream's axes seen in a frame turned by the quarter turns about +Z (F Q F^-1):
	 * the same turn of the axis, the same angle. Exact, as turn of a vector is.
	 */
	constexpr FPoseQuat turn(const FQuarterTurns Turns, const FPoseQuat& Q)
	{
		const FPoseVector Axis = turn(Turns, FPoseVector{Q.x, Q.y, Q.z});
		return FPoseQuat{Axis.x, Axis.y, Axis.z, Q.w};
	}

	/** The rotation of the quarter turns about +Z, as a quaternion. */
	inline FPoseQuat rotation_of(const FQuarterTurns Turns)
	{
		const double Half = 0.25 * 3.14159265358979323846 * double(Turns & 3);
		return FPoseQuat{0.0, 0.0, std::sin(Half), std::cos(Half)};
	}

	/** Where a body facing this way has its front: +X turned by the quarter turns. */
	constexpr FPoseVector forward_of(const FQuarterTurns Turns)
	{
		return turn(Turns, FPoseVector{1.0, 0.0, 0.0});
	}

	/** Where a body facing this way has its left: -Y turned by the quarter turns. */
	constexpr FPoseVector left_of(const FQuarterTurns Turns)
	{
		return turn(Turns, FPoseVector{0.0, -1.0, 0.0});
	}

	/** The facing as a reader says it: "+X", "+Y", "-X" or "-Y". */
	constexpr const char* facing_name(const FQuarterTurns Turns)
	{
		switch (Turns & 3)
		{
		case 1:
			return "+Y";
		case 2:
			return "-X";
		case 3:
			return "-Y";
		default:
			return "+X";
		}
	}
} // namespace kelvimo_facing
