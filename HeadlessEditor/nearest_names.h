// What to suggest when a name is not found: the known names nearest to it, as a user who mistyped
// or half-remembered one would want them.

#pragma once

#include <string>
#include <vector>

namespace HeadlessEditor
{
	// True when the two names are the same without regard to ASCII case (as the engine's names are).
	bool SameName(const std::string& A, const std::string& B);

	// Up to Count of Known nearest to Wanted, nearest first: those that differ only in case, contain
	// it or are contained in it, then those within a few typing mistakes of it. Empty when none is
	// near enough to be a likely meaning.
	std::vector<std::string> NearestNames(const std::string& Wanted, const std::vector<std::string>& Known, std::size_t Count = 3);

	// " (did you mean \"A\" or \"B\"?)", or Otherwise (" (see: tabs)") when nothing is near.
	std::string DidYouMean(const std::string& Wanted, const std::vector<std::string>& Known, const std::string& Otherwise = std::string());

	// The edit-distance cells every search of this process has filled so far: what weighing a name
	// by typing mistakes has cost, which must stay in proportion to the name however long it is.
	std::size_t GetNameSearchCells();
}
