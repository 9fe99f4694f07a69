// A posed skeleton, or a recorded take, written as a glTF 2.0 file other tools open: a node per
// bone with its local transform as translation and rotation (always written, however small), a
// small mesh skinned to the bones on a node of its own at the scene's root (so importers make a
// skeleton of the bones, not a tree of empty nodes), and for a take one animation sampled at every
// recorded frame.
//
// glTF is Y up, right-handed, in metres, and a character faces +Z. The engine is Z up,
// left-handed, in centimetres, and a character faces +X with its right at +Y. A point keeps its
// meaning (forward stays forward, the character's right stays its right) when engine (x, y, z) cm
// becomes glTF (-y, z, x) / 100 m. That map has determinant -1: it is the one axis flip that the
// change of handedness needs, and nothing comes out mirrored. A rotation goes through the same map
// by conjugation; for a quaternion that is (x, y, z, w) -> (y, -z, -x, w).

#pragma once

#include "formats/posed_skeleton.h"

#include <string>
#include <vector>

namespace HeadlessEditor
{
	// A recorded take: the skeleton in its rest pose, and its bones' component-space transforms at
	// each recorded frame (one transform per bone of Rest, in its order).
	struct FPoseTake
	{
		FPosedSkeleton Rest;
		std::vector<double> FrameSeconds;
		std::vector<std::vector<FRigidTransform>> Frames;
	};

	// Writes the pose as "<name>.gltf" (with its buffer, "<name>.bin", beside it; characters of the
	// name that a URI would escape are '_' there) or "<name>.glb", by the file name's extension. Each file is written whole or not at all (a scratch file renamed
	// over it). False with OutError one sentence naming the file and the cause.
	bool WritePoseGltf(const FPosedSkeleton& Pose, const std::string& Path, std::string& OutError);

	// Writes the take: the rest pose's nodes and skin, and one animation "take" with a rotation and
	// a translation key per bone at each frame's time, counted from the first frame, interpolated
	// linearly. ".glb" or ".gltf" as above.
	bool WriteTakeGltf(const FPoseTake& Take, const std::string& Path, std::string& OutError);
}
