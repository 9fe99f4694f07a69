// The one reader of an action's options: what it takes, and that every bad option is answered in
// the same words whatever the action, from one syntax written for the test.

#include "session/command_options.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	using namespace HeadlessEditor;

	// Splits at white space alone and knows no quotes, so a test line cannot give a word that is
	// empty or has a space in it.
	std::vector<std::string> Words(const std::string& Line)
	{
		std::istringstream Stream(Line);
		std::vector<std::string> Result;
		for (std::string Word; Stream >> Word;)
		{
			Result.push_back(Word);
		}
		return Result;
	}

	const FCommandSyntax& ClipSyntax()
	{
		static const FCommandSyntax Syntax = [] {
			FCommandSyntax Made;
			Made.Command = "clip send";
			Made.Subject = "<clip.bvh>";
			Made.SubjectNoun = "a clip";
			// The answer to an unknown option lists the options in this order, so moving one
			// changes an expected text below. The second argument of Required is the reason that
			// ends the answer when the option is missing. The lower end of --fps is not itself
			// accepted: 0 is refused.
			Made.Options = {Required(WholeNumberOption("--to", "<port>", "a port", 1, 65535, "a port, a whole number from 1 to 65535"), "where it goes"),
				NumberOption("--fps", "N", 0.0, 240.0, "a rate from 0 to 240 frames a second"), FlagOption("--loop"), TextOption("--out", "<file>")};
			return Made;
		}();
		return Syntax;
	}
}

TEST(CommandOptions, ReadsTheSubjectAndOptionsInAnyOrder)
{
	FCommandArguments Arguments;
	std::string Error;
	ASSERT_TRUE(ReadCommandArguments(ClipSyntax(), Words("--loop --fps 2.5e1 jump.bvh --to 7690 --out --odd-name --to 9000"), Arguments, Error)) << Error;
	EXPECT_EQ(Arguments.GetSubject(), "jump.bvh");
	// Given twice, the last one counts; a value that looks like an option is still the value.
	EXPECT_EQ(Arguments.GetWholeNumber("--to", 0), 9000);
	EXPECT_DOUBLE_EQ(Arguments.GetNumber("--fps", 0.0), 25.0);
	EXPECT_TRUE(Arguments.Has("--loop"));
	EXPECT_EQ(Arguments.GetText("--out"), "--odd-name");

	// The same Arguments object is read into again, so the reader has to drop what the first line
	// left; otherwise --loop would still be set and --fps would be 25 instead of the fallback 30.
	ASSERT_TRUE(ReadCommandArguments(ClipSyntax(), Words("jump.bvh --to 1"), Arguments, Error)) << Error;
	EXPECT_FALSE(Arguments.Has("--loop"));
	EXPECT_DOUBLE_EQ(Arguments.GetNumber("--fps", 30.0), 30.0);
	EXPECT_EQ(Arguments.GetText("--out", "take.glb"), "take.glb");
}

TEST(CommandOptions, EveryBadOptionIsAnsweredInTheSameWords)
{
	struct FRow
	{
		const char* Line;
		const char* Error;
	};
	// A word after an option is taken as its value even when it starts with a dash, so -5 is
	// answered as a bad port, not as an unknown option. 99999999999 does not fit an int and must
	// get the same answer as 70000. The last row also lacks the required --to, yet the bad rate is
	// answered: missing options come after faults in the words given.
	const FRow Rows[] = {
		{"jump.bvh --to 7690 --speed 2", "unknown option \"--speed\" (clip send takes --to <port>, --fps N, --loop and --out <file>)"},
		{"jump.bvh --to", "--to needs a port"},
		{"jump.bvh --to 7690 --out", "--out needs a file name"},
		{"jump.bvh --to 70000", "--to takes a port, a whole number from 1 to 65535, not \"70000\""},
		{"jump.bvh --to 0", "--to takes a port, a whole number from 1 to 65535, not \"0\""},
		{"jump.bvh --to -5", "--to takes a port, a whole number from 1 to 65535, not \"-5\""},
		{"jump.bvh --to 99999999999", "--to takes a port, a whole number from 1 to 65535, not \"99999999999\""},
		{"jump.bvh --to 7690 --fps 0", "--fps takes a rate from 0 to 240 frames a second, not \"0\""},
		{"jump.bvh --to 7690 --fps 240.5", "--fps takes a rate from 0 to 240 frames a second, not \"240.5\""},
		{"jump.bvh --to 7690 --fps nan", "--fps takes a rate from 0 to 240 frames a second, not \"nan\""},
		{"jump.bvh --to 7690 --fps 30fps", "--fps takes a rate from 0 to 240 frames a second, not \"30fps\""},
		{"a.bvh b.bvh --to 7690", "clip send takes one <clip.bvh>, but both a.bvh and b.bvh were given"},
		{"--to 7690", "clip send needs a clip"},
		{"jump.bvh --loop", "clip send needs --to <port>: where it goes"},
		// The first thing wrong in the order of the words is the one answered.
		{"jump.bvh --fps fast --speed 2", "--fps takes a rate from 0 to 240 frames a second, not \"fast\""},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Line);
		FCommandArguments Arguments;
		std::string Error;
		EXPECT_FALSE(ReadCommandArguments(ClipSyntax(), Words(Row.Line), Arguments, Error));
		EXPECT_EQ(Error, Row.Error);
	}
	// Since --out is not required it has no reason to give, and the sentence ends without the
	// colon and explanation that --to gets.
	EXPECT_EQ(NeedsOption(ClipSyntax(), "--out"), "clip send needs --out <file>");
}

TEST(CommandOptions, NumbersAreWrittenWholeAndFinite)
{
	struct FRow
	{
		const char* Text;
		bool bNumber;
		bool bWhole;
	};
	// Whole means written in digits alone and within the range asked for: 1e3 is a number but not
	// whole, and -3 is below the range's 0. 2147483648 is one more than the largest 32-bit int, so
	// it reads only as a number. 1e999 is too large for a double and is refused rather than read
	// as infinity.
	const FRow Rows[] = {
		{"30", true, true},
		{"007", true, true},
		{"2.5", true, false},
		{"1e3", true, false},
		{"-3", true, false},
		{"", false, false},
		{" 3", false, false},
		{"3 ", false, false},
		{"+3", false, false},
		{"3x", false, false},
		{"nan", false, false},
		{"inf", false, false},
		{"1e999", false, false},
		{"2147483648", true, false},
		{"99999999999", true, false},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(std::string("\"") + Row.Text + "\"");
		double Number = -1.0;
		EXPECT_EQ(ReadNumber(Row.Text, Number), Row.bNumber);
		// -1 lies outside the range asked for, so no successful read can give it; finding it
		// afterwards shows that a refused text left the output alone.
		int Whole = -1;
		EXPECT_EQ(ReadWholeNumber(Row.Text, 0, std::numeric_limits<int>::max(), Whole), Row.bWhole);
		if (!Row.bWhole)
		{
			EXPECT_EQ(Whole, -1);
		}
	}
}
