// Copyright kelvimo. All Rights Reserved.

// The tests' own reading of a BVH capture and its forward kinematics, the reference the plug-in's
// poses are checked against: independent of assimp, of `stream play`'s clip reading and of the
// plug-in's cores. Also the capture's frame in the engine's.

#pragma once

#include "CoreMinimal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace kelvimo_bvh_reference
{
	// A rotation of the reference, kept apart from the engine's math types.
	struct FRefQuat
	{
		double X = 0.0, Y = 0.0, Z = 0.0, W = 1.0;

		FRefQuat operator*(const FRefQuat& B) const
		{
			return {W * B.X + X * B.W + Y * B.Z - Z * B.Y, W * B.Y - X * B.Z + Y * B.W + Z * B.X, W * B.Z + X * B.Y - Y * B.X + Z * B.W,
				W * B.W - X * B.X - Y * B.Y - Z * B.Z};
		}

		static FRefQuat AboutAxis(int Axis, double Degrees)
		{
			const double Half = Degrees * M_PI / 360.0;
			FRefQuat Q;
			(Axis == 0 ? Q.X : Axis == 1 ? Q.Y
										 : Q.Z) = std::sin(Half);
			Q.W = std::cos(Half);
			return Q;
		}
	};

	// A BVH file as its text says: joints in file order with their offsets and channels, and the
	// frames' channel values.
	struct FBvh
	{
		struct FJoint
		{
			std::string Name;
			int Parent = -1;
			double Offset[3] = {0.0, 0.0, 0.0};
			std::vector<std::string> Channels;
			int FirstChannel = 0;
		};
		std::vector<FJoint> Joints;
		std::vector<std::vector<double>> Frames;

		bool Parse(const std::string& Path, std::string& OutError)
		{
			std::ifstream In(Path);
			if (!In)
			{
				OutError = "cannot open " + Path;
				return false;
			}
			std::string Word;
			std::vector<int> Open;
			int ChannelCount = 0;
			bool bEndSite = false;
			while (In >> Word && Word != "MOTION")
			{
				if (Word == "ROOT" || Word == "JOINT")
				{
					FJoint Joint;
					In >> Joint.Name;
					Joint.Parent = Open.empty() ? -1 : Open.back();
					Joints.push_back(Joint);
				}
				else if (Word == "End")
				{
					In >> Word;
					bEndSite = true;
				}
				else if (Word == "{")
				{
					Open.push_back(bEndSite ? -2 : static_cast<int>(Joints.size()) - 1);
					bEndSite = false;
				}
				else if (Word == "}")
				{
					Open.pop_back();
				}
				else if (Word == "OFFSET")
				{
					double Offset[3];
					In >> Offset[0] >> Offset[1] >> Offset[2];
					if (Open.back() >= 0)
					{
						std::copy(Offset, Offset + 3, Joints.back().Offset);
					}
				}
				else if (Word == "CHANNELS")
				{
					int Count = 0;
					In >> Count;
					Joints.back().FirstChannel = ChannelCount;
					Joints.back().Channels.resize(static_cast<std::size_t>(Count));
					for (std::string& Channel : Joints.back().Channels)
					{
						In >> Channel;
					}
					ChannelCount += Count;
				}
			}
			int FrameCount = 0;
			In >> Word >> FrameCount >> Word >> Word >> Word;
			for (int Frame = 0; Frame < FrameCount && In; ++Frame)
			{
				std::vector<double> Values(static_cast<std::size_t>(ChannelCount));
				for (double& Value : Values)
				{
					In >> Value;
				}
				Frames.push_back(std::move(Values));
			}
			if (Joints.empty() || !In || static_cast<int>(Frames.size()) != FrameCount)
			{
				OutError = "not a complete BVH file: " + Path;
				return false;
			}
			return true;
		}

		int Find(const std::string& Name) const
		{
			for (std::size_t Index = 0; Index < Joints.size(); ++Index)
			{
				if (Joints[Index].Name == Name)
				{
					return static_cast<int>(Index);
				}
			}
			return -1;
		}

		struct FPose
		{
			std::vector<FRefQuat> Global;
			std::vector<std::array<double, 3>> Position;
			// Whether the joint's own channels turn it in this frame.
			std::vector<bool> bTurned;
		};

		// Each joint's rotation relative to the rest pose, in the file's frame: the parent's, then the
		// joint's channel rotations composed in the order the channels are listed. Its place: the
		// root's offset plus its position channels, every other joint its offset turned by its parent.
		FPose Pose(int Frame) const
		{
			const std::vector<double>& Values = Frames[static_cast<std::size_t>(Frame)];
			FPose Out;
			Out.Global.assign(Joints.size(), FRefQuat());
			Out.Position.assign(Joints.size(), {0.0, 0.0, 0.0});
			Out.bTurned.assign(Joints.size(), false);
			double* OutRoot = Out.Position[0].data();
			std::copy(Joints[0].Offset, Joints[0].Offset + 3, OutRoot);
			for (std::size_t Index = 0; Index < Joints.size(); ++Index)
			{
				const FJoint& Joint = Joints[Index];
				FRefQuat Local;
				for (std::size_t Channel = 0; Channel < Joint.Channels.size(); ++Channel)
				{
					const std::string& Name = Joint.Channels[Channel];
					const double Value = Values[static_cast<std::size_t>(Joint.FirstChannel) + Channel];
					const int Axis = Name[0] == 'X' || Name[0] == 'x' ? 0 : Name[0] == 'Y' || Name[0] == 'y' ? 1
																											 : 2;
					if (Name.find("rotation") != std::string::npos)
					{
						Local = Local * FRefQuat::AboutAxis(Axis, Value);
						Out.bTurned[Index] = Out.bTurned[Index] || Value != 0.0;
					}
					else if (Index == 0)
					{
						OutRoot[Axis] += Value;
					}
				}
				if (Joint.Parent < 0)
				{
					Out.Global[Index] = Local;
					continue;
				}
				const std::size_t Parent = static_cast<std::size_t>(Joint.Parent);
				Out.Global[Index] = Out.Global[Parent] * Local;
				const FRefQuat& Turn = Out.Global[Parent];
				const FRefQuat Offset{Joint.Offset[0], Joint.Offset[1], Joint.Offset[2], 0.0};
				const FRefQuat Turned = Turn * Offset * FRefQuat{-Turn.X, -Turn.Y, -Turn.Z, Turn.W};
				Out.Position[Index] = {Out.Position[Parent][0] + Turned.X, Out.Position[Parent][1] + Turned.Y, Out.Position[Parent][2] + Turned.Z};
			}
			return Out;
		}
	};

	// A BVH capture is right-handed, Y up, facing +Z, its left at +X, in centimetres: the engine's
	// (z, -x, y). The map mirrors, so a turn's axis maps to -(z, -x, y) = (-z, x, -y).
	inline FQuat ToEngine(const FRefQuat& Q)
	{
		return FQuat(-Q.Z, Q.X, -Q.Y, Q.W);
	}

	inline FVector ToEngine(const double Position[3])
	{
		return FVector(Position[2], -Position[0], Position[1]);
	}

	inline double DegreesBetween(const FQuat& A, const FQuat& B)
	{
		const double Dot = std::fabs(A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W) / std::sqrt(A.SizeSquared() * B.SizeSquared());
		return 2.0 * std::acos(std::fmin(1.0, Dot)) * 180.0 / M_PI;
	}
} // namespace kelvimo_bvh_reference
