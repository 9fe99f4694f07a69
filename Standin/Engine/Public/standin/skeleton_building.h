// How a host of the stand-in (the headless editor, tests) gives a skeleton its bones. The engine
// builds them while importing a mesh; the stand-in has no importer.

#pragma once

#include "CoreMinimal.h"

class USkeleton;

namespace standin
{
	struct bone_spec
	{
		FName name;
		/** Index of the parent among the bones before this one, INDEX_NONE for the root. */
		int32 parent_index = INDEX_NONE;
	};

	/** Replaces the skeleton's bones by these, in order. Parents must come before their children. */
	ENGINE_API void set_skeleton_bones(USkeleton& skeleton, const TArray<bone_spec>& bones);
}
