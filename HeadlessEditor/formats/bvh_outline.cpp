/*
 * Walks a BVH text once, word by word, and keeps the joint names and totals but not the motion
 * numbers. ReadBvhOutline drives one FTokens cursor through the hierarchy and the motion header,
 * then works out from the characters left how many frames could fit. CheckBvhOutline compares a
 * filled outline with the limits, so it belongs after a read that succeeded.
 */
#include "formats/bvh_outline.h"

#include <cctype>
#include <charconv>

namespace HeadlessEditor
{
	namespace
	{
		class FTokens
		{
		public:
			explicit FTokens(const std::string& InText)
				: Text(InText)
			{
			}

			// The next blank-separated word, or empty at the end.
			std::string Next()
			{
				while (At < Text.size() && std::isspace(static_cast<unsigned char>(Text[At])))
				{
					++At;
				}
				const std::size_t Start = At;
				while (At < Text.size() && !std::isspace(static_cast<unsigned char>(Text[At])))
				{
					++At;
				}
				return Text.substr(Start, At - Start);
			}

			std::size_t Offset() const
			{
				return At;
			}

		private:
			// A reference, not a copy: the text must outlive the tokens.
			const std::string& Text;
			std::size_t At = 0;
		};

		bool ParseCount(const std::string& Word, std::uint64_t& OutValue)
		{
			const char* End = Word.data() + Word.size();
			const auto [Last, Error] = std::from_chars(Word.data(), End, OutValue);
			// The whole word has to be the number: "12x" stops at the x, and a value past 64 bits
			// sets Error.
			return Error == std::errc() && Last == End;
		}
	}

	bool ReadBvhOutline(const std::string& Text, FBvhOutline& OutOutline, std::string& OutError)
	{
		OutOutline = FBvhOutline{};
		FTokens Tokens(Text);
		if (Tokens.Next() != "HIERARCHY")
		{
			OutError = "it does not start with HIERARCHY";
			return false;
		}
		int Depth = 0;
		while (true)
		{
			const std::string Word = Tokens.Next();
			if (Word.empty())
			{
				OutError = "it ends inside its HIERARCHY section";
				return false;
			}
			if (Word == "ROOT" || Word == "JOINT")
			{
				OutOutline.JointNames.push_back(Tokens.Next());
			}
			else if (Word == "{")
			{
				++Depth;
				// An End Site's braces count as well: a root holding one joint with an End Site
				// reaches depth 3.
				OutOutline.Depth = std::max(OutOutline.Depth, Depth);
			}
			else if (Word == "}")
			{
				--Depth;
			}
			else if (Word == "CHANNELS")
			{
				std::uint64_t Count = 0;
				if (!ParseCount(Tokens.Next(), Count))
				{
					OutError = "a CHANNELS line has no count";
					return false;
				}
				OutOutline.ChannelCount += Count;
			}
			else if (Word == "MOTION")
			{
				break;
			}
		}
		if (Tokens.Next() != "Frames:" || !ParseCount(Tokens.Next(), OutOutline.ClaimedFrames))
		{
			OutError = "its MOTION section does not say how many frames it has";
			return false;
		}
		if (Tokens.Next() != "Frame" || Tokens.Next() != "Time:")
		{
			OutError = "its MOTION section does not give the frame time";
			return false;
		}
		// Passes over the frame time's value unread, so that Offset stands where the frames begin.
		Tokens.Next();
		const std::uint64_t Remaining = Text.size() - Tokens.Offset();
		// The + 1 is for a last number with no blank after it. With 3 channels and 11 characters
		// left, 12 / 6 gives 2 frames.
		OutOutline.FramesThatFit = OutOutline.ChannelCount == 0 ? 0 : (Remaining + 1) / (2 * OutOutline.ChannelCount);
		return true;
	}

	bool CheckBvhOutline(const FBvhOutline& Outline, int MaxDepth, std::string& OutReason)
	{
		if (Outline.Depth > MaxDepth)
		{
			OutReason = "its joints nest " + std::to_string(Outline.Depth) + " levels deep, more than the " + std::to_string(MaxDepth) + " a skeleton may have";
			return false;
		}
		if (Outline.ClaimedFrames > Outline.FramesThatFit && Outline.ChannelCount > 0)
		{
			OutReason = "it claims " + std::to_string(Outline.ClaimedFrames) + " frames of motion but has room for at most " + std::to_string(Outline.FramesThatFit);
			return false;
		}
		return true;
	}
}
