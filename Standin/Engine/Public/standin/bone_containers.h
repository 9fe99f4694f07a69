// How a host of the stand-in gets the bones to evaluate for a skeleton. In the engine a skeletal
// mesh component works them out from its mesh and LOD; the stand-in has neither.

#pragma once

#include "BoneContainer.h"

class USkeleton;

namespace standin
{
	/** A container for the skeleton with every one of its bones required, in skeleton order. */
	ENGINE_API FBoneContainer make_full_bone_container(USkeleton& Skeleton);
}
