// Reflection of Core's plain types that reflected members hold (an FGuid in a subject key, FTransforms
// in a frame). The compiler sees the real declarations from Core; the header tool reads the mirror
// declarations below, which the compiler never sees, and writes their struct objects into CoreUObject.

#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

#if !CPP

USTRUCT(immutable, noexport, BlueprintType)
struct FGuid
{
	UPROPERTY(EditAnywhere, SaveGame, Category = Guid)
	uint32 A;

	UPROPERTY(EditAnywhere, SaveGame, Category = Guid)
	uint32 B;

	UPROPERTY(EditAnywhere, SaveGame, Category = Guid)
	uint32 C;

	UPROPERTY(EditAnywhere, SaveGame, Category = Guid)
	uint32 D;
};

// Core keeps rotation, translation and scale private, so the struct object carries the type's size,
// alignment and C++ operations but no member records.
USTRUCT(immutable, noexport, BlueprintType)
struct FTransform
{
};

#endif
