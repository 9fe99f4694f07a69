// The one reader of an action's options. An action that takes options declares them, with the word
// it takes first (a file, most often), and every bad option is answered in the same words whatever
// the action: an unknown option names the ones there are, a missing or bad value says what the
// option takes.

#pragma once

#include <map>
#include <string>
#include <vector>

namespace HeadlessEditor
{
	// One option of an action: a flag ("--loop") or a name and the value after it ("--fps 30").
	struct FCommandOption
	{
		enum class EValue
		{
			None,
			Text,
			WholeNumber,
			Number,
		};

		std::string Name;
		EValue Value = EValue::None;
		// What stands for the value in answers and help ("N", "<file>").
		std::string Placeholder;
		// What "--fps needs ..." says is missing ("a number", "a file name").
		std::string Noun;
		// What "--fps takes ..., not "fast"" says a number must be ("a rate from 0 to 240 frames a second").
		std::string Takes;
		// A whole number from Lowest to Highest; a number above Lowest and up to Highest.
		double Lowest = 0.0;
		double Highest = 0.0;
		// An action that cannot run without the option says so, with why when that is not plain.
		bool bRequired = false;
		std::string WhyRequired;
	};

	// "--loop": given or not.
	FCommandOption FlagOption(const std::string& Name);
	// "--png <file>": any text, most often a file name the action resolves itself.
	FCommandOption TextOption(const std::string& Name, const std::string& Placeholder, const std::string& Noun = "a file name");
	// "--to <port>": a whole number from Lowest to Highest.
	FCommandOption WholeNumberOption(const std::string& Name, const std::string& Placeholder, const std::string& Noun, int Lowest, int Highest, const std::string& Takes);
	// "--fps N": a finite number above Above and up to UpTo.
	FCommandOption NumberOption(const std::string& Name, const std::string& Placeholder, double Above, double UpTo, const std::string& Takes);
	// The same option, which the action cannot run without.
	FCommandOption Required(FCommandOption Option, const std::string& Why = std::string());

	// What an action takes: the one word that is not an option ("<motion.bvh>", "a motion file (a
	// BVH)"; none when Subject is empty) and its options. A word that starts with -- is an option; the
	// word after an option that takes a value is its value, whatever it looks like.
	struct FCommandSyntax
	{
		// "stream play": how answers name the action.
		std::string Command;
		std::string Subject;
		std::string SubjectNoun;
		std::vector<FCommandOption> Options;
	};

	// An action's words read against its syntax; every value is one its option takes.
	class FCommandArguments
	{
	public:
		const std::string& GetSubject() const
		{
			return Subject;
		}
		bool Has(const std::string& Option) const;
		// The value as written, or Default when the option was not given.
		std::string GetText(const std::string& Option, const std::string& Default = std::string()) const;
		double GetNumber(const std::string& Option, double Default) const;
		int GetWholeNumber(const std::string& Option, int Default) const;

	private:
		friend bool ReadCommandArguments(const FCommandSyntax& Syntax, const std::vector<std::string>& Words, FCommandArguments& OutArguments, std::string& OutError);

		std::string Subject;
		// An option given twice keeps the value given last.
		std::map<std::string, std::string> Values;
	};

	// Reads an action's words. False with OutError one sentence, the first thing wrong in the order of
	// the words, then a missing subject, then a missing required option.
	bool ReadCommandArguments(const FCommandSyntax& Syntax, const std::vector<std::string>& Words, FCommandArguments& OutArguments, std::string& OutError);

	// "record needs --out <take.glb>", with ": <why>" when given: for the rules an action checks itself.
	std::string NeedsOption(const FCommandSyntax& Syntax, const std::string& Option, const std::string& Why = std::string());

	// A finite number written whole ("30", "2.5", "1e3"; not " 3", "+3", "3x", "nan").
	bool ReadNumber(const std::string& Text, double& OutValue);
	// A whole number of decimal digits from Lowest to Highest (not "-3", "07x", or one too long to hold).
	bool ReadWholeNumber(const std::string& Text, int Lowest, int Highest, int& OutValue);
}
