// Reads the bone hierarchy of a model file (FBX, glTF, BVH, Collada, ... whatever assimp reads).

#pragma once

#include <string>
#include <vector>

namespace HeadlessEditor
{
	struct FImportedBone
	{
		std::string Name;
		// Index of the parent in the bone list, or -1 for a root; parents always come first.
		int ParentIndex = -1;
	};

	struct FImportedSkeleton
	{
		std::vector<FImportedBone> Bones;
	};

	// Fills OutSkeleton and returns true, or returns false with OutError saying what went wrong
	// (the file cannot be read, it is not a model, it holds no skeleton).
	bool ImportSkeleton(const std::string& Path, FImportedSkeleton& OutSkeleton, std::string& OutError);
}
