// The one reader of BVH captures in the headless editor: clips to stream, clips to record while they
// play, and skeletons to compile against all come through it. A BVH is not trusted: the reader walks
// the text without recursion, refuses what no capture holds (nesting deeper than a skeleton, more
// joints than a skeleton has bones, more frames than the file has room for, a frame time outside
// 0.1 ms to 10 s, numbers that are not finite) before it allocates for it, and so never takes more
// memory than a small multiple of the file's size.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace HeadlessEditor
{
	enum class EBvhChannel : std::uint8_t
	{
		Xposition,
		Yposition,
		Zposition,
		Xrotation,
		Yrotation,
		Zrotation,
	};

	// A ROOT or JOINT entry. End sites are not joints: they carry only the offset of the bone's tip.
	struct FBvhJoint
	{
		std::string Name;
		// Index of the parent in the joint list, or -1 for the root; parents come first (file order).
		int ParentIndex = -1;
		// From the parent's joint, in the file's units and frame (Y up, right-handed).
		double Offset[3] = {0.0, 0.0, 0.0};
		// In the order the CHANNELS line lists them; a frame's values for them start at FirstValue.
		std::vector<EBvhChannel> Channels;
		std::size_t FirstValue = 0;
		bool bHasEndSite = false;
		double EndSite[3] = {0.0, 0.0, 0.0};
	};

	struct FBvhClip
	{
		std::vector<FBvhJoint> Joints;
		// Numbers a frame holds: every joint's channels, in joint order.
		std::size_t ChannelCount = 0;
		std::size_t FrameCount = 0;
		double FrameSeconds = 0.0;
		// FrameCount * ChannelCount numbers, frame after frame.
		std::vector<double> Values;

		// The frame's numbers (ChannelCount of them); Frame below FrameCount.
		const double* GetFrame(std::size_t Frame) const
		{
			return Values.data() + Frame * ChannelCount;
		}
	};

	// Nesting deeper than any character's skeleton: a file that nests deeper is damaged.
	inline constexpr int BvhMaxDepth = 1000;
	// The most joints a capture may have: the engine keeps a mesh's bone indices in 16 bits.
	inline constexpr std::size_t BvhMaxJoints = 65535;
	inline constexpr double BvhShortestFrameSeconds = 1e-4;
	inline constexpr double BvhLongestFrameSeconds = 10.0;

	// Reads a BVH text (a UTF-8 byte-order mark is skipped). False with OutReason a clause about the
	// file saying what is wrong and where ("line 12: OFFSET needs three numbers, not \"zero\"").
	// Frames past the count the MOTION section claims are ignored, as other readers do.
	bool ReadBvhText(std::string_view Text, FBvhClip& OutClip, std::string& OutReason);

	// Reads a BVH file: ReadBvhText on its contents, after checking that it is a file that can be read
	// ("there is no such file", "it is a folder, not a file").
	bool ReadBvhFile(const std::string& Path, FBvhClip& OutClip, std::string& OutReason);

	// "Xrotation".
	const char* GetBvhChannelName(EBvhChannel Channel);
}
