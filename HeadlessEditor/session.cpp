/*
 * Runs user actions given as lines of text, reporting errors and going on to the next line.
 * RunStream trims, counts and echoes lines and passes them to RunLine, which splits them into
 * words, finds the command, checks the argument count and calls its Run. Print sends text to Out
 * and also gathers it in CurrentOutput, which becomes PreviousOutput once an action other than
 * expect has run. That is the text expect searches with ContainsText; problems go through Error to
 * the other stream and are not gathered.
 */
#include "session.h"

#include "nearest_names.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>
#include <system_error>
#include <unistd.h>

namespace HeadlessEditor
{
	// Reads character by character with two flags. bInWord is kept apart from Word being empty so
	// that "" still gives an empty word. Quotes may open inside a word: ab"c d"e is the single
	// word abc de.
	bool SplitWords(const std::string& Line, std::vector<std::string>& OutWords, std::string& OutError)
	{
		OutWords.clear();
		std::string Word;
		bool bInWord = false;
		bool bInQuotes = false;
		for (std::size_t Index = 0; Index < Line.size(); ++Index)
		{
			const char Char = Line[Index];
			if (bInQuotes)
			{
				// A backslash before any other character is kept as written, so "a\b" keeps its
				// backslash.
				if (Char == '\\' && Index + 1 < Line.size() && (Line[Index + 1] == '"' || Line[Index + 1] == '\\'))
				{
					Word += Line[++Index];
				}
				else if (Char == '"')
				{
					bInQuotes = false;
				}
				else
				{
					Word += Char;
				}
				continue;
			}
			if (Char == '"')
			{
				bInQuotes = true;
				bInWord = true;
			}
			else if (Char == '#' && !bInWord)
			{
				// Only a # at the start of a word begins a comment; a#b is one word.
				break;
			}
			else if (Char == ' ' || Char == '\t' || Char == '\r')
			{
				if (bInWord)
				{
					OutWords.push_back(Word);
					Word.clear();
					bInWord = false;
				}
			}
			else
			{
				Word += Char;
				bInWord = true;
			}
		}
		if (bInQuotes)
		{
			OutError = "a quote is not closed";
			return false;
		}
		if (bInWord)
		{
			OutWords.push_back(Word);
		}
		return true;
	}

	bool ContainsText(const std::string& Text, const std::string& Wanted, std::size_t* OutComparisons)
	{
		// Knuth, Morris and Pratt: after a mismatch the search goes on from the longest start of Wanted
		// that the text read so far still ends with, never back in the text.
		std::size_t Comparisons = 0;
		// Returns how much of Wanted matches once Char is read. Matched must be below
		// Wanted.size() on entry, which holds because the search stops at a full match. For Wanted
		// "aab" Border is 0, 1, 0. In the text "aaab" the third a fails against b with Matched 2,
		// falls back to Border[1] = 1, matches there and gives 2 again; the b then completes the
		// match.
		const auto Step = [&](const char Char, std::size_t Matched, const std::vector<std::size_t>& Border) {
			while (true)
			{
				++Comparisons;
				if (Char == Wanted[Matched])
				{
					return Matched + 1;
				}
				if (Matched == 0)
				{
					return Matched;
				}
				Matched = Border[Matched - 1];
			}
		};
		// An empty Wanted is found at once; Step would have no character of it to compare.
		bool bFound = Wanted.empty();
		if (!bFound)
		{
			// Border[Index]: the length of the longest start of Wanted[0..Index], short of all of it, that
			// is also its end.
			std::vector<std::size_t> Border(Wanted.size(), 0);
			for (std::size_t Index = 1; Index < Wanted.size(); ++Index)
			{
				// Step only reads entries before Index here, so the table can be used while it is
				// being filled.
				Border[Index] = Step(Wanted[Index], Border[Index - 1], Border);
			}
			std::size_t Matched = 0;
			for (std::size_t Index = 0; Index < Text.size() && !bFound; ++Index)
			{
				Matched = Step(Text[Index], Matched, Border);
				bFound = Matched == Wanted.size();
			}
		}
		if (OutComparisons != nullptr)
		{
			*OutComparisons = Comparisons;
		}
		return bFound;
	}

