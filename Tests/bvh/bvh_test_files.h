// What the BVH tests share: the clips every reader of BVH must read, and the arithmetic a tool that
// opens a BVH does with it (each joint's place and turn in the world), written here from the
// format's rules rather than taken from the editor.

#pragma once

#include "formats/bvh_reader.h"
#include "kelvimo_math.h"

#include <string>
#include <vector>

namespace bvh_tests
{
	// CMU 01_01 and 01_03 and the boxing capture of Debian's assimp-testmodels, and the repository's
	// two BVH examples.
	std::string AssimpModel(const std::string& Name);
	std::string Example(const std::string& Name);

	// A small clip: Hips (6 channels) -> LeftUpLeg -> LeftLeg (3 each, Z X Y), 25 frames a second,
	// the MOTION lines as given.
	std::string LegBvh(const std::string& Motion, int FrameCount);

	// Every joint's transform in the file's frame at the frame: channels in their listed order, each
	// about its own axis (intrinsic), a position channel replacing that axis of the offset.
	std::vector<kelvimo_math::FRigidTransform> WorldPose(const HeadlessEditor::FBvhClip& Clip, std::size_t Frame);

	// The angle between two rotations, in degrees.
	double DegreesBetween(const kelvimo_math::FPoseQuat& A, const kelvimo_math::FPoseQuat& B);

	// The index of the joint of that name, or -1.
	int FindJoint(const HeadlessEditor::FBvhClip& Clip, const std::string& Name);
}
