// FDelegateHandle: identifies one binding, for removal from a multicast delegate.

#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

// Wraps a 64-bit ID in which zero means no binding. Comparison and hashing use the ID alone, so
// copies of a handle are interchangeable and all unset handles compare equal.
class FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	FDelegateHandle() = default;
	explicit FDelegateHandle(EGenerateNewHandleType)
		: ID(GenerateNewID())
	{
	}

	bool IsValid() const
	{
		return ID != 0;
	}
	void Reset()
	{
		// Clears this copy only; other copies keep the ID.
		ID = 0;
	}
	bool operator==(const FDelegateHandle& Other) const
	{
		return ID == Other.ID;
	}
	bool operator!=(const FDelegateHandle& Other) const
	{
		return ID != Other.ID;
	}
	friend uint32 GetTypeHash(const FDelegateHandle& Handle)
	{
		return GetTypeHash(Handle.ID);
	}

private:
	static DLLEXPORT uint64 GenerateNewID();

	uint64 ID = 0;
};
