// Rotation, translation and scale: FTransform (double).

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

namespace UE::Math
{
	// A point is scaled, then rotated, then translated. A * B applies A first, then B, so a
	// bone's component-space transform is Local * ParentComponentSpace.
	//
	// Products and inverses use the per-component formulas, which are exact while scales are
	// uniform (or no rotation is involved); the engine takes a matrix path for negative scales,
	// which nothing here uses.
	template <typename T>
	struct TTransform
	{

		TTransform()
			: Rotation(0, 0, 0, 1)
			, Translation(0, 0, 0)
			, Scale3D(1, 1, 1)
		{
		}
		explicit TTransform(const TVector<T>& InTranslation)
			: Rotation(0, 0, 0, 1)
			, Translation(InTranslation)
			, Scale3D(1, 1, 1)
		{
		}
		explicit TTransform(const TQuat<T>& InRotation)
			: Rotation(InRotation)
			, Translation(0, 0, 0)
			, Scale3D(1, 1, 1)
		{
		}
		explicit TTransform(const TRotator<T>& InRotation)
			: Rotation(InRotation.Quaternion())
			, Translation(0, 0, 0)
			, Scale3D(1, 1, 1)
		{
		}
		TTransform(const TQuat<T>& InRotation, const TVector<T>& InTranslation, const TVector<T>& InScale3D = TVector<T>::OneVector)
			: Rotation(InRotation)
			, Translation(InTranslation)
			, Scale3D(InScale3D)
		{
		}
		TTransform(const TRotator<T>& InRotation, const TVector<T>& InTranslation, const TVector<T>& InScale3D = TVector<T>::OneVector)
			: Rotation(InRotation.Quaternion())
			, Translation(InTranslation)
			, Scale3D(InScale3D)
		{
		}

		static const TTransform Identity;

		TQuat<T> GetRotation() const
		{
			return Rotation;
		}
		void SetRotation(const TQuat<T>& NewRotation)
		{
			Rotation = NewRotation;
		}
		TVector<T> GetTranslation() const
		{
			return Translation;
		}
		void SetTranslation(const TVector<T>& NewTranslation)
		{
			Translation = NewTranslation;
		}
		TVector<T> GetLocation() const
		{
			return Translation;
		}
		void SetLocation(const TVector<T>& NewLocation)
		{
			Translation = NewLocation;
		}
		TVector<T> GetScale3D() const
		{
			return Scale3D;
		}
		void SetScale3D(const TVector<T>& NewScale3D)
		{
			Scale3D = NewScale3D;
		}

		// This transform first, then Other.
		TTransform operator*(const TTransform& Other) const
		{
			TTransform Result;
			Result.Rotation = Other.Rotation * Rotation;
			Result.Scale3D = Scale3D * Other.Scale3D;
			Result.Translation = Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation;
			return Result;
		}

		// This transform expressed in Other's frame: this * Other.Inverse(). An Other whose
		// rotation is not normalised gives the identity.
		TTransform GetRelativeTransform(const TTransform& Other) const
		{
			if (!Other.IsRotationNormalized())
			{
				return Identity;
			}
			const TVector<T> SafeRecipScale3D = GetSafeScaleReciprocal(Other.Scale3D, (T)UE_SMALL_NUMBER);
			const TQuat<T> InverseRot = Other.Rotation.Inverse();
			TTransform Result;
			Result.Scale3D = Scale3D * SafeRecipScale3D;
			Result.Rotation = InverseRot * Rotation;
			Result.Translation = InverseRot.RotateVector(Translation - Other.Translation) * SafeRecipScale3D;
			return Result;
		}

		// Exact for uniform scale; with non-uniform scale and rotation only approximate.
		TTransform Inverse() const
		{
			const TQuat<T> InvRotation = Rotation.Inverse();
			const TVector<T> InvScale3D = GetSafeScaleReciprocal(Scale3D);
			const TVector<T> InvTranslation = InvRotation.RotateVector(InvScale3D * -Translation);
			return TTransform(InvRotation, InvTranslation, InvScale3D);
		}

		TVector<T> TransformPosition(const TVector<T>& V) const
		{
			return Rotation.RotateVector(Scale3D * V) + Translation;
		}
		TVector<T> TransformVector(const TVector<T>& V) const
		{
			return Rotation.RotateVector(Scale3D * V);
		}
		TVector<T> InverseTransformPosition(const TVector<T>& V) const
		{
			return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
		}

		bool Equals(const TTransform& Other, T Tolerance = (T)UE_KINDA_SMALL_NUMBER) const
		{
			return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) && Scale3D.Equals(Other.Scale3D, Tolerance);
		}
		bool ContainsNaN() const
		{
			return Rotation.ContainsNaN() || Translation.ContainsNaN() || Scale3D.ContainsNaN();
		}
		bool IsRotationNormalized() const
		{
			return Rotation.IsNormalized();
		}
		void NormalizeRotation()
		{
			Rotation.Normalize();
		}

		// 1 / Scale per component, with 0 where the component is within Tolerance of zero.
		static TVector<T> GetSafeScaleReciprocal(const TVector<T>& InScale, T Tolerance = (T)UE_SMALL_NUMBER)
		{
			auto Recip = [Tolerance](T Value) {
				return FMath::Abs(Value) <= Tolerance ? (T)0 : (T)1 / Value;
			};
			return TVector<T>(Recip(InScale.X), Recip(InScale.Y), Recip(InScale.Z));
		}

		FString ToString() const
		{
			const TRotator<T> R = Rotation.Rotator();
			return FString::Printf(TEXT("%f,%f,%f|%f,%f,%f|%f,%f,%f"),
				(double)Translation.X, (double)Translation.Y, (double)Translation.Z,
				(double)R.Pitch, (double)R.Yaw, (double)R.Roll,
				(double)Scale3D.X, (double)Scale3D.Y, (double)Scale3D.Z);
		}

	private:
		TQuat<T> Rotation;
		TVector<T> Translation;
		TVector<T> Scale3D;
	};

	template <typename T>
	inline const TTransform<T> TTransform<T>::Identity;
}
