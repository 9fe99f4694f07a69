// Copyright kelvimo. All Rights Reserved.

#pragma once

#include <cmath>

/**
 * Vectors, quaternions and rigid transforms for the plug-in's engine-free code (the stream decoder,
 * the pose math) and the tools around it. They follow the engine's conventions so that values pass
 * to and from FVector, FQuat and FTransform unchanged: a quaternion is x y z w, and A * B applies B
 * first, then A, as FQuat's product does. Which frame a value is in is its user's to say.
 *
 * One set of tolerances serves every caller, so that the decoder, the pose math and the tools agree
 * on what has a direction. Everything is inline, allocates nothing and throws nothing; what
 * normalises never gives NaN, whatever it is given.
 */
namespace kelvimo_math
{
	/**
	 * Below this squared length a vector or quaternion has no direction worth keeping (a length of
	 * 1e-6): a zero rotation sent by mistake, a bone of no length.
	 */
	inline constexpr double smallest_squared_length = 1e-12;

	/**
	 * Within this of 1 a squared length counts as unit (the length is off by half as much): values
	 * from the engine and the decoder are normalised already, so the square root is seldom needed.
	 */
	inline constexpr double unit_squared_length_tolerance = 1e-10;

	struct FPoseVector
	{
		double x = 0.0;
		double y = 0.0;
		double z = 0.0;
	};

	/** A rotation as a quaternion x y z w; the default is the identity. */
	struct FPoseQuat
	{
		double x = 0.0;
		double y = 0.0;
		double z = 0.0;
		double w = 1.0;
	};

	/**
	 * A place and a turn without scale: a point p goes to rotate(rotation, p) + translation. The default
	 * is the identity.
	 */
	struct FRigidTransform
	{
		FPoseVector translation;
		FPoseQuat rotation;
	};

	constexpr FPoseVector operator+(const FPoseVector& A, const FPoseVector& B)
	{
		return FPoseVector{A.x + B.x, A.y + B.y, A.z + B.z};
	}

	constexpr FPoseVector operator-(const FPoseVector& A, const FPoseVector& B)
	{
		return FPoseVector{A.x - B.x, A.y - B.y, A.z - B.z};
	}

	constexpr FPoseVector operator-(const FPoseVector& V)
	{
		return FPoseVector{-V.x, -V.y, -V.z};
	}

	constexpr FPoseVector operator*(const FPoseVector& V, const double Scale)
	{
		return FPoseVector{V.x * Scale, V.y * Scale, V.z * Scale};
	}

	constexpr double dot(const FPoseVector& A, const FPoseVector& B)
	{
		return A.x * B.x + A.y * B.y + A.z * B.z;
	}

	constexpr FPoseVector cross(const FPoseVector& A, const FPoseVector& B)
	{
		return FPoseVector{A.y * B.z - A.z * B.y, A.z * B.x - A.x * B.z, A.x * B.y - A.y * B.x};
	}

	inline double length(const FPoseVector& V)
	{
		return std::sqrt(dot(V, V));
	}

	inline bool is_finite(const FPoseVector& V)
	{
		return std::isfinite(V.x) && std::isfinite(V.y) && std::isfinite(V.z);
	}

	/** The unit vector along V; false, leaving OutUnit as it was, when V has no direction or is not finite. */
	inline bool direction(const FPoseVector& V, FPoseVector& OutUnit)
	{
		const double SquaredLength = dot(V, V);
		// Written so that a NaN length fails too.
		if (!(SquaredLength >= smallest_squared_length) || !std::isfinite(SquaredLength))
		{
			return false;
		}
		OutUnit = V * (1.0 / std::sqrt(SquaredLength));
		return true;
	}

	/** The rotation that applies B first, then A, as FQuat's A * B. */
	constexpr FPoseQuat operator*(const FPoseQuat& A, const FPoseQuat& B)
	{
		return FPoseQuat{
			A.w * B.x + A.x * B.w + A.y * B.z - A.z * B.y,
			A.w * B.y - A.x * B.z + A.y * B.w + A.z * B.x,
			A.w * B.z + A.x * B.y - A.y * B.x + A.z * B.w,
			A.w * B.w - A.x * B.x - A.y * B.y - A.z * B.z};
	}

	/** The inverse of a unit quaternion. */
	constexpr FPoseQuat conjugate(const FPoseQuat& Q)
	{
		return FPoseQuat{-Q.x, -Q.y, -Q.z, Q.w};
	}

	constexpr double dot(const FPoseQuat& A, const FPoseQuat& B)
	{
		return A.x * B.x + A.y * B.y + A.z * B.z + A.w * B.w;
	}