	FSession::FSession(std::ostream& InOut, std::ostream& InErr)
		: Out(InOut)
		, Err(InErr)
	{
		std::error_code Error;
		BaseDirectory = std::filesystem::current_path(Error).string();

		// Up to two words are taken because a command name may have two; they are joined again to
		// form the topic.
		AddCommand({"help", "[<command>]", "list the commands, or explain one", 0, 2,
			[](FSession& Session, const std::vector<std::string>& Arguments) {
			std::string Topic;
			for (const std::string& Word : Arguments)
			{
				Topic += (Topic.empty() ? "" : " ") + Word;
			}
			Session.PrintHelp(Topic);
					}});
		// RunLine prints lines that are "echo" or start with "echo " before any lookup. This entry
		// puts echo in the help and serves other spellings, such as a tab after the name; there
		// the words are joined with single blanks.
		AddCommand({"echo", "<text>", "print the rest of the line as written (narration)", 0, 1000,
			[](FSession& Session, const std::vector<std::string>& Arguments) {
			std::string Text;
			for (const std::string& Word : Arguments)
			{
				Text += (Text.empty() ? "" : " ") + Word;
			}
			Session.PrintLine(Text);
					}});
		AddCommand({"quit", "", "end the session here (\"exit\" too)", 0, 0, [](FSession& Session, const std::vector<std::string>&) {
						Session.bQuitRequested = true;
					}});
		AddCommand({"exit", "", "the same as quit", 0, 0, [](FSession& Session, const std::vector<std::string>&) {
						Session.bQuitRequested = true;
					}});
		// Exactly one argument is taken, so a text with blanks has to be quoted.
		AddCommand({"expect", "<text>", "fail unless the previous action printed the text", 1, 1,
			[](FSession& Session, const std::vector<std::string>& Arguments) {
			if (!ContainsText(Session.GetLastOutput(), Arguments[0]))
			{
				Session.Error("expected \"" + Arguments[0] + "\" in the output of the previous action");
			}
					}});
	}

	FSession::~FSession()
	{
		if (!ScratchDirectory.empty())
		{
			std::error_code Error;
			std::filesystem::remove_all(ScratchDirectory, Error);
		}
	}

	void FSession::AddCommand(FCommand Command)
	{
		Commands.push_back(std::move(Command));
	}

	// Two-word names are tried first, so "livelink list" wins over a command named "livelink" with
	// the argument list. Among equal names the one added first wins. Words must not be empty. The
	// result points into Commands, so an action must not add commands while it runs: RunLine still
	// reads the command afterwards.
	const FCommand* FSession::FindCommand(const std::vector<std::string>& Words, std::size_t& OutNameWords) const
	{
		if (Words.size() >= 2)
		{
			const std::string TwoWords = Words[0] + " " + Words[1];
			for (const FCommand& Command : Commands)
			{
				if (Command.Name == TwoWords)
				{
					OutNameWords = 2;
					return &Command;
				}
			}
		}
		for (const FCommand& Command : Commands)
		{
			if (Command.Name == Words[0])
			{
				OutNameWords = 1;
				return &Command;
			}
		}
		return nullptr;
	}

	void FSession::RunStream(std::istream& Stream, const std::string& InSource, const std::string& InBaseDirectory, bool bInteractive)
	{
		Source = InSource;
		BaseDirectory = InBaseDirectory;
		LineNumber = 0;
		if (bInteractive)
		{
			Out << "Type an action a line: \"help\" lists them, \"quit\" ends the session.\n";
		}
		std::string Line;
		while (true)
		{
			if (bInteractive)
			{
				Out << "kelvimo> " << std::flush;
			}
			if (!std::getline(Stream, Line))
			{
				break;
			}
			// Counted before blank lines and comments are skipped, so error messages give the
			// line's place in the source.
			++LineNumber;
			std::string Trimmed = Line;
			while (!Trimmed.empty() && (Trimmed.back() == '\r' || Trimmed.back() == ' ' || Trimmed.back() == '\t'))
			{
				Trimmed.pop_back();
			}
			const std::size_t First = Trimmed.find_first_not_of(" \t");
			if (First == std::string::npos || Trimmed[First] == '#')
			{
				continue;
			}
			Trimmed = Trimmed.substr(First);
			// Narration is not echoed with "> ", as its text would then appear twice.
			const bool bNarration = Trimmed == "echo" || Trimmed.rfind("echo ", 0) == 0;
			if (!bInteractive && !bNarration)
			{
				Out << "> " << Trimmed << "\n";
			}
			RunLine(Trimmed);
			Out << std::flush;
			if (bQuitRequested)
			{
				break;
			}
		}
		if (bInteractive)
		{
			Out << "\n";
		}
	}

	void FSession::RunLine(const std::string& Line)
	{
		// Narration is printed as written: quotes, brackets and # included.
		if (Line == "echo" || Line.rfind("echo ", 0) == 0)
		{
			CurrentOutput.clear();
			// "echo " is five characters; further blanks after it are part of the text. A bare
			// echo prints an empty line.
			PrintLine(Line.size() > 5 ? Line.substr(5) : std::string());
			PreviousOutput = CurrentOutput;
			return;
		}
		std::vector<std::string> Words;
		std::string SplitError;
		if (!SplitWords(Line, Words, SplitError))
		{
			Error(SplitError);
			return;
		}
		if (Words.empty())
		{
			return;
		}
		std::size_t NameWords = 0;
		const FCommand* Command = FindCommand(Words, NameWords);
		if (Command == nullptr)
		{
			std::vector<std::string> Names;
			for (const FCommand& Known : Commands)
			{
				// Only the first word of each name is offered, since it is compared with the
				// single word Words[0].
				Names.push_back(Known.Name.substr(0, Known.Name.find(' ')));
			}
			Error("unknown command \"" + Words[0] + "\"" + DidYouMean(Words[0], Names, " (try: help)"));
			return;
		}
		if (Command->Name != "expect")
		{
			CurrentOutput.clear();
		}
		// The words of the name are left out of the count: a two-word command followed by one more
		// word has one argument.
		const std::vector<std::string> Arguments(Words.begin() + static_cast<std::ptrdiff_t>(NameWords), Words.end());
		if (Arguments.size() < Command->MinArguments || Arguments.size() > Command->MaxArguments)
		{
			Error("usage: " + Command->Name + (Command->Arguments.empty() ? "" : " " + Command->Arguments));
			return;
		}
		// BeforeAction runs inside the try as well, so an exception from it is reported under the
		// action's name. bad_alloc has to be caught first because it derives from std::exception.
		// Text printed before an exception still reaches PreviousOutput.
		try
		{
			if (BeforeAction)
			{
				BeforeAction();
			}
			Command->Run(*this, Arguments);
		}
		catch (const std::bad_alloc&)
		{
			Error(Command->Name + " ran out of memory; the session goes on");
		}
		catch (const std::exception&)
		{
			// An exception's text is for the program's authors; the user gets the action and that it
			// stopped. Every action reports the problems it knows of as sentences of its own.
			Error(Command->Name + " stopped on a fault of the headless editor; the session goes on");
		}
		if (Command->Name == "expect")
		{
			return;
		}
		// `expect` looks at what this action printed.
		PreviousOutput = CurrentOutput;
	}

