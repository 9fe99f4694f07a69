// A BVH file's outline, read before assimp sees the file: its joint names, how deeply they nest and
// how many frames it claims. assimp's BVH reader recurses once per level and reserves room for the
// frames the header claims, so a damaged header would crash it or ask for gigabytes; this reader
// walks the text iteratively and checks the claims against the file's size.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace HeadlessEditor
{
	struct FBvhOutline
	{
		// The ROOT and JOINT names in file order. End sites are not joints: they carry only an offset.
		std::vector<std::string> JointNames;
		int Depth = 0;
		std::uint64_t ChannelCount = 0;
		std::uint64_t ClaimedFrames = 0;
		// Frames the motion section can hold at most: every channel of a frame takes a number and a
		// blank, two characters at least.
		std::uint64_t FramesThatFit = 0;
	};

	// False with OutError when the text is not a BVH hierarchy this can follow. Does not judge the
	// numbers it reads; see CheckBvhOutline.
	bool ReadBvhOutline(const std::string& Text, FBvhOutline& OutOutline, std::string& OutError);

	// The outline's claims against limits: nesting no deeper than MaxDepth, no more frames than the
	// motion section can hold. False with OutReason as a clause ("its joints nest 30000 levels deep ...").
	bool CheckBvhOutline(const FBvhOutline& Outline, int MaxDepth, std::string& OutReason);
}
