/*
 * Turns a BVH text into a joint list and a flat array of channel values, or into a reason for
 * refusing it. FBvhParser moves one cursor forward through the text and counts lines as it goes.
 * Its stages depend on their order: the hierarchy fixes how many numbers a frame has, the motion
 * header checks the claimed frame count against that and the characters left, and the frames are
 * then read into space reserved from both. ReadBvhFile loads a file whole and hands it to
 * ReadBvhText, which fills the caller's clip only when every stage succeeds.
 */
#include "formats/bvh_reader.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace HeadlessEditor
{
	namespace
	{
		// The characters std::isspace takes in the C locale, without depending on the current
		// locale or on the sign of char.
		bool IsBlank(char C)
		{
			return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\v' || C == '\f';
		}

		// A word of the text, with the line it is on for messages.
		struct FWord
		{
			// A view into the parser's text; empty means the text has ended.
			std::string_view Text;
			std::size_t Line = 0;
		};

		// Words quoted in a message are cut short: a damaged file can hold a word of megabytes.
		std::string Quoted(std::string_view Word)
		{
			constexpr std::size_t Longest = 40;
			std::string Cut(Word.substr(0, Longest));
			for (char& C : Cut)
			{
				// The cast keeps bytes above 0x7F, as in UTF-8 names, from comparing as negative
				// and turning into question marks.
				if (static_cast<unsigned char>(C) < 0x20 || C == '"')
				{
					C = '?';
				}
			}
			return "\"" + Cut + (Word.size() > Longest ? "...\"" : "\"");
		}

		// A number as the file writes it, cut short like a quoted word.
		std::string Shown(std::string_view Word)
		{
			const std::string Text = Quoted(Word);
			// Drops the two quotes that Quoted put around the word: "0.5" with its quotes is 5
			// characters, and the middle 3 are kept.
			return Text.substr(1, Text.size() - 2);
		}

		std::string AtLine(std::size_t Line)
		{
			return "line " + std::to_string(Line) + ": ";
		}

		// A finite or infinite number written whole; whether it is finite is the caller's to say.
		bool ParseNumber(std::string_view Word, double& OutValue)
		{
			// from_chars takes no plus sign; some writers put one before positive numbers.
			if (Word.size() > 1 && Word.front() == '+' && Word[1] != '-')
			{
				// "+5" becomes "5". "+-5" keeps its plus, so from_chars refuses it instead of
				// reading -5.
				Word.remove_prefix(1);
			}
			const char* const End = Word.data() + Word.size();
			const std::from_chars_result Result = std::from_chars(Word.data(), End, OutValue);
			// A word with a tail, such as "1.5x", fails because Result.ptr stops short of the end.
			// "inf" and "nan" do parse, which is why callers test std::isfinite afterwards.
			return !Word.empty() && Result.ec == std::errc() && Result.ptr == End;
		}

		// Single use: the cursor is not rewound, so each text needs its own parser.
		class FBvhParser
		{
		public:
			explicit FBvhParser(std::string_view InText)
				: Text(InText)
			{
			}

			bool Read(FBvhClip& OutClip, std::string& OutReason)
			{
				if (Text.substr(0, 3) == "\xEF\xBB\xBF")
				{
					At = 3;
				}
				const FWord First = Next();
				if (First.Text != "HIERARCHY")
				{
					OutReason = "it is not a BVH file (it does not start with HIERARCHY)";
					return false;
				}
				// Each stage starts where the one before left the cursor, and && stops at the
				// first that fails, leaving its reason in OutReason.
				return ReadHierarchy(OutClip, OutReason) && ReadMotionHeader(OutClip, OutReason) && ReadFrames(OutClip, OutReason);
			}

		private:
			FWord Next()
			{
				while (At < Text.size() && IsBlank(Text[At]))
				{
					// Lines are counted at '\n' alone, so a "\r\n" ending counts once. Counting
					// before the word starts gives the word its own line.
					Line += Text[At] == '\n' ? 1 : 0;
					++At;
				}
				const std::size_t Start = At;
				while (At < Text.size() && !IsBlank(Text[At]))
				{
					++At;
				}
				return FWord{Text.substr(Start, At - Start), Line};
			}

			bool Fail(std::size_t WordLine, const std::string& What, std::string& OutReason)
			{
				OutReason = AtLine(WordLine) + What;
				return false;
			}

			// Taking the array by reference keeps its length, so the loop asks for exactly three
			// numbers. A failure can leave some of them written; ReadBvhText drops the whole clip
			// then.
			bool ReadOffset(double (&OutOffset)[3], std::string& OutReason)
			{
				for (double& Value : OutOffset)
				{
					const FWord Word = Next();
					if (Word.Text.empty())
					{
						return Fail(Word.Line, "the file ends inside an OFFSET", OutReason);
					}
					if (!ParseNumber(Word.Text, Value))
					{
						return Fail(Word.Line, "OFFSET needs three numbers, not " + Quoted(Word.Text), OutReason);
					}
					if (!std::isfinite(Value))
					{
						return Fail(Word.Line, "an OFFSET holds " + Quoted(Word.Text) + ", which is not a finite number", OutReason);
					}
				}
				return true;
			}

			bool ReadChannels(FBvhJoint& Joint, std::size_t& InOutChannelCount, std::string& OutReason)
			{
				const FWord Count = Next();
				// One digit is all the count may be, so "06" and "12" are refused by their length
				// before the digit is looked at.
				if (Count.Text.size() != 1 || Count.Text[0] < '0' || Count.Text[0] > '6')
				{
					return Fail(Count.Line, "CHANNELS takes a count from 0 to 6 (three positions and three rotations at most), not " + Quoted(Count.Text), OutReason);
				}
				// A second list would be appended to the first while FirstValue moved past the
				// first list's numbers.
				if (!Joint.Channels.empty())
				{
					return Fail(Count.Line, "joint " + Joint.Name + " has a second CHANNELS line", OutReason);
				}
				// In the order of EBvhChannel, because the index found here is cast to it:
				// "Zrotation" is found at 5. Reordering one without the other would mislabel
				// channels.
				static constexpr const char* Names[] = {"Xposition", "Yposition", "Zposition", "Xrotation", "Yrotation", "Zrotation"};
				for (int Channel = Count.Text[0] - '0'; Channel > 0; --Channel)
				{
					const FWord Name = Next();
					int Found = -1;
					for (int Index = 0; Index < 6; ++Index)
					{
						Found = Name.Text == Names[Index] ? Index : Found;
					}
					if (Found < 0)
					{
						return Fail(Name.Line, Quoted(Name.Text) + " is not a channel (Xposition, Yposition, Zposition, Xrotation, Yrotation or Zrotation)", OutReason);
					}
					Joint.Channels.push_back(static_cast<EBvhChannel>(Found));
				}
				// The running total before this joint is its place in a frame. A root with 6
				// channels starts at 0, its first child with 3 starts at 6, and the total is then
				// 9.
				Joint.FirstValue = InOutChannelCount;
				InOutChannelCount += Joint.Channels.size();
				return true;
			}

			bool OpenJoint(FBvhClip& OutClip, std::vector<int>& InOutOpen, const FWord& Keyword, std::string& OutReason)
			{
				const FWord Name = Next();
				if (Name.Text.empty() || Name.Text == "{" || Name.Text == "}")
				{
					return Fail(Keyword.Line, std::string(Keyword.Text) + " needs a name", OutReason);
				}
				// InOutOpen holds the joints still open, the new one not yet among them, so level
				// 1000 is accepted and level 1001 refused.
				if (static_cast<int>(InOutOpen.size()) >= BvhMaxDepth)
				{
					return Fail(Name.Line, "its joints nest more than " + std::to_string(BvhMaxDepth) + " levels deep, deeper than any skeleton", OutReason);
				}
				if (OutClip.Joints.size() >= BvhMaxJoints)
				{
					return Fail(Name.Line, "it has more than " + std::to_string(BvhMaxJoints) + " joints, more than a skeleton can hold", OutReason);
				}
				if (Next().Text != "{")
				{
					return Fail(Name.Line, std::string(Keyword.Text) + " " + Quoted(Name.Text) + " needs a { after its name", OutReason);
				}
				FBvhJoint Joint;
				Joint.Name = std::string(Name.Text);
				Joint.ParentIndex = InOutOpen.empty() ? -1 : InOutOpen.back();
				// Where its numbers start in a frame, also for a joint without a CHANNELS line.
				Joint.FirstValue = OutClip.ChannelCount;
				// The size before push_back is the index the new joint is about to get; swapping
				// these two lines would put an index one too high on the stack.
				InOutOpen.push_back(static_cast<int>(OutClip.Joints.size()));
				OutClip.Joints.push_back(std::move(Joint));
				return true;
			}

			bool ReadEndSite(FBvhJoint& Joint, const FWord& Keyword, std::string& OutReason)
			{
				// || evaluates left to right, so the three words are read in file order and
				// reading stops at the first that does not match.
				if (Next().Text != "Site" || Next().Text != "{" || Next().Text != "OFFSET")
				{
					return Fail(Keyword.Line, "an End Site needs \"Site\", a { and an OFFSET", OutReason);
				}
				if (!ReadOffset(Joint.EndSite, OutReason))
				{
					return false;
				}
				if (Next().Text != "}")
				{
					// Line is where the word just read stands, which is nearer to the trouble than
					// the End keyword.
					return Fail(Line, "an End Site holds only its OFFSET and ends with }", OutReason);
				}
				Joint.bHasEndSite = true;
				return true;
			}

			// The joints, walked without recursion: a damaged file can nest deeper than any stack.
			bool ReadHierarchy(FBvhClip& OutClip, std::string& OutReason)
			{
				const FWord Root = Next();
				if (Root.Text != "ROOT")
				{
					return Fail(Root.Line, "the HIERARCHY starts with " + Quoted(Root.Text) + " where its ROOT belongs", OutReason);
				}
				// Indices of the joints whose } has not come yet, the innermost last. It stands in
				// for the call stack of a recursive reader.
				std::vector<int> Open;
				if (!OpenJoint(OutClip, Open, Root, OutReason))
				{
					return false;
				}
				// The } that closes the root empties the stack and ends the hierarchy.
				while (!Open.empty())
				{
					const FWord Word = Next();
					// Looked up again for each word, because OpenJoint can grow Joints and leave
					// this reference dangling. Nothing may use it after that call.
					FBvhJoint& Joint = OutClip.Joints[static_cast<std::size_t>(Open.back())];
					bool bRead = true;
					if (Word.Text.empty())
					{
						return Fail(Word.Line, "the file ends inside its HIERARCHY section (it is cut short)", OutReason);
					}
					else if (Word.Text == "}")
					{
						Open.pop_back();
					}
					else if (Word.Text == "OFFSET")
					{
						bRead = ReadOffset(Joint.Offset, OutReason);
					}
					else if (Word.Text == "CHANNELS")
					{
						// A frame's numbers come in the order of the CHANNELS lines; a joint that gave
						// its own after a child's would take numbers out of joint order, which no
						// exporter writes and other readers would take differently.
						if (static_cast<std::size_t>(Open.back()) + 1 != OutClip.Joints.size())
						{
							// With the root as joint 0 and its child as joint 1, the root's 0 + 1
							// no longer equals the 2 joints held, even once the child is closed.
							return Fail(Word.Line, "joint " + Joint.Name + " gives its CHANNELS after its child joints; they come before them", OutReason);
						}
						bRead = ReadChannels(Joint, OutClip.ChannelCount, OutReason);
					}
					else if (Word.Text == "JOINT")
					{
						bRead = OpenJoint(OutClip, Open, Word, OutReason);
					}
					else if (Word.Text == "End")
					{
						bRead = ReadEndSite(Joint, Word, OutReason);
					}
					else
					{
						return Fail(Word.Line, Quoted(Word.Text) + " where a joint holds OFFSET, CHANNELS, JOINT, End Site or }", OutReason);
					}
					if (!bRead)
					{
						return false;
					}
				}
				const FWord Motion = Next();
				if (Motion.Text == "ROOT")
				{
					return Fail(Motion.Line, "it has a second ROOT, and a skeleton has one", OutReason);
				}
				if (Motion.Text != "MOTION")
				{
					return Fail(Motion.Line, Motion.Text.empty() ? "the file ends before its MOTION section" : Quoted(Motion.Text) + " where the MOTION section belongs", OutReason);
				}
				return true;
			}

			bool ReadMotionHeader(FBvhClip& OutClip, std::string& OutReason)
			{
				const FWord Frames = Next();
				const FWord Count = Next();
				if (Frames.Text != "Frames:")
				{
					return Fail(Frames.Line, "the MOTION section does not start with \"Frames:\"", OutReason);
				}
				std::uint64_t Claimed = 0;
				const char* const CountEnd = Count.Text.data() + Count.Text.size();
				const std::from_chars_result Parsed = std::from_chars(Count.Text.data(), CountEnd, Claimed);
				// A count too large for 64 bits sets Parsed.ec and gets the same message as a word
				// that is no number.
				if (Count.Text.empty() || Count.Text.front() == '-' || Parsed.ec != std::errc() || Parsed.ptr != CountEnd)
				{
					return Fail(Count.Line, "its frame count is " + Quoted(Count.Text) + ", not a whole number of frames", OutReason);
				}
				const FWord Frame = Next();
				const FWord Time = Next();
				const FWord Seconds = Next();
				if (Frame.Text != "Frame" || Time.Text != "Time:")
				{
					return Fail(Frame.Line, "the MOTION section does not give its \"Frame Time:\" after the frame count", OutReason);
				}
				double FrameSeconds = 0.0;
				// The finite test has to come before the range test: NaN compares false with both
				// limits and would pass it.
				if (!ParseNumber(Seconds.Text, FrameSeconds) || !std::isfinite(FrameSeconds))
				{
					return Fail(Seconds.Line, "its frame time is " + Quoted(Seconds.Text) + ", not a number of seconds", OutReason);
				}
				// Both limits are themselves accepted.
				if (FrameSeconds < BvhShortestFrameSeconds || FrameSeconds > BvhLongestFrameSeconds)
				{
					return Fail(Seconds.Line, "its frame time, " + Shown(Seconds.Text) + " s, is not within 0.0001 to 10 seconds (10,000 to 0.1 frames a second)", OutReason);
				}
				// Frames start on the line after the frame time.
				while (At < Text.size() && Text[At] != '\n')
				{
					// Without this, a first frame written on the frame time's line would be
					// skipped silently. The loop leaves the cursor on the newline, where
					// ReadFrames expects it.
					if (!IsBlank(Text[At]))
					{
						return Fail(Line, "the frame time's line holds more than the frame time", OutReason);
					}
					++At;
				}
				// A clip of zero frames may do without channels; it is then read as a skeleton
				// alone.
				if (Claimed > 0 && OutClip.ChannelCount == 0)
				{
					return Fail(Frames.Line, "none of its joints has a channel, so its " + std::to_string(Claimed) + " frames hold no motion", OutReason);
				}
				// Every number of a frame takes a character and a blank at least: what the rest of the file
				// cannot hold is not allocated for.
				const std::uint64_t Remaining = Text.size() - At;
				// The + 1 allows for a last number that ends the file with no blank. With 3
				// channels and 12 characters left, 13 / 6 gives 2 frames. The test for zero
				// channels avoids a division by zero.
				const std::uint64_t Fit = OutClip.ChannelCount == 0 ? 0 : (Remaining + 1) / (2 * OutClip.ChannelCount);
				if (Claimed > Fit)
				{
					return Fail(Count.Line, "it claims " + std::to_string(Claimed) + " frames of " + std::to_string(OutClip.ChannelCount) + " numbers, but the rest of the file has room for at most " + std::to_string(Fit), OutReason);
				}
				OutClip.FrameCount = static_cast<std::size_t>(Claimed);
				OutClip.FrameSeconds = FrameSeconds;
				return true;
			}

			// One frame a line, each with exactly one number a channel; blank lines are passed over.
			bool ReadFrames(FBvhClip& OutClip, std::string& OutReason)
			{
				const std::size_t Channels = OutClip.ChannelCount;
				// The fit check bounds this product to about half the characters left, so it
				// cannot overflow, and at 8 bytes a double it takes about four times their size.
				OutClip.Values.reserve(OutClip.FrameCount * Channels);
				std::size_t FramesRead = 0;
				while (FramesRead < OutClip.FrameCount)
				{
					if (At >= Text.size())
					{
						return Fail(Line, "the file ends after " + std::to_string(FramesRead) + " of the " + std::to_string(OutClip.FrameCount) + " frames it claims (it is cut short)", OutReason);
					}
					// Past the newline that ends the line before.
					if (Text[At] == '\n')
					{
						++At;
						++Line;
					}
					std::size_t LineEnd = Text.find('\n', At);
					// A last line without a newline ends at the end of the text.
					LineEnd = LineEnd == std::string_view::npos ? Text.size() : LineEnd;
					std::size_t Numbers = 0;
					while (true)
					{
						while (At < LineEnd && IsBlank(Text[At]))
						{
							++At;
						}
						if (At >= LineEnd)
						{
							break;
						}
						const std::size_t Start = At;
						while (At < LineEnd && !IsBlank(Text[At]))
						{
							++At;
						}
						const std::string_view Word = Text.substr(Start, At - Start);
						double Value = 0.0;
						if (!ParseNumber(Word, Value))
						{
							return Fail(Line, "frame " + std::to_string(FramesRead + 1) + " holds " + Quoted(Word) + " where a number belongs", OutReason);
						}
						if (!std::isfinite(Value))
						{
							return Fail(Line, "frame " + std::to_string(FramesRead + 1) + " holds " + Quoted(Word) + ", which is not a finite number", OutReason);
						}
						// Counted before the value is stored, so an overlong line is refused at
						// its first extra number and Values does not outgrow what was reserved.
						if (++Numbers > Channels)
						{
							return Fail(Line, "frame " + std::to_string(FramesRead + 1) + " holds more than the " + std::to_string(Channels) + " numbers its joints' channels take", OutReason);
						}
						OutClip.Values.push_back(Value);
					}
					if (Numbers == 0)
					{
						// The cursor is at the line's end here, so the next pass steps over its
						// newline or finds the end of the text; blank lines cannot stall the loop.
						continue;
					}
					// A frame may not run on to the next line, so a short line is an error even if
					// the missing numbers follow.
					if (Numbers < Channels)
					{
						return Fail(Line, "frame " + std::to_string(FramesRead + 1) + " holds " + std::to_string(Numbers) + " numbers, but its joints' channels take " + std::to_string(Channels), OutReason);
					}
					++FramesRead;
				}
				return true;
			}

			// Not owned: the caller's text has to stay alive and unchanged while the parser reads.
			std::string_view Text;
			std::size_t At = 0;
			// Counted from 1, and kept in step with the cursor by whichever code passes a newline.
			std::size_t Line = 1;
		};
	}

	bool ReadBvhText(std::string_view Text, FBvhClip& OutClip, std::string& OutReason)
	{
		// Parsed into a local clip, so the caller gets a complete clip or an empty one, not the
		// joints read before an error.
		FBvhClip Clip;
		FBvhParser Parser(Text);
		if (!Parser.Read(Clip, OutReason))
		{
			OutClip = FBvhClip{};
			return false;
		}
		OutClip = std::move(Clip);
		return true;
	}

	bool ReadBvhFile(const std::string& Path, FBvhClip& OutClip, std::string& OutReason)
	{
		// Cleared first, so the early returns below also leave an empty clip and not an earlier
		// file's.
		OutClip = FBvhClip{};
		// The overloads taking an error code report failures through it and do not throw
		// filesystem_error.
		std::error_code Error;
		if (!std::filesystem::exists(Path, Error))
		{
			OutReason = "there is no such file";
			return false;
		}
		// Asked before the regular-file test, which a folder would fail too, so that it gets the
		// clearer message.
		if (std::filesystem::is_directory(Path, Error))
		{
			OutReason = "it is a folder, not a file";
			return false;
		}
		if (!std::filesystem::is_regular_file(Path, Error))
		{
			OutReason = "it is not a regular file";
			return false;
		}
		// Binary, because newline translation on Windows would make the count read differ from the
		// file's size.
		std::ifstream Stream(Path, std::ios::binary);
		const std::uintmax_t Size = std::filesystem::file_size(Path, Error);
		if (!Stream || Error)
		{
			OutReason = "it cannot be opened (no permission to read it)";
			return false;
		}
		// Read in one piece, so the file is held once and not again in a growing copy.
		std::string Text(static_cast<std::size_t>(Size), '\0');
		Stream.read(Text.data(), static_cast<std::streamsize>(Text.size()));
		// A file that became shorter after its size was taken gives a smaller gcount. An empty
		// file passes here and is refused by ReadBvhText for lacking HIERARCHY.
		if (Stream.bad() || static_cast<std::uintmax_t>(Stream.gcount()) != Size)
		{
			OutReason = "reading it failed (it changed size while it was read, or the disk failed)";
			return false;
		}
		return ReadBvhText(Text, OutClip, OutReason);
	}

	const char* GetBvhChannelName(EBvhChannel Channel)
	{
		switch (Channel)
		{
		case EBvhChannel::Xposition:
			return "Xposition";
		case EBvhChannel::Yposition:
			return "Yposition";
		case EBvhChannel::Zposition:
			return "Zposition";
		case EBvhChannel::Xrotation:
			return "Xrotation";
		case EBvhChannel::Yrotation:
			return "Yrotation";
		case EBvhChannel::Zrotation:
			return "Zrotation";
		}
		// Reached only by a value cast from outside the enum. The names are string literals, so
		// callers may keep the pointer.
		return "";
	}
}
