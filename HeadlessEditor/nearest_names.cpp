#include "nearest_names.h"

#include <algorithm>
#include <atomic>
#include <cctype>

namespace HeadlessEditor
{
	namespace
	{
		constexpr std::size_t MaxMistakes = 16;

		std::atomic<std::size_t> NameSearchCells{0};

		std::string Lower(const std::string& Text)
		{
			std::string Result = Text;
			std::transform(Result.begin(), Result.end(), Result.begin(), [](unsigned char C) {
				return static_cast<char>(std::tolower(C));
			});
			return Result;
		}

		// The edit distance of A and B when it is at most Limit, else Limit + 1. A distance within Limit
		// keeps to the diagonals at most Limit apart, so only that band of the table is filled: two names
		// cost the shorter one's length times the band, never one length times the other, and names
		// whose lengths differ by more than Limit cost nothing.
		std::size_t EditDistanceWithin(const std::string& A, const std::string& B, const std::size_t Limit)
		{
			const std::size_t Beyond = Limit + 1;
			if ((A.size() > B.size() ? A.size() - B.size() : B.size() - A.size()) > Limit)
			{
				return Beyond;
			}
			// Rows over B; a cell outside the band stands for any distance beyond the limit.
			std::vector<std::size_t> Previous(B.size() + 1, Beyond);
			std::vector<std::size_t> Current(B.size() + 1, Beyond);
			for (std::size_t Column = 0; Column <= std::min(B.size(), Limit); ++Column)
			{
				Previous[Column] = Column;
			}
			std::size_t Cells = 0;
			for (std::size_t Line = 1; Line <= A.size(); ++Line)
			{
				const std::size_t First = Line > Limit ? Line - Limit : 0;
				const std::size_t Last = std::min(B.size(), Line + Limit);
				if (First > 0)
				{
					Current[First - 1] = Beyond;
				}
				std::size_t Best = Beyond;
				for (std::size_t Column = First; Column <= Last; ++Column)
				{
					const std::size_t Distance = Column == 0 ? Line : std::min({Previous[Column] + 1, Current[Column - 1] + 1, Previous[Column - 1] + (A[Line - 1] == B[Column - 1] ? 0 : 1)});
					Current[Column] = std::min(Distance, Beyond);
					Best = std::min(Best, Current[Column]);
				}
				Cells += Last - First + 1;
				std::swap(Previous, Current);
				// Every way to the end passes through this row, and no step makes a distance smaller.
				if (Best > Limit)
				{
					NameSearchCells += Cells;
					return Beyond;
				}
			}
			NameSearchCells += Cells;
			return Previous[B.size()];
		}
	}

	bool SameName(const std::string& A, const std::string& B)
	{
		return A.size() == B.size() && Lower(A) == Lower(B);
	}

	std::vector<std::string> NearestNames(const std::string& Wanted, const std::vector<std::string>& Known, std::size_t Count)
	{
		const std::string Target = Lower(Wanted);
		// Within a third of the name's length in typing mistakes, at least one and at most MaxMistakes:
		// nobody makes more in one name, and the bound keeps a long name's cost in proportion to it.
		const std::size_t Tolerance = std::clamp<std::size_t>(Target.size() / 3, 1, MaxMistakes);
		std::vector<std::pair<std::size_t, std::string>> Scored;
		for (const std::string& Name : Known)
		{
			const std::string Candidate = Lower(Name);
			std::size_t Score = 0;
			if (Candidate == Target)
			{
				Score = 0;
			}
			else if (!Target.empty() && (Candidate.find(Target) != std::string::npos || (Candidate.size() > 1 && Target.find(Candidate) != std::string::npos)))
			{
				Score = 1;
			}
			else
			{
				const std::size_t Distance = EditDistanceWithin(Target, Candidate, Tolerance);
				if (Distance > Tolerance)
				{
					continue;
				}
				Score = 1 + Distance;
			}
			if (std::none_of(Scored.begin(), Scored.end(), [&](const auto& Entry) {
					return Entry.second == Name;
				}))
			{
				Scored.emplace_back(Score, Name);
			}
		}
		std::stable_sort(Scored.begin(), Scored.end(), [](const auto& A, const auto& B) {
			return A.first < B.first;
		});
		std::vector<std::string> Result;
		for (std::size_t Index = 0; Index < Scored.size() && Index < Count; ++Index)
		{
			Result.push_back(Scored[Index].second);
		}
		return Result;
	}

	std::size_t GetNameSearchCells()
	{
		return NameSearchCells;
	}

	std::string DidYouMean(const std::string& Wanted, const std::vector<std::string>& Known, const std::string& Otherwise)
	{
		const std::vector<std::string> Nearest = NearestNames(Wanted, Known);
		if (Nearest.empty())
		{
			return Otherwise;
		}
		std::string Text = " (did you mean ";
		for (std::size_t Index = 0; Index < Nearest.size(); ++Index)
		{
			Text += (Index == 0 ? "" : Index + 1 == Nearest.size() ? " or "
																   : ", ") +
				("\"" + Nearest[Index] + "\"");
		}
		return Text + "?)";
	}
}