	inline bool is_finite(const FPoseQuat& Q)
	{
		return std::isfinite(Q.x) && std::isfinite(Q.y) && std::isfinite(Q.z) && std::isfinite(Q.w);
	}

	/**
	 * Q scaled to unit length; false, leaving OutUnit as it was, when Q has no direction (too short)
	 * or is not finite. A quaternion within the unit tolerance is taken as it is.
	 */
	inline bool normalize(const FPoseQuat& Q, FPoseQuat& OutUnit)
	{
		const double SquaredLength = dot(Q, Q);
		if (std::fabs(SquaredLength - 1.0) <= unit_squared_length_tolerance)
		{
			OutUnit = Q;
			return true;
		}
		// Written so that a NaN length fails too; squares of finite values overflow only past 1e154.
		if (!(SquaredLength >= smallest_squared_length) || !std::isfinite(SquaredLength))
		{
			return false;
		}
		const double Scale = 1.0 / std::sqrt(SquaredLength);
		OutUnit = FPoseQuat{Q.x * Scale, Q.y * Scale, Q.z * Scale, Q.w * Scale};
		return true;
	}

	/** Q scaled to unit length, or the identity when Q has no direction or is not finite. */
	inline FPoseQuat normalized_or_identity(const FPoseQuat& Q)
	{
		FPoseQuat Unit;
		normalize(Q, Unit);
		return Unit;
	}

	/** V turned by the unit quaternion Q (q v q^-1), as FQuat::RotateVector. */
	constexpr FPoseVector rotate(const FPoseQuat& Q, const FPoseVector& V)
	{
		// v + w t + u x t with u the vector part and t = 2 u x v: no conjugate is built.
		const FPoseVector U{Q.x, Q.y, Q.z};
		const FPoseVector T = cross(U, V) * 2.0;
		return V + T * Q.w + cross(U, T);
	}

	/** V turned back by the unit quaternion Q, as FQuat::UnrotateVector. */
	constexpr FPoseVector unrotate(const FPoseQuat& Q, const FPoseVector& V)
	{
		return rotate(conjugate(Q), V);
	}

	/**
	 * The smallest rotation that takes the unit vector From onto the unit vector To. Opposite vectors
	 * have no smallest one: any half turn about an axis across From does, and one is chosen.
	 */
	inline FPoseQuat rotation_between(const FPoseVector& From, const FPoseVector& To)
	{
		// For unit vectors this quaternion's squared length is 2 (1 + cos), so it has a direction
		// unless the vectors are opposite to within the tolerance.
		const FPoseVector Axis = cross(From, To);
		FPoseQuat Rotation;
		if (normalize(FPoseQuat{Axis.x, Axis.y, Axis.z, 1.0 + dot(From, To)}, Rotation))
		{
			return Rotation;
		}
		FPoseVector HalfTurnAxis;
		if (!direction(cross(From, FPoseVector{1.0, 0.0, 0.0}), HalfTurnAxis) && !direction(cross(From, FPoseVector{0.0, 1.0, 0.0}), HalfTurnAxis))
		{
			return FPoseQuat{};
		}
		return FPoseQuat{HalfTurnAxis.x, HalfTurnAxis.y, HalfTurnAxis.z, 0.0};
	}

	/**
	 * Local, given relative to Parent, seen from where Parent is given: what FTransform writes as
	 * Local * Parent. The rotation is renormalised, so chains of them do not drift.
	 */
	inline FRigidTransform compose(const FRigidTransform& Parent, const FRigidTransform& Local)
	{
		return FRigidTransform{Parent.translation + rotate(Parent.rotation, Local.translation), normalized_or_identity(Parent.rotation * Local.rotation)};
	}

	/** The transform that undoes Transform (whose rotation is unit). */
	constexpr FRigidTransform inverse(const FRigidTransform& Transform)
	{
		return FRigidTransform{unrotate(Transform.rotation, -Transform.translation), conjugate(Transform.rotation)};
	}

	/**
	 * Child seen from Parent, both given in one space: what FTransform writes as
	 * Child.GetRelativeTransform(Parent). compose(Parent, relative_to(Parent, Child)) is Child again.
	 */
	inline FRigidTransform relative_to(const FRigidTransform& Parent, const FRigidTransform& Child)
	{
		return FRigidTransform{unrotate(Parent.rotation, Child.translation - Parent.translation), normalized_or_identity(conjugate(Parent.rotation) * Child.rotation)};
	}
} // namespace kelvimo_math
