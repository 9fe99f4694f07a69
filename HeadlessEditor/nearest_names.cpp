#include "nearest_names.h"

#include <algorithm>
#include <cctype>

namespace HeadlessEditor
{
	namespace
	{
		std::string Lower(const std::string& Text)
		{
			std::string Result = Text;
			std::transform(Result.begin(), Result.end(), Result.begin(), [](unsigned char C) {
				return static_cast<char>(std::tolower(C));
			});
			return Result;
		}

		std::size_t EditDistance(const std::string& A, const std::string& B)
		{
			std::vector<std::size_t> Row(B.size() + 1);
			for (std::size_t Column = 0; Column <= B.size(); ++Column)
			{
				Row[Column] = Column;
			}
			for (std::size_t Line = 1; Line <= A.size(); ++Line)
			{
				std::size_t Diagonal = Row[0];
				Row[0] = Line;
				for (std::size_t Column = 1; Column <= B.size(); ++Column)
				{
					const std::size_t Above = Row[Column];
					Row[Column] = std::min({Row[Column] + 1, Row[Column - 1] + 1, Diagonal + (A[Line - 1] == B[Column - 1] ? 0 : 1)});
					Diagonal = Above;
				}
			}
			return Row[B.size()];
		}
	}

	bool SameName(const std::string& A, const std::string& B)
	{
		return A.size() == B.size() && Lower(A) == Lower(B);
	}

	std::vector<std::string> NearestNames(const std::string& Wanted, const std::vector<std::string>& Known, std::size_t Count)
	{
		const std::string Target = Lower(Wanted);
		// Within a third of the name's length in typing mistakes, and at least one.
		const std::size_t Tolerance = std::max<std::size_t>(1, Target.size() / 3);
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
				const std::size_t Distance = EditDistance(Target, Candidate);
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
