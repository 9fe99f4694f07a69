#include "formats/take_bvh.h"

#include "formats/file_writer.h"
#include "formats/pose_gltf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace HeadlessEditor
{
	namespace
	{
		constexpr double Pi = 3.14159265358979323846;
		constexpr double RadiansToDegrees = 180.0 / Pi;
		// A joint whose place in its parent moves by more than this (cm) in the take gets position
		// channels of its own: a pelvis under a root bone at the origin walks that way.
		constexpr double StillTranslation = 1e-3;

		FPoseVector ToBvh(const FPoseVector& V)
		{
			return FPoseVector{-V.y, V.z, V.x};
		}

		// The same change of frame for a rotation, by conjugation: the map has determinant -1, so the
		// axis is turned and then flipped.
		FPoseQuat ToBvh(const FPoseQuat& Q)
		{
			return FPoseQuat{Q.y, -Q.z, -Q.x, Q.w};
		}

		// The rotation as the angles of CHANNELS "Zrotation Yrotation Xrotation", in degrees. BVH
		// applies a joint's channels in the order it lists them, each about the axis as turned by the
		// ones before (intrinsic): Z, then Y, then X, so the rotation is Rz * Ry * Rx acting on column
		// vectors. Blender reads that listing as its Euler order XYZ, MotionBuilder and Maya as ZYX
		// rotation order of the joint; all of them mean this same matrix.
		struct FEuler
		{
			double Z = 0.0;
			double Y = 0.0;
			double X = 0.0;
		};

		FEuler ToZyx(const FPoseQuat& Q)
		{
			const double M00 = 1.0 - 2.0 * (Q.y * Q.y + Q.z * Q.z);
			const double M01 = 2.0 * (Q.x * Q.y - Q.z * Q.w);
			const double M10 = 2.0 * (Q.x * Q.y + Q.z * Q.w);
			const double M11 = 1.0 - 2.0 * (Q.x * Q.x + Q.z * Q.z);
			const double M20 = 2.0 * (Q.x * Q.z - Q.y * Q.w);
			const double M21 = 2.0 * (Q.y * Q.z + Q.x * Q.w);
			const double M22 = 1.0 - 2.0 * (Q.x * Q.x + Q.y * Q.y);
			FEuler Angles;
			Angles.Y = std::asin(std::clamp(-M20, -1.0, 1.0)) * RadiansToDegrees;
			if (std::fabs(M20) < 1.0 - 1e-12)
			{
				Angles.X = std::atan2(M21, M22) * RadiansToDegrees;
				Angles.Z = std::atan2(M10, M00) * RadiansToDegrees;
			}
			else
			{
				// Y at a quarter turn: Z and X turn about one axis, and Z takes the whole of it.
				Angles.Z = std::atan2(-M01, M11) * RadiansToDegrees;
			}
			return Angles;
		}

		double Nearest(double Angle, double To)
		{
			return Angle - 360.0 * std::round((Angle - To) / 360.0);
		}

		// Of the angles that make the same rotation, those nearest the frame before: tools interpolate
		// BVH channels as numbers, and a jump from 179 to -179 degrees would spin the joint round.
		FEuler Continued(const FEuler& Angles, const FEuler& Before)
		{
			const FEuler Other{Angles.Z + 180.0, 180.0 - Angles.Y, Angles.X + 180.0};
			FEuler Best;
			double BestDistance = 0.0;
			bool bFirst = true;
			for (const FEuler& Candidate : {Angles, Other})
			{
				const FEuler Moved{Nearest(Candidate.Z, Before.Z), Nearest(Candidate.Y, Before.Y), Nearest(Candidate.X, Before.X)};
				const double Distance = std::fabs(Moved.Z - Before.Z) + std::fabs(Moved.Y - Before.Y) + std::fabs(Moved.X - Before.X);
				if (bFirst || Distance < BestDistance)
				{
					Best = Moved;
					BestDistance = Distance;
					bFirst = false;
				}
			}
			return Best;
		}

		// BVH names are single words.
		std::string JointName(const std::string& Name)
		{
			std::string Word = Name.empty() ? std::string("joint") : Name;
			for (char& C : Word)
			{
				if (C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '{' || C == '}')
				{
					C = '_';
				}
			}
			return Word;
		}

		void AppendNumber(std::string& Out, double Value)
		{
			char Text[64];
			// Six places: a millionth of a degree or of a centimetre, below anything a tool shows.
			const int Length = std::snprintf(Text, sizeof(Text), "%.6f", Value == 0.0 ? 0.0 : Value);
			Out.append(Text, static_cast<std::size_t>(std::max(Length, 0)));
		}

		void AppendVector(std::string& Out, const FPoseVector& V)
		{
			AppendNumber(Out, V.x);
			Out += ' ';
			AppendNumber(Out, V.y);
			Out += ' ';
			AppendNumber(Out, V.z);
		}

		// The bones in the order BVH lists joints (depth first, children in skeleton order), each
		// with its depth; parents come before children in the skeleton, so one pass finds children.
		std::vector<std::pair<int, int>> DepthFirst(const FPosedSkeleton& Rest)
		{
			const std::size_t Count = Rest.Bones.size();
			std::vector<std::vector<int>> Children(Count);
			for (std::size_t Index = 1; Index < Count; ++Index)
			{
				Children[static_cast<std::size_t>(Rest.Bones[Index].ParentIndex)].push_back(static_cast<int>(Index));
			}
			std::vector<std::pair<int, int>> Order;
			std::vector<std::pair<int, int>> Pending{{0, 0}};
			while (!Pending.empty())
			{
				const std::pair<int, int> Bone = Pending.back();
				Pending.pop_back();
				Order.push_back(Bone);
				const std::vector<int>& Below = Children[static_cast<std::size_t>(Bone.first)];
				for (auto Child = Below.rbegin(); Child != Below.rend(); ++Child)
				{
					Pending.emplace_back(*Child, Bone.second + 1);
				}
			}
			return Order;
		}

		// One frame of the take in BVH's terms: per bone, its turn from the rest pose and its place.
		struct FBvhPose
		{
			std::vector<FPoseQuat> Turn;
			std::vector<FPoseVector> Place;
		};

		FBvhPose ToBvhPose(const FPosedSkeleton& Rest, const std::vector<FRigidTransform>& Frame)
		{
			FBvhPose Pose;
			for (std::size_t Bone = 0; Bone < Rest.Bones.size(); ++Bone)
			{
				const FPoseQuat RestRotation = GetBoneRotation(Rest, static_cast<int>(Bone));
				Pose.Turn.push_back(kelvimo_math::normalized_or_identity(ToBvh(Frame[Bone].rotation * kelvimo_math::conjugate(RestRotation))));
				Pose.Place.push_back(ToBvh(Frame[Bone].translation));
			}
			return Pose;
		}

		// Where the bone stands in its parent's BVH frame at this frame (the root: in the world).
		FPoseVector LocalPlace(const FPosedSkeleton& Rest, const FBvhPose& Pose, std::size_t Bone)
		{
			const int Parent = Rest.Bones[Bone].ParentIndex;
			if (Parent < 0)
			{
				return Pose.Place[Bone];
			}
			const std::size_t Above = static_cast<std::size_t>(Parent);
			return kelvimo_math::unrotate(Pose.Turn[Above], Pose.Place[Bone] - Pose.Place[Above]);
		}

		std::string Problem(const FPoseTake& Take, double FrameSeconds)
		{
			if (Take.Frames.empty())
			{
				return "the take holds no frames";
			}
			if (!(FrameSeconds > 0.0) || !std::isfinite(FrameSeconds))
			{
				return "its frame time is not a positive number of seconds";
			}
			// One root, first, and parents before children: what a BVH hierarchy is.
			const std::string PoseProblem = FindPoseProblem(Take.Rest);
			if (!PoseProblem.empty())
			{
				return PoseProblem;
			}
			for (const std::vector<FRigidTransform>& Frame : Take.Frames)
			{
				if (Frame.size() != Take.Rest.Bones.size())
				{
					return "a frame of the take does not hold every bone of its skeleton";
				}
			}
			if (Take.FrameSeconds.size() != Take.Frames.size())
			{
				return "the take's frames and their times do not match";
			}
			return std::string();
		}
	}

	bool WriteTakeBvh(const FPoseTake& Take, double FrameSeconds, const std::string& Path, std::string& OutError)
	{
		const std::string Refused = Problem(Take, FrameSeconds);
		if (!Refused.empty())
		{
			OutError = "cannot write the take " + Path + ": " + Refused;
			return false;
		}
		const FPosedSkeleton& Rest = Take.Rest;
		const std::size_t BoneCount = Rest.Bones.size();

		// A fixed frame time from the first recorded frame to the last; each written frame shows the
		// latest recorded frame at or before its time.
		const double Length = Take.FrameSeconds.back() - Take.FrameSeconds.front();
		const std::size_t FrameCount = static_cast<std::size_t>(std::llround(std::max(Length, 0.0) / FrameSeconds)) + 1;
		std::vector<FBvhPose> Poses;
		Poses.reserve(FrameCount);
		std::size_t Recorded = 0;
		for (std::size_t Frame = 0; Frame < FrameCount; ++Frame)
		{
			const double Time = Take.FrameSeconds.front() + static_cast<double>(Frame) * FrameSeconds;
			while (Recorded + 1 < Take.Frames.size() && Take.FrameSeconds[Recorded + 1] <= Time + FrameSeconds * 1e-3)
			{
				++Recorded;
			}
			Poses.push_back(ToBvhPose(Rest, Take.Frames[Recorded]));
		}

		// Offsets are the rest pose's, in the world's axes: a BVH joint has no rest rotation.
		std::vector<FPoseVector> Offsets(BoneCount);
		for (std::size_t Bone = 0; Bone < BoneCount; ++Bone)
		{
			const int Parent = Rest.Bones[Bone].ParentIndex;
			const FPoseVector Place = ToBvh(Rest.Bones[Bone].Transform.translation);
			Offsets[Bone] = Parent < 0 ? Place : Place - ToBvh(Rest.Bones[static_cast<std::size_t>(Parent)].Transform.translation);
		}
		std::vector<bool> bMoves(BoneCount, false);
		bMoves[0] = true;
		for (const FBvhPose& Pose : Poses)
		{
			for (std::size_t Bone = 1; Bone < BoneCount; ++Bone)
			{
				bMoves[Bone] = bMoves[Bone] || kelvimo_math::length(LocalPlace(Rest, Pose, Bone) - Offsets[Bone]) > StillTranslation;
			}
		}

		const std::vector<std::pair<int, int>> Order = DepthFirst(Rest);
		std::vector<bool> bHasChildren(BoneCount, false);
		for (std::size_t Bone = 1; Bone < BoneCount; ++Bone)
		{
			bHasChildren[static_cast<std::size_t>(Rest.Bones[Bone].ParentIndex)] = true;
		}
		std::string Text = "HIERARCHY\n";
		int OpenDepth = -1;
		for (const auto& [Bone, Depth] : Order)
		{
			for (; OpenDepth >= Depth; --OpenDepth)
			{
				Text += std::string(static_cast<std::size_t>(OpenDepth), '\t') + "}\n";
			}
			const std::string Indent(static_cast<std::size_t>(Depth), '\t');
			const std::size_t Index = static_cast<std::size_t>(Bone);
			Text += Indent + (Depth == 0 ? "ROOT " : "JOINT ") + JointName(Rest.Bones[Index].Name) + "\n" + Indent + "{\n" + Indent + "\tOFFSET ";
			AppendVector(Text, Offsets[Index]);
			Text += "\n" + Indent + (bMoves[Index] ? "\tCHANNELS 6 Xposition Yposition Zposition Zrotation Yrotation Xrotation\n" : "\tCHANNELS 3 Zrotation Yrotation Xrotation\n");
			if (!bHasChildren[Index])
			{
				// No tip is known for a bone without children; it is drawn as long as the bone to it.
				Text += Indent + "\tEnd Site\n" + Indent + "\t{\n" + Indent + "\t\tOFFSET ";
				AppendVector(Text, Depth == 0 ? FPoseVector{0.0, 10.0, 0.0} : Offsets[Index]);
				Text += "\n" + Indent + "\t}\n";
			}
			OpenDepth = Depth;
		}
		for (; OpenDepth >= 0; --OpenDepth)
		{
			Text += std::string(static_cast<std::size_t>(OpenDepth), '\t') + "}\n";
		}

		Text += "MOTION\nFrames: " + std::to_string(FrameCount) + "\nFrame Time: ";
		char Seconds[64];
		std::snprintf(Seconds, sizeof(Seconds), "%.9g", FrameSeconds);
		Text += std::string(Seconds) + "\n";
		std::vector<FEuler> Before(BoneCount);
		for (std::size_t Frame = 0; Frame < FrameCount; ++Frame)
		{
			const FBvhPose& Pose = Poses[Frame];
			for (std::size_t Written = 0; Written < Order.size(); ++Written)
			{
				const std::size_t Bone = static_cast<std::size_t>(Order[Written].first);
				const int Parent = Rest.Bones[Bone].ParentIndex;
				const FPoseQuat Local = Parent < 0 ? Pose.Turn[Bone] : kelvimo_math::conjugate(Pose.Turn[static_cast<std::size_t>(Parent)]) * Pose.Turn[Bone];
				const FEuler Angles = Frame == 0 ? ToZyx(Local) : Continued(ToZyx(Local), Before[Bone]);
				Before[Bone] = Angles;
				if (Written > 0)
				{
					Text += ' ';
				}
				if (bMoves[Bone])
				{
					AppendVector(Text, LocalPlace(Rest, Pose, Bone));
					Text += ' ';
				}
				AppendNumber(Text, Angles.Z);
				Text += ' ';
				AppendNumber(Text, Angles.Y);
				Text += ' ';
				AppendNumber(Text, Angles.X);
			}
			Text += '\n';
		}

		std::string Why;
		if (!WriteWholeFile(Path, Text, Why))
		{
			OutError = "cannot write the take " + Path + ": " + Why;
			return false;
		}
		return true;
	}
}
