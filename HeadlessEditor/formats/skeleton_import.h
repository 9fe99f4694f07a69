// Reads the bone hierarchy of a model file (FBX, glTF, Collada, ... whatever assimp reads, and BVH
// through the editor's own reader) and each bone's reference transform.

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

	// The most bones a skeleton holds: the engine keeps a mesh's bone indices in 16 bits.
	constexpr int MaxBoneCount = 65535;
	// Deeper than any character's skeleton; a file that nests deeper is damaged, and following it
	// would only exhaust the stack of whoever reads it.
	constexpr int MaxSkeletonDepth = 1000;

	// Fills OutSkeleton and returns true, or returns false with OutError saying why, as a clause about
	// the file ("there is no such file", "two bones are named \"Hips\" ..."). Runs assimp in this
	// process: a damaged file can crash it, so the editor reads through ReadSkeletonIsolated. A BVH
	// (by its name, or by its first word HIERARCHY) is read by the editor's own BVH reader instead.
	//
	// The bones are what the engine's importer makes bones of: the nodes a mesh is skinned to or an
	// animation drives, with the nodes between them and the scene's root; for a BVH capture its ROOT
	// and JOINT entries, not its end sites (an end site has no joint, only the offset of a bone's tip,
	// and the engine's FBX import of such a capture makes no bone of it). Bone names must be unique
	// without regard to case, as the engine's names are.
	bool ImportSkeleton(const std::string& Path, FImportedSkeleton& OutSkeleton, std::string& OutError);
}
