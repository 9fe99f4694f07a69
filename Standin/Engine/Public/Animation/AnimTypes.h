// Weights of animation blends: what counts as no weight and as full weight.

#pragma once

#include "CoreMinimal.h"

#define ZERO_ANIMWEIGHT_THRESH (0.00001f)

struct FAnimWeight
{
	/** Whether a blend of this weight changes anything. */
	static bool IsRelevant(float InWeight)
	{
		return InWeight > ZERO_ANIMWEIGHT_THRESH;
	}

	/** Whether the weight is close enough to one to take the blended-in value as it is. */
	static bool IsFullWeight(float InWeight)
	{
		return InWeight >= (1.f - ZERO_ANIMWEIGHT_THRESH);
	}
};
