// A session: user actions, one per line, from a script file, standard input or a prompt.

#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace HeadlessEditor
{
	class FSession;

	// Splits a line into words. A word in double quotes keeps its blanks ("Kelvimo Source"); inside
	// quotes \" is a quote and \\ a backslash. Outside quotes, # starts a comment.
	bool SplitWords(const std::string& Line, std::vector<std::string>& OutWords, std::string& OutError);

	// Whether Text contains Wanted, in time proportional to their lengths whatever they hold (a plain
	// search can take the product of the lengths). OutComparisons, when given, counts the character
	// comparisons made.
	bool ContainsText(const std::string& Text, const std::string& Wanted, std::size_t* OutComparisons = nullptr);

	struct FCommand
	{
		// One or two words: "tabs", "livelink list".
		std::string Name;
		// The arguments as help shows them: "<menu> [<section>] <entry>".
		std::string Arguments;
		std::string Summary;
		std::size_t MinArguments = 0;
		std::size_t MaxArguments = 0;
		// Runs the action; reports problems through FSession::Error.
		std::function<void(FSession&, const std::vector<std::string>&)> Run;
	};

	class FSession
	{
	public:
		explicit FSession(std::ostream& InOut, std::ostream& InErr);

		void AddCommand(FCommand Command);

		// Runs every line of the stream, until its end or quit; Source names it in error messages. With
		// bInteractive a prompt is shown before each line and lines are not echoed.
		void RunStream(std::istream& Stream, const std::string& Source, const std::string& BaseDirectory, bool bInteractive);

		// Runs one line (already read). A script error is printed and counted (GetErrorCount), and the
		// session goes on with the next line.
		void RunLine(const std::string& Line);

		// Set by quit: the stream being run ends after this line.
		bool bQuitRequested = false;

		// Called before every action runs (the editor's frames between two user actions).
		void SetBeforeAction(std::function<void()> InBeforeAction)
		{
			BeforeAction = std::move(InBeforeAction);
		}

		// What the user sees. Everything written here also counts for `expect`.
		void Print(const std::string& Text);
		void PrintLine(const std::string& Text);

		// A script error: "<source>:<line>: error: <problem>". The session goes on.
		void Error(const std::string& Problem);

		// A path from a command, made absolute against the session's folder (the script's folder, or
		// the working folder for standard input). ${TMP} stands for a scratch folder of this run, ${OUT}
		// for the output folder (made when first used), where a session leaves what the user keeps.
		std::string ResolvePath(const std::string& Path);

		void SetOutputDirectory(const std::string& Directory)
		{
			OutputDirectory = Directory;
		}

		int GetErrorCount() const
		{
			return ErrorCount;
		}
		const std::string& GetLastOutput() const
		{
			return PreviousOutput;
		}
		void PrintHelp(const std::string& Topic);

		~FSession();

	private:
		const FCommand* FindCommand(const std::vector<std::string>& Words, std::size_t& OutNameWords) const;

		std::ostream& Out;
		std::ostream& Err;
		std::vector<FCommand> Commands;
		std::function<void()> BeforeAction;
		std::string Source = "<session>";
		int LineNumber = 0;
		int ErrorCount = 0;
		std::string BaseDirectory;
		std::string ScratchDirectory;
		std::string OutputDirectory;
		std::string CurrentOutput;
		std::string PreviousOutput;
	};
}
