// headless-editor: loads the kelvimo plug-in the way the editor does and runs a session on it.
//
//   headless-editor                      the built-in demo (Examples/demo.session)
//   headless-editor --script <file>      a session script; "-" reads standard input
//   headless-editor --interactive        a prompt (the same as --script - on a terminal)
//   headless-editor --plugins <dir>      where to find the plug-in (default: the build's Plugins)
//   headless-editor --output <dir>       what ${OUT} stands for in a session (default: ./headless-editor-output)
//   headless-editor --model-memory <MB>  memory a model file's reader may take (default 2048)
//   headless-editor --model-seconds <s>  processor time a model file's reader may take (default 20)

#include "commands.h"
#include "editor_context.h"
#include "editor_rate.h"
#include "session.h"
#include "skeleton_reader.h"
#include "ticking_input.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace
{
	constexpr int ExitSessionErrors = 1;
	constexpr int ExitCannotStart = 2;

	void PrintUsage(std::ostream& Out)
	{
		Out << "usage: headless-editor [--script <file>|-] [--interactive] [--plugins <dir>] [--output <dir>] [--model-memory <MB>] [--model-seconds <s>]\n"
			   "With no arguments the built-in demo runs (" KELVIMO_EXAMPLES_DIR "/demo.session).\n";
	}

	struct FOptions
	{
		std::string ScriptPath;
		std::string PluginsDirectory = KELVIMO_DEFAULT_PLUGINS_DIR;
		// Where a session's pictures and files go (${OUT}); made when first used.
		std::string OutputDirectory = "headless-editor-output";
		HeadlessEditor::FModelReadLimits ModelLimits;
		bool bInteractive = false;
		bool bHelp = false;
	};

	bool ParseLimit(const std::string& Text, int Highest, int& OutValue)
	{
		if (Text.empty() || Text.size() > 9 || Text.find_first_not_of("0123456789") != std::string::npos)
		{
			return false;
		}
		OutValue = std::stoi(Text);
		return OutValue >= 1 && OutValue <= Highest;
	}

	bool ParseOptions(int ArgumentCount, char** Arguments, FOptions& OutOptions, std::string& OutError)
	{
		for (int Index = 1; Index < ArgumentCount; ++Index)
		{
			const std::string Argument = Arguments[Index];
			const bool bHasValue = Index + 1 < ArgumentCount;
			if (Argument == "--script" && bHasValue)
			{
				OutOptions.ScriptPath = Arguments[++Index];
			}
			else if (Argument == "--plugins" && bHasValue)
			{
				OutOptions.PluginsDirectory = Arguments[++Index];
			}
			else if (Argument == "--output" && bHasValue)
			{
				OutOptions.OutputDirectory = Arguments[++Index];
			}
			else if (Argument == "--model-memory" && bHasValue)
			{
				if (!ParseLimit(Arguments[++Index], 1 << 20, OutOptions.ModelLimits.MemoryMegabytes))
				{
					OutError = "--model-memory takes megabytes, a whole number from 1 to 1048576";
					return false;
				}
			}
			else if (Argument == "--model-seconds" && bHasValue)
			{
				if (!ParseLimit(Arguments[++Index], 86400, OutOptions.ModelLimits.CpuSeconds))
				{
					OutError = "--model-seconds takes seconds, a whole number from 1 to 86400";
					return false;
				}
			}
			else if (Argument == "--interactive" || Argument == "-i")
			{
				OutOptions.bInteractive = true;
			}
			else if (Argument == "--help" || Argument == "-h")
			{
				OutOptions.bHelp = true;
			}
			else
			{
				const bool bTakesValue = Argument == "--script" || Argument == "--plugins" || Argument == "--output" || Argument == "--model-memory" || Argument == "--model-seconds";
				OutError = bTakesValue ? Argument + " needs a value" : "unknown option " + Argument;
				return false;
			}
		}
		if (OutOptions.ScriptPath.empty() && !OutOptions.bInteractive)
		{
			OutOptions.ScriptPath = std::string(KELVIMO_EXAMPLES_DIR) + "/demo.session";
		}
		return true;
	}

	int Run(const FOptions& Options)
	{
		std::ifstream ScriptFile;
		const bool bFromStandardInput = Options.bInteractive || Options.ScriptPath == "-";
		if (!bFromStandardInput)
		{
			ScriptFile.open(Options.ScriptPath);
			if (!ScriptFile)
			{
				std::cerr << "headless-editor: cannot read the script " << Options.ScriptPath << "\n";
				return ExitCannotStart;
			}
		}

		HeadlessEditor::FEditorContext Context;
		std::string StartError;
		if (!Context.Start(Options.PluginsDirectory, std::cout, StartError))
		{
			std::cerr << "headless-editor: " << StartError << "\n";
			Context.Stop();
			return ExitCannotStart;
		}

		int ErrorCount = 0;
		bool bPrompt = false;
		{
			HeadlessEditor::FSession Session(std::cout, std::cerr);
			std::error_code OutputError;
			Session.SetOutputDirectory(std::filesystem::absolute(Options.OutputDirectory, OutputError).string());
			HeadlessEditor::RegisterCommands(Session, Context);
			Context.AttachSession(&Session);
			if (bFromStandardInput)
			{
				std::error_code Error;
				bPrompt = Options.bInteractive || isatty(STDIN_FILENO) == 1;
				// The editor's frames go on while it waits for the next line, as its loop does.
				HeadlessEditor::FTickingInputBuffer Waiting(STDIN_FILENO, HeadlessEditor::EditorFrameSeconds, [&Context]() {
					Context.Tick();
				});
				std::istream Input(&Waiting);
				Session.RunStream(Input, "<stdin>", std::filesystem::current_path(Error).string(), bPrompt);
			}
			else
			{
				const std::filesystem::path Path = std::filesystem::absolute(Options.ScriptPath);
				Session.RunStream(ScriptFile, Options.ScriptPath, Path.parent_path().string(), false);
			}
			ErrorCount = Session.GetErrorCount();
			Context.AttachSession(nullptr);
		}

		std::string StopError;
		if (!Context.Stop(&StopError))
		{
			std::cerr << "headless-editor: " << StopError << "\n";
			return ExitCannotStart;
		}
		if (ErrorCount > 0)
		{
			std::cout << "Session finished with " << ErrorCount << (ErrorCount == 1 ? " error." : " errors.") << "\n";
			// At the prompt each error was answered as it happened; a session that then ends cleanly
			// has done what the person wanted. A script's errors are its result.
			return bPrompt ? 0 : ExitSessionErrors;
		}
		return 0;
	}
}

int main(int ArgumentCount, char** Arguments)
{
	// The editor runs itself again to read a model file it does not trust.
	if (ArgumentCount > 1 && std::strcmp(Arguments[1], HeadlessEditor::ReaderModeArgument) == 0)
	{
		HeadlessEditor::RunReaderMode(ArgumentCount, Arguments);
	}
	FOptions Options;
	std::string Error;
	if (!ParseOptions(ArgumentCount, Arguments, Options, Error))
	{
		std::cerr << "headless-editor: " << Error << "\n";
		PrintUsage(std::cerr);
		return ExitCannotStart;
	}
	if (Options.bHelp)
	{
		PrintUsage(std::cout);
		return 0;
	}
	HeadlessEditor::SetModelReadLimits(Options.ModelLimits);
	try
	{
		return Run(Options);
	}
	catch (const std::exception& Exception)
	{
		std::cerr << "headless-editor: " << Exception.what() << "\n";
		return ExitCannotStart;
	}
}
