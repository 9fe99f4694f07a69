/*
 * Builds the clips the BVH tests read and works out poses from a parsed clip, apart from the
 * reader's own code. Paths and the leg text go into the reader; the clip that comes back goes into
 * WorldPose, whose transforms can be compared by DegreesBetween at the joint FindJoint names. The
 * functions share no state.
 */
#include "bvh_test_files.h"

#include <algorithm>
#include <cmath>

namespace bvh_tests
{
	std::string AssimpModel(const std::string& Name)
	{
		return "/usr/share/assimp/models/BVH/" + Name;
	}

	std::string Example(const std::string& Name)
	{
		return std::string(KELVIMO_SOURCE_DIR) + "/Examples/" + Name;
	}

	std::string LegBvh(const std::string& Motion, int FrameCount)
	{
		// FrameCount is written as given and not checked against Motion, so a test can claim more
		// frames than it supplies.
		return "HIERARCHY\n"
			   "ROOT Hips\n"
			   "{\n"
			   "\tOFFSET 0 0 0\n"
			   "\tCHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n"
			   "\tJOINT LeftUpLeg\n"
			   "\t{\n"
			   "\t\tOFFSET 10 0 0\n"
			   "\t\tCHANNELS 3 Zrotation Xrotation Yrotation\n"
			   "\t\tJOINT LeftLeg\n"
			   "\t\t{\n"
			   "\t\t\tOFFSET 0 -40 0\n"
			   "\t\t\tCHANNELS 3 Zrotation Xrotation Yrotation\n"
			   "\t\t\tEnd Site\n"
			   "\t\t\t{\n"
			   "\t\t\t\tOFFSET 0 -40 0\n"
			   "\t\t\t}\n"
			   "\t\t}\n"
			   "\t}\n"
			   "}\n"
			   "MOTION\n"
			   "Frames: " +
			std::to_string(FrameCount) + "\nFrame Time: 0.04\n" + Motion;
	}

	std::vector<kelvimo_math::FRigidTransform> WorldPose(const HeadlessEditor::FBvhClip& Clip, std::size_t Frame)
	{
		using HeadlessEditor::EBvhChannel;
		std::vector<kelvimo_math::FRigidTransform> World(Clip.Joints.size());
		const double* Values = Clip.GetFrame(Frame);
		for (std::size_t Index = 0; Index < Clip.Joints.size(); ++Index)
		{
			const HeadlessEditor::FBvhJoint& Joint = Clip.Joints[Index];
			double Place[3] = {Joint.Offset[0], Joint.Offset[1], Joint.Offset[2]};
			kelvimo_math::FPoseQuat Turn;
			for (std::size_t Channel = 0; Channel < Joint.Channels.size(); ++Channel)
			{
				const double Value = Values[Joint.FirstValue + Channel];
				const int Kind = static_cast<int>(Joint.Channels[Channel]);
				// This relies on the order of EBvhChannel: positions X, Y, Z are 0 to 2 and
				// rotations X, Y, Z are 3 to 5, so Kind - 3 is the axis.
				if (Kind < 3)
				{
					Place[Kind] = Value;
					continue;
				}
				// A quaternion takes half the angle in radians: 90 degrees gives pi / 4.
				const double Half = Value * 3.14159265358979323846 / 360.0;
				double Axis[3] = {0.0, 0.0, 0.0};
				Axis[Kind - 3] = std::sin(Half);
				Turn = Turn * kelvimo_math::FPoseQuat{Axis[0], Axis[1], Axis[2], std::cos(Half)};
			}
			const kelvimo_math::FRigidTransform Local{kelvimo_math::FPoseVector{Place[0], Place[1], Place[2]}, Turn};
			// The parent's world transform must be ready by now, so parents have to stand before
			// their children in Joints.
			World[Index] = Joint.ParentIndex < 0 ? Local : kelvimo_math::compose(World[static_cast<std::size_t>(Joint.ParentIndex)], Local);
		}
		return World;
	}

	double DegreesBetween(const kelvimo_math::FPoseQuat& A, const kelvimo_math::FPoseQuat& B)
	{
		// A quaternion and its negative are the same rotation, hence the absolute value. The cap
		// keeps rounding just above 1 from making acos return NaN.
		const double Dot = std::min(1.0, std::fabs(kelvimo_math::dot(A, B)));
		return 2.0 * std::acos(Dot) * 180.0 / 3.14159265358979323846;
	}

	int FindJoint(const HeadlessEditor::FBvhClip& Clip, const std::string& Name)
	{
		for (std::size_t Index = 0; Index < Clip.Joints.size(); ++Index)
		{
			if (Clip.Joints[Index].Name == Name)
			{
				return static_cast<int>(Index);
			}
		}
		return -1;
	}
}
