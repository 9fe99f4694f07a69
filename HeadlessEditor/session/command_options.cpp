/*
 * Reads an action's words against the options it declares and words the answers to bad ones. The
 * option builders fill in descriptions, which an action gathers in an FCommandSyntax.
 * ReadCommandArguments sorts the words into a subject and option values, checking each value with
 * TakesValue before storing its text. The getters of FCommandArguments turn that text into numbers
 * again when asked. NeedsOption serves both the reader and actions with rules of their own.
 */
#include "session/command_options.h"

#include <charconv>
#include <cmath>

namespace HeadlessEditor
{
	namespace
	{
		bool IsOptionWord(const std::string& Word)
		{
			// A bare "--" is too short to be an option, and "-3" has only one dash; both count as
			// plain words.
			return Word.size() > 2 && Word.compare(0, 2, "--") == 0;
		}

		std::string Usage(const FCommandOption& Option)
		{
			return Option.Placeholder.empty() ? Option.Name : Option.Name + " " + Option.Placeholder;
		}

		// "--png <file> and --gltf <file>", "--to <port>, --loop and --map F".
		std::string ListOptions(const std::vector<FCommandOption>& Options)
		{
			std::string List;
			for (std::size_t Index = 0; Index < Options.size(); ++Index)
			{
				if (Index > 0)
				{
					List += Index + 1 == Options.size() ? " and " : ", ";
				}
				List += Usage(Options[Index]);
			}
			return List;
		}

		const FCommandOption* FindOption(const FCommandSyntax& Syntax, const std::string& Name)
		{
			for (const FCommandOption& Option : Syntax.Options)
			{
				if (Option.Name == Name)
				{
					return &Option;
				}
			}
			return nullptr;
		}

		bool TakesValue(const FCommandOption& Option, const std::string& Value)
		{
			double Number = 0.0;
			int Whole = 0;
			switch (Option.Value)
			{
			case FCommandOption::EValue::None:
			case FCommandOption::EValue::Text:
				return true;
			case FCommandOption::EValue::WholeNumber:
				// The bounds are stored as doubles, which hold every int exactly, so casting back
				// loses nothing when they came from WholeNumberOption.
				return ReadWholeNumber(Value, static_cast<int>(Option.Lowest), static_cast<int>(Option.Highest), Whole);
			case FCommandOption::EValue::Number:
				// The lower bound is excluded and the upper included: with 0 and 240, "0" is
				// refused and "240" accepted.
				return ReadNumber(Value, Number) && Number > Option.Lowest && Number <= Option.Highest;
			}
			return false;
		}
	}

	FCommandOption FlagOption(const std::string& Name)
	{
		FCommandOption Option;
		Option.Name = Name;
		return Option;
	}

	FCommandOption TextOption(const std::string& Name, const std::string& Placeholder, const std::string& Noun)
	{
		FCommandOption Option;
		Option.Name = Name;
		Option.Value = FCommandOption::EValue::Text;
		Option.Placeholder = Placeholder;
		Option.Noun = Noun;
		return Option;
	}

	FCommandOption WholeNumberOption(const std::string& Name, const std::string& Placeholder, const std::string& Noun, int Lowest, int Highest, const std::string& Takes)
	{
		FCommandOption Option = TextOption(Name, Placeholder, Noun);
		Option.Value = FCommandOption::EValue::WholeNumber;
		Option.Lowest = Lowest;
		Option.Highest = Highest;
		Option.Takes = Takes;
		return Option;
	}

	FCommandOption NumberOption(const std::string& Name, const std::string& Placeholder, double Above, double UpTo, const std::string& Takes)
	{
		// The noun is fixed, so a missing value is answered with "needs a number"; Takes words the
		// answer to a bad one.
		FCommandOption Option = TextOption(Name, Placeholder, "a number");
		Option.Value = FCommandOption::EValue::Number;
		Option.Lowest = Above;
		Option.Highest = UpTo;
		Option.Takes = Takes;
		return Option;
	}

	FCommandOption Required(FCommandOption Option, const std::string& Why)
	{
		Option.bRequired = true;
		Option.WhyRequired = Why;
		return Option;
	}

	bool FCommandArguments::Has(const std::string& Option) const
	{
		return Values.count(Option) > 0;
	}

	std::string FCommandArguments::GetText(const std::string& Option, const std::string& Default) const
	{
		const auto Found = Values.find(Option);
		return Found == Values.end() ? Default : Found->second;
	}

