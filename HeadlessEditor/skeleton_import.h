// Reads the bone hierarchy of a model file (FBX, glTF, BVH, Collada, ... whatever assimp reads) and
// each bone's reference transform.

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
		// The bone's transform relative to its parent, as the file's node transform gives it, brought
		// into the engine's frame (X forward, Y right, Z up, centimetres) by the file format's
		// convention, as the engine's importers do. Rotation is x, y, z, w.
		double Translation[3] = {0.0, 0.0, 0.0};
		double Rotation[4] = {0.0, 0.0, 0.0, 1.0};
		double Scale[3] = {1.0, 1.0, 1.0};
	};

	struct FImportedSkeleton
	{
		std::vector<FImportedBone> Bones;
	};

	// Fills OutSkeleton and returns true, or returns false with OutError saying what went wrong
	// (the file cannot be read, it is not a model, it holds no skeleton).
	bool ImportSkeleton(const std::string& Path, FImportedSkeleton& OutSkeleton, std::string& OutError);
}
