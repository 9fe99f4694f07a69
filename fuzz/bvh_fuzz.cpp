// Copyright kelvimo. All Rights Reserved.

// Feeds arbitrary bytes to the headless editor's BVH reader, as a damaged or hostile clip would reach
// it, and checks what must hold whatever the file says: a refusal is one line and leaves nothing
// behind; a clip read is whole (parents before children, every channel's numbers where its joint
// says, every number finite, a frame time within bounds) and takes no more memory than the file's
// size allows.

#include "formats/bvh_reader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{
	void require(const bool bHolds, const char* What)
	{
		if (!bHolds)
		{
			std::fprintf(stderr, "bvh_fuzz: invariant broken: %s\n", What);
			std::abort();
		}
	}

	void check_clip(const HeadlessEditor::FBvhClip& Clip, const size_t Size)
	{
		require(!Clip.Joints.empty(), "a clip has a root");
		require(Clip.Joints.size() <= HeadlessEditor::BvhMaxJoints, "joints within the limit");
		// "JOINT a{}" is the least a joint takes; the root's "ROOT" is shorter, "HIERARCHY" pays for it.
		require(Clip.Joints.size() * 8 <= Size, "joints in proportion to the file");
		require(Clip.Joints.front().ParentIndex == -1, "the first joint is the root");
		std::size_t NextValue = 0;
		for (std::size_t Index = 0; Index < Clip.Joints.size(); ++Index)
		{
			const HeadlessEditor::FBvhJoint& Joint = Clip.Joints[Index];
			require(!Joint.Name.empty(), "joints are named");
			require(Index == 0 || (Joint.ParentIndex >= 0 && static_cast<std::size_t>(Joint.ParentIndex) < Index), "parents come first");
			require(Joint.Channels.size() <= 6, "six channels at most");
			require(Joint.FirstValue == NextValue, "channels follow in joint order");
			NextValue += Joint.Channels.size();
			for (const double Value : Joint.Offset)
			{
				require(std::isfinite(Value), "offsets finite");
			}
			int Depth = 1;
			for (int Parent = Joint.ParentIndex; Parent >= 0; Parent = Clip.Joints[static_cast<std::size_t>(Parent)].ParentIndex)
			{
				++Depth;
			}
			require(Depth <= HeadlessEditor::BvhMaxDepth, "nesting within the limit");
		}
		require(NextValue == Clip.ChannelCount, "channel count is the joints' channels");
		require(Clip.Values.size() == Clip.FrameCount * Clip.ChannelCount, "every frame whole");
		// Each number takes a character and a blank at least.
		require(Clip.Values.size() * 2 <= Size + 1, "numbers in proportion to the file");
		require(Clip.FrameSeconds >= HeadlessEditor::BvhShortestFrameSeconds && Clip.FrameSeconds <= HeadlessEditor::BvhLongestFrameSeconds, "frame time within bounds");
		for (const double Value : Clip.Values)
		{
			require(std::isfinite(Value), "values finite");
		}
	}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	HeadlessEditor::FBvhClip Clip;
	std::string Reason;
	const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
	if (HeadlessEditor::ReadBvhText(Text, Clip, Reason))
	{
		check_clip(Clip, Size);
	}
	else
	{
		require(!Reason.empty(), "a refusal says why");
		require(Reason.find('\n') == std::string::npos, "the reason is one line");
		require(Reason.size() < 400, "the reason is short, whatever the file holds");
		require(Clip.Joints.empty() && Clip.Values.empty(), "a refusal leaves no clip");
	}
	return 0;
}