	double FCommandArguments::GetNumber(const std::string& Option, double Default) const
	{
		double Number = Default;
		// The stored text is parsed again on each call. An option whose text is not a number gives
		// Default, the same as one not given.
		return Has(Option) && ReadNumber(GetText(Option), Number) ? Number : Default;
	}

	int FCommandArguments::GetWholeNumber(const std::string& Option, int Default) const
	{
		int Number = Default;
		return Has(Option) && ReadWholeNumber(GetText(Option), 0, 2147483647, Number) ? Number : Default;
	}

	bool ReadCommandArguments(const FCommandSyntax& Syntax, const std::vector<std::string>& Words, FCommandArguments& OutArguments, std::string& OutError)
	{
		// Filled locally and copied out at the end, so OutArguments is untouched when reading
		// fails.
		FCommandArguments Arguments;
		for (std::size_t Index = 0; Index < Words.size(); ++Index)
		{
			const std::string& Word = Words[Index];
			// When the syntax has no subject, a plain word goes on to the option lookup and is
			// answered as an unknown option.
			if (!IsOptionWord(Word) && !Syntax.Subject.empty())
			{
				if (!Arguments.Subject.empty())
				{
					OutError = Syntax.Command + " takes one " + Syntax.Subject + ", but both " + Arguments.Subject + " and " + Word + " were given";
					return false;
				}
				Arguments.Subject = Word;
				continue;
			}
			const FCommandOption* Option = IsOptionWord(Word) ? FindOption(Syntax, Word) : nullptr;
			if (Option == nullptr)
			{
				OutError = "unknown option \"" + Word + "\" (" + Syntax.Command + " takes " + ListOptions(Syntax.Options) + ")";
				return false;
			}
			if (Option->Value == FCommandOption::EValue::None)
			{
				// A flag is stored with an empty text, so Has finds it by its key.
				Arguments.Values[Word] = std::string();
				continue;
			}
			if (Index + 1 >= Words.size())
			{
				OutError = Word + " needs " + Option->Noun;
				return false;
			}
			// Moving Index on uses up the value, so the loop does not read it as an option: in
			// "--out --loop" the file name is "--loop".
			const std::string& Value = Words[++Index];
			if (!TakesValue(*Option, Value))
			{
				OutError = Word + " takes " + Option->Takes + ", not \"" + Value + "\"";
				return false;
			}
			Arguments.Values[Word] = Value;
		}
		// An empty quoted word leaves the subject empty and so counts as none given.
		if (Arguments.Subject.empty() && !Syntax.Subject.empty())
		{
			OutError = Syntax.Command + " needs " + Syntax.SubjectNoun;
			return false;
		}
		// Checked after all words are read, since a required option may come last. With several
		// missing, the first in declared order is named.
		for (const FCommandOption& Option : Syntax.Options)
		{
			if (Option.bRequired && !Arguments.Has(Option.Name))
			{
				OutError = NeedsOption(Syntax, Option.Name, Option.WhyRequired);
				return false;
			}
		}
		OutArguments = Arguments;
		return true;
	}

	std::string NeedsOption(const FCommandSyntax& Syntax, const std::string& Option, const std::string& Why)
	{
		const FCommandOption* Found = FindOption(Syntax, Option);
		// An option the syntax does not declare is named as passed in, without a placeholder.
		return Syntax.Command + " needs " + (Found != nullptr ? Usage(*Found) : Option) + (Why.empty() ? "" : ": " + Why);
	}

	bool ReadNumber(const std::string& Text, double& OutValue)
	{
		const char* const End = Text.data() + Text.size();
		double Value = 0.0;
		const std::from_chars_result Result = std::from_chars(Text.data(), End, Value);
		// from_chars stops at the first character it cannot use, so "3x" ends before End and is
		// refused. It also accepts "inf" and "nan", which isfinite then turns away.
		if (Text.empty() || Result.ec != std::errc() || Result.ptr != End || !std::isfinite(Value))
		{
			return false;
		}
		OutValue = Value;
		return true;
	}

	bool ReadWholeNumber(const std::string& Text, int Lowest, int Highest, int& OutValue)
	{
		// Ten digits hold every int; more would overflow before the range is checked.
		if (Text.empty() || Text.size() > 10 || Text.find_first_not_of("0123456789") != std::string::npos)
		{
			return false;
		}
		// At most ten digits always fit a long long, so stoll cannot throw here. "2147483648"
		// passes the length check and is refused by the range; "007" reads as 7.
		const long long Value = std::stoll(Text);
		if (Value < Lowest || Value > Highest)
		{
			return false;
		}
		OutValue = static_cast<int>(Value);
		return true;
	}
}
