// Typed bone indices: an index into a compact pose, a mesh's reference skeleton or a skeleton.
// Keeping them apart makes mixing up the three index spaces a compile error.

#pragma once

#include "CoreMinimal.h"

/** A mesh (reference-skeleton) bone index as stored in required-bone lists. */
typedef uint16 FBoneIndexType;

struct FBoneIndexBase
{
	FBoneIndexBase()
		: BoneIndex(INDEX_NONE)
	{
	}

	int32 GetInt() const
	{
		return BoneIndex;
	}

	bool IsValid() const
	{
		return BoneIndex != INDEX_NONE;
	}

protected:
	int32 BoneIndex;
};

template <class RealBoneIndexType>
struct FBoneIndexWithOperators : public FBoneIndexBase
{
	friend uint32 GetTypeHash(const RealBoneIndexType& Index)
	{
		return GetTypeHash(Index.BoneIndex);
	}

	bool operator==(const RealBoneIndexType& Rhs) const
	{
		return BoneIndex == Rhs.BoneIndex;
	}
	bool operator!=(const RealBoneIndexType& Rhs) const
	{
		return BoneIndex != Rhs.BoneIndex;
	}
	bool operator<(const RealBoneIndexType& Rhs) const
	{
		return BoneIndex < Rhs.BoneIndex;
	}
	bool operator>(const RealBoneIndexType& Rhs) const
	{
		return BoneIndex > Rhs.BoneIndex;
	}
	bool operator<=(const RealBoneIndexType& Rhs) const
	{
		return BoneIndex <= Rhs.BoneIndex;
	}
	bool operator>=(const RealBoneIndexType& Rhs) const
	{
		return BoneIndex >= Rhs.BoneIndex;
	}

	bool operator==(const int32 Rhs) const
	{
		return BoneIndex == Rhs;
	}
	bool operator!=(const int32 Rhs) const
	{
		return BoneIndex != Rhs;
	}
	bool operator<(const int32 Rhs) const
	{
		return BoneIndex < Rhs;
	}
	bool operator>(const int32 Rhs) const
	{
		return BoneIndex > Rhs;
	}
	bool operator<=(const int32 Rhs) const
	{
		return BoneIndex <= Rhs;
	}
	bool operator>=(const int32 Rhs) const
	{
		return BoneIndex >= Rhs;
	}

	RealBoneIndexType& operator++()
	{
		++BoneIndex;
		return *static_cast<RealBoneIndexType*>(this);
	}
	RealBoneIndexType& operator--()
	{
		--BoneIndex;
		return *static_cast<RealBoneIndexType*>(this);
	}
};

/** An index into a compact pose: the bones a pose evaluates, parents before children. */
struct FCompactPoseBoneIndex : public FBoneIndexWithOperators<FCompactPoseBoneIndex>
{
	explicit FCompactPoseBoneIndex(int32 InBoneIndex)
	{
		BoneIndex = InBoneIndex;
	}
};

/** An index into a mesh's reference skeleton. */
struct FMeshPoseBoneIndex : public FBoneIndexWithOperators<FMeshPoseBoneIndex>
{
	explicit FMeshPoseBoneIndex(int32 InBoneIndex)
	{
		BoneIndex = InBoneIndex;
	}
};

/** An index into a skeleton asset's reference skeleton. */
struct FSkeletonPoseBoneIndex : public FBoneIndexWithOperators<FSkeletonPoseBoneIndex>
{
	explicit FSkeletonPoseBoneIndex(int32 InBoneIndex)
	{
		BoneIndex = InBoneIndex;
	}
};