	void FSession::Print(const std::string& Text)
	{
		Out << Text;
		CurrentOutput += Text;
	}

	void FSession::PrintLine(const std::string& Text)
	{
		Print(Text + "\n");
	}

	void FSession::Error(const std::string& Problem)
	{
		++ErrorCount;
		// Out is flushed first so that earlier output comes before the error when both streams
		// share a terminal.
		Out << std::flush;
		Err << Source << ":" << LineNumber << ": error: " << Problem << std::endl;
	}

	std::string FSession::ResolvePath(const std::string& Path)
	{
		const std::string ScratchMarker = "${TMP}";
		const std::string OutputMarker = "${OUT}";
		// One pass, so a path of many markers costs its length rather than its length times theirs.
		std::string Expanded;
		bool bOutputMade = false;
		for (std::size_t At = 0; At < Path.size();)
		{
			if (Path.compare(At, ScratchMarker.size(), ScratchMarker) == 0)
			{
				if (ScratchDirectory.empty())
				{
					std::error_code Error;
					std::filesystem::path Base = std::filesystem::temp_directory_path(Error);
					std::string Pattern = (Base / "headless-editor-XXXXXX").string();
					if (mkdtemp(Pattern.data()) != nullptr)
					{
						ScratchDirectory = Pattern;
					}
					else
					{
						ScratchDirectory = Base.string();
					}
				}
				Expanded += ScratchDirectory;
				At += ScratchMarker.size();
			}
			else if (Path.compare(At, OutputMarker.size(), OutputMarker) == 0)
			{
				// The flag lasts for one call: many markers in a path create the folder once,
				// while a later call creates it again if it has gone.
				if (!bOutputMade)
				{
					std::error_code Error;
					if (OutputDirectory.empty())
					{
						// The default lies under the working folder, not the script's; being
						// absolute, it is not joined to BaseDirectory below.
						OutputDirectory = std::filesystem::absolute("headless-editor-output", Error).string();
					}
					std::filesystem::create_directories(OutputDirectory, Error);
					bOutputMade = true;
				}
				Expanded += OutputDirectory;
				At += OutputMarker.size();
			}
			else
			{
				Expanded += Path[At++];
			}
		}
		std::filesystem::path Result = Expanded;
		if (Result.is_relative())
		{
			Result = std::filesystem::path(BaseDirectory) / Result;
		}
		// Folds "." and ".." by text alone, without reading the disk: /s/clips/../a.bvh becomes
		// /s/a.bvh.
		return Result.lexically_normal().string();
	}

	void FSession::PrintHelp(const std::string& Topic)
	{
		bool bFound = false;
		for (const FCommand& Command : Commands)
		{
			// A topic matches a whole name or its first word. The added blank keeps "tab" from
			// matching "tabs", while "livelink" lists all commands that start with "livelink ".
			if (!Topic.empty() && Command.Name != Topic && Command.Name.rfind(Topic + " ", 0) != 0)
			{
				continue;
			}
			bFound = true;
			std::string Usage = Command.Name + (Command.Arguments.empty() ? "" : " " + Command.Arguments);
			// Summaries line up at column 40; a usage of 40 characters or more pushes its summary
			// right, after two blanks.
			if (Usage.size() < 40)
			{
				Usage.resize(40, ' ');
			}
			else
			{
				Usage += "  ";
			}
			PrintLine("  " + Usage + Command.Summary);
		}
		if (!bFound)
		{
			std::vector<std::string> Names;
			for (const FCommand& Command : Commands)
			{
				Names.push_back(Command.Name);
			}
			Error("no command \"" + Topic + "\"" + DidYouMean(Topic, Names, " (try: help)"));
			return;
		}
		if (Topic.empty())
		{
			PrintLine("Words with blanks go in double quotes; # starts a comment; ${TMP} is a scratch folder of this run, ${OUT} the output folder (--output).");
		}
	}
}
