// What a long or odd line costs a session: answered as a short one is, with work in proportion to
// its length.

#include "nearest_names.h"
#include "session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	using namespace HeadlessEditor;

	struct FAnswer
	{
		std::string Out;
		std::string Err;
		// The rise of GetNameSearchCells() over the lines run, not its total, since the counter
		// does not belong to one session.
		std::size_t NameSearchCells = 0;
	};

	// Runs the lines in order in one new session, so a later line can refer to an earlier one, as
	// expect does to the output of the echo before it.
	FAnswer RunLines(const std::vector<std::string>& Lines)
	{
		std::ostringstream Out;
		std::ostringstream Err;
		FSession Session(Out, Err);
		// Read after the session is built, so cells its construction might add are not charged to
		// the lines.
		const std::size_t Before = GetNameSearchCells();
		for (const std::string& Line : Lines)
		{
			Session.RunLine(Line);
		}
		return {Out.str(), Err.str(), GetNameSearchCells() - Before};
	}

	// The start and the end of a long text, so a failure does not print a megabyte.
	std::string Ends(const std::string& Text)
	{
		return Text.size() <= 200 ? Text : Text.substr(0, 100) + " ... " + Text.substr(Text.size() - 100);
	}
}

TEST(SessionInput, AMegabyteOfUnknownCommandIsAnsweredWithWorkInProportion)
{
	const std::string Megabyte(1 << 20, 'x');
	struct FRow
	{
		const char* What;
		std::string Line;
		std::string Problem;
	};
	// Each problem quotes the megabyte in full, so a shortened message fails. In the second row
	// the word ends in a real command, and the hint must still be found.
	const std::vector<FRow> Rows = {
		{"nothing near it", Megabyte, "unknown command \"" + Megabyte + "\" (try: help)"},
		{"a command inside it", Megabyte + "quit", "unknown command \"" + Megabyte + "quit\" (did you mean \"quit\"?)"},
		{"as a help topic", "help " + Megabyte, "no command \"" + Megabyte + "\" (try: help)"},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.What);
		const FAnswer Answer = RunLines({Row.Line});
		EXPECT_EQ(Answer.Err, "<session>:0: error: " + Row.Problem + "\n") << Ends(Answer.Err);
		// For the first row the limit is 1,048,576 cells. A table with one cell for each pair of
		// characters would pass it against a single four-letter name: 4 x 1,048,576 is 4,194,304.
		EXPECT_LT(Answer.NameSearchCells, Row.Line.size());
	}
}

TEST(SessionInput, ExpectFindsTextInTimeProportionalToTheOutputAndTheText)
{
	struct FRow
	{
		const char* What;
		std::string Text;
		std::string Wanted;
		bool bFound;
	};
	const std::string Megabyte(1 << 20, 'a');
	std::string Alternating;
	while (Alternating.size() < (1 << 20))
	{
		Alternating += "ab";
	}
	// In "abababc" the search for "ababc" matches four characters from index 0, fails on the
	// fifth, and must still find the match that starts at index 2, inside the part already
	// matched.
	const std::vector<FRow> Rows = {
		{"at the start", "Sent 10 frames", "Sent", true},
		{"at the end", "Sent 10 frames", "frames", true},
		{"after a false start", "aab", "ab", true},
		{"after a false start that overlaps it", "abababc", "ababc", true},
		{"not there", "Sent 10 frames", "Sent 11", false},
		{"longer than the text", "Sent", "Sent 10", false},
		{"nothing is in everything", "Sent", "", true},
		{"a megabyte that almost holds half a megabyte all along", Megabyte, Megabyte.substr(0, 1 << 19) + "b", false},
		{"the same with the mismatch first", Megabyte, "b" + Megabyte.substr(0, 1 << 19), false},
		{"a repeating megabyte that almost holds a repeating half", Alternating, Alternating.substr(0, 1 << 19) + "aa", false},
		{"the same, found at the end", Megabyte + "b", Megabyte.substr(0, 1 << 19) + "b", true},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.What);
		std::size_t Comparisons = 0;
		EXPECT_EQ(ContainsText(Row.Text, Row.Wanted, &Comparisons), Row.bFound);
		// With a text of 1,048,576 and a wanted text of 524,289 the limit is 3,145,730
		// comparisons. Starting over at each position would take 524,288 starts of up to 524,289
		// comparisons each.
		EXPECT_LE(Comparisons, 2 * (Row.Text.size() + Row.Wanted.size()));
	}

	// The same through a session: the previous action's output and the expect line.
	const FAnswer Answer = RunLines({"echo " + Megabyte, "expect " + Megabyte.substr(0, 1 << 19) + "b", "echo " + Megabyte + "b", "expect " + Megabyte.substr(0, 1 << 19) + "b"});
	// Comparing the whole error text also checks the second expect: its echo ends in b, so it must
	// add no second error.
	EXPECT_EQ(Answer.Err, "<session>:0: error: expected \"" + Megabyte.substr(0, 1 << 19) + "b\" in the output of the previous action\n") << Ends(Answer.Err);
}

TEST(SessionInput, APathOfManyMarkersIsExpandedInOnePass)
{
	std::ostringstream Out;
	std::ostringstream Err;
	FSession Session(Out, Err);
	const std::string Scratch = Session.ResolvePath("${TMP}");
	ASSERT_TRUE(std::filesystem::is_directory(Scratch)) << Scratch;
	// Inside the scratch folder, which goes with the session.
	const std::string Output = Scratch + "/output";
	// Set before any path with ${OUT} is resolved, because the expected texts below use this
	// folder.
	Session.SetOutputDirectory(Output);

	struct FRow
	{
		const char* What;
		std::string Path;
		std::string Expected;
	};
	std::string Many;
	std::string ManyExpanded;
	for (int Index = 0; Index < 100000; ++Index)
	{
		Many += Index % 2 == 0 ? "${TMP}-" : "${OUT}-";
		ManyExpanded += Index % 2 == 0 ? Scratch + "-" : Output + "-";
	}
	// The third row has a name that is no marker and a marker without its closing brace; both must
	// come back unchanged.
	const std::vector<FRow> Rows = {
		{"the scratch folder", "${TMP}/take.glb", Scratch + "/take.glb"},
		{"the output folder", "${OUT}/take.glb", Output + "/take.glb"},
		{"a marker not quite", "/a/${TM}/${OUT", "/a/${TM}/${OUT"},
		{"a hundred thousand of them", Many, ManyExpanded},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.What);
		EXPECT_EQ(Session.ResolvePath(Row.Path), Row.Expected) << Ends(Row.Path);
	}
	// The test itself never creates this folder, so the session has to have made it by now.
	EXPECT_TRUE(std::filesystem::is_directory(Output));
}
