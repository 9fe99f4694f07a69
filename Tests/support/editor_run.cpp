/*
 * Builds a shell command for the headless editor, runs it to its end and hands back its output and
 * exit status. RunEditorScript saves the script in the scratch folder and calls RunEditor, which
 * calls RunEditorWithInput, so the time bound and failure reports sit in one place. Arguments goes
 * into the command unquoted, so callers quote paths themselves.
 */
#include "editor_run.h"

#include "command_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
	struct FScratch
	{
		std::string Path;

		FScratch()
		{
			std::string Pattern = (std::filesystem::temp_directory_path() / "headless-editor-test-XXXXXX").string();
			// mkdtemp fills in the X's in place, so Pattern then holds the real name; on failure
			// Path stays empty.
			if (mkdtemp(Pattern.data()) != nullptr)
			{
				Path = Pattern;
			}
		}

		~FScratch()
		{
			// With an error code, a failed removal does not throw out of the destructor.
			std::error_code Error;
			std::filesystem::remove_all(Path, Error);
		}
	};
}

std::string ScratchFolder()
{
	// Made on the first call and shared by the whole process, so a repeated file name overwrites
	// the earlier file.
	static FScratch Scratch;
	return Scratch.Path;
}

std::string WriteScratchFile(const std::string& Name, const std::string& Content)
{
	const std::string Path = (std::filesystem::path(ScratchFolder()) / Name).string();
	std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
	// The temporary stream closes at the end of this statement, so the content is written out
	// before the path is returned.
	std::ofstream(Path, std::ios::trunc) << Content;
	return Path;
}

int FEditorRun::Count(const std::string& Text) const
{
	int Found = 0;
	// Matches do not overlap: "aa" occurs twice in "aaaa".
	for (std::size_t At = Output.find(Text); At != std::string::npos; At = Output.find(Text, At + Text.size()))
	{
		++Found;
	}
	return Found;
}

std::vector<std::string> FEditorRun::LinesWith(const std::string& Text) const
{
	std::vector<std::string> Lines;
	std::size_t Start = 0;
	while (Start <= Output.size())
	{
		std::size_t End = Output.find('\n', Start);
		if (End == std::string::npos)
		{
			// A last line without a newline still counts; Start then passes the size and ends the
			// loop.
			End = Output.size();
		}
		const std::string Line = Output.substr(Start, End - Start);
		if (Line.find(Text) != std::string::npos)
		{
			Lines.push_back(Line);
		}
		Start = End + 1;
	}
	return Lines;
}

FEditorRun RunEditor(const std::string& Arguments)
{
	return RunEditorWithInput(Arguments, "/dev/null");
}

FEditorRun RunEditorWithInput(const std::string& Arguments, const std::string& InputFile)
{
	// `timeout` bounds the run: a hung session fails the test instead of stalling the suite. A run
	// that ends costs nothing of the bound, so it is far above what the longest session takes under
	// a sanitizer on a loaded machine.
	const std::string Command = "timeout " + std::to_string(EditorRunBoundSeconds) + " " + kelvimo_tests::ShellQuoted(HEADLESS_EDITOR_PATH) + " " + Arguments + " 2>&1 <" + kelvimo_tests::ShellQuoted(InputFile);
	const kelvimo_tests::FCommandRun Ran = kelvimo_tests::RunCommand(Command);
	FEditorRun Run;
	if (!Ran.bStarted)
	{
		ADD_FAILURE() << "cannot start " << Command;
		return Run;
	}
	Run.Output = Ran.Output;
	Run.ExitStatus = Ran.ExitStatus;
	// timeout exits with 124 when it had to stop the command.
	if (Run.ExitStatus == 124)
	{
		ADD_FAILURE() << "the headless editor did not finish within " << EditorRunBoundSeconds << " s:\n"
					  << Run.Output;
	}
	return Run;
}

FEditorRun RunEditorScript(const std::string& Script, const std::string& ScriptName, const std::string& Arguments)
{
	const std::string Path = WriteScratchFile(ScriptName, Script);
	return RunEditor("--script " + kelvimo_tests::ShellQuoted(Path) + (Arguments.empty() ? "" : " " + Arguments));
}
