// The base of every runtime animation-graph node.

#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectMacros.h"

#include "AnimNodeBase.generated.h"

USTRUCT()
struct ENGINE_API FAnimNode_Base
{
	GENERATED_BODY()

	FAnimNode_Base() = default;
	FAnimNode_Base(const FAnimNode_Base&) = default;
	FAnimNode_Base& operator=(const FAnimNode_Base&) = default;
	virtual ~FAnimNode_Base() = default;
};
