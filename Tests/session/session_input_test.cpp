// What a long or odd line costs a session: answered as a short one is, with work in proportion to
// its length.

#include "nearest_names.h"
#include "session.h"

#include <gtest/gtest.h>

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
		std::size_t NameSearchCells = 0;
	};

	FAnswer RunLines(const std::vector<std::string>& Lines)
	{
		std::ostringstream Out;
		std::ostringstream Err;
		FSession Session(Out, Err);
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
		EXPECT_LT(Answer.NameSearchCells, Row.Line.size());
	}
}
