// Suggestions for a name that is not found: the names a person who mistyped or half-remembered one
// would want, nearest first, and a cost that follows the names' lengths, not their product.

#include "nearest_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	using namespace HeadlessEditor;

	// The name with Count letters changed, every second one from the start.
	std::string WithTypos(std::string Name, std::size_t Count)
	{
		// Name needs at least 2 * Count - 1 letters, since the last one changed is at 2 * (Count -
		// 1). A 'q' becomes 'z', so that each change is a real one.
		for (std::size_t Index = 0; Index < Count; ++Index)
		{
			Name[Index * 2] = Name[Index * 2] == 'q' ? 'z' : 'q';
		}
		return Name;
	}
}

TEST(NearestNames, SuggestTheNamesAPersonMeant)
{
	const std::vector<std::string> Commands = {"help", "echo", "quit", "exit", "expect", "tabs", "show", "type", "click", "close", "menu", "choose"};
	const std::vector<std::string> Menus = {"LevelEditor.MainMenu.Window", "LevelEditor.LevelEditorToolBar.PlayToolBar", "LevelEditor.MainMenu"};
	struct FRow
	{
		const char* What;
		std::string Wanted;
		std::vector<std::string> Known;
		std::vector<std::string> Expected;
	};
	// The limit is a third of the length, rounded down, but at least one: "tabz" and "ab" both
	// allow one mistake. Menus[1] has 42 letters, so 14 mistakes pass and 15 do not; "kelvxxxo"
	// allows two and is three away. For "e", equally near names keep the order of the list, so
	// "type" and "menu" fall off the end. Repeats are dropped only when spelled the same, case
	// included.
	const std::vector<FRow> Rows = {
		{"one typing mistake", "tabz", Commands, {"tabs"}},
		{"case alone is no mistake", "CLOSE", Commands, {"close"}},
		{"the same name first, then one it is part of, then mistakes", "show", {"shoe", "shows", "Show"}, {"Show", "shows", "shoe"}},
		{"a part of a name", "Window", Menus, {"LevelEditor.MainMenu.Window"}},
		{"a name with more after it", "LevelEditor.MainMenu.Window.Extra", Menus, {"LevelEditor.MainMenu.Window", "LevelEditor.MainMenu"}},
		{"a third of the length in mistakes", WithTypos(Menus[1], 14), Menus, {Menus[1]}},
		{"more than a third", WithTypos(Menus[1], 15), Menus, {}},
		{"at most three, nearest first", "e", Commands, {"help", "echo", "exit"}},
		{"a short word allows one mistake", "ab", {"ac", "xy"}, {"ac"}},
		{"more than a third is another word", "kelvxxxo", {"kelvimo"}, {}},
		{"each name once", "tab", {"tabs", "tabs", "Tabs"}, {"tabs", "Tabs"}},
		{"nothing near", "zzzzzz", Commands, {}},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.What);
		EXPECT_EQ(NearestNames(Row.Wanted, Row.Known), Row.Expected);
	}
	// The answer starts with a space so that it can be appended to a message. With nothing near,
	// the third argument is returned as it stands.
	EXPECT_EQ(DidYouMean("tabz", Commands), " (did you mean \"tabs\"?)");
	EXPECT_EQ(DidYouMean("show", {"shoe", "shows", "Show"}), " (did you mean \"Show\", \"shows\" or \"shoe\"?)");
	EXPECT_EQ(DidYouMean("zzzzzz", Commands, " (try: help)"), " (try: help)");
}

TEST(NearestNames, ALongNameCostsItsLengthNotItsLengthTimesTheOthers)
{
	struct FRow
	{
		const char* What;
		std::string Wanted;
		std::vector<std::string> Known;
		std::vector<std::string> Expected;
	};
	const std::string Long(100000, 'a');
	const std::string LongOther = std::string(50000, 'a') + std::string(50000, 'b');
	// Containing a known name counts however much longer the wanted one is, so "tabs" is found
	// behind a million letters. The last pair differs in 50000 of 100000 letters, well over a
	// third.
	const std::vector<FRow> Rows = {
		{"a megabyte against short names", std::string(1 << 20, 'x'), {"help", "echo", "quit", "tabs"}, {}},
		{"a megabyte containing a short name", std::string(1 << 20, 'x') + "tabs", {"help", "tabs"}, {"tabs"}},
		{"two long names a few mistakes apart", WithTypos(Long, 5), {Long, LongOther}, {Long}},
		{"two long names of the same length, far apart", LongOther, {Long}, {}},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.What);
		// The counter is a running total, so only its growth across the call counts. Counting
		// cells instead of time keeps the result independent of the machine's speed.
		const std::size_t Before = GetNameSearchCells();
		EXPECT_EQ(NearestNames(Row.Wanted, Row.Known), Row.Expected);
		const std::size_t Cells = GetNameSearchCells() - Before;
		std::size_t Compared = Row.Wanted.size();
		for (const std::string& Name : Row.Known)
		{
			Compared += Name.size();
		}
		// A band of a few dozen diagonals along each pair, at most.
		EXPECT_LE(Cells, 64 * Compared);
	}
}
