// Runs the headless editor program on a session script and collects what it printed.

#pragma once

#include <string>
#include <vector>

// How long a run of the headless editor may take before it counts as hung: within the five minutes
// ctest gives a test, so the test says which run hung.
inline constexpr int EditorRunBoundSeconds = 240;

struct FEditorRun
{
	int ExitStatus = -1;
	// Standard output and standard error, interleaved as the program wrote them.
	std::string Output;

	bool Contains(const std::string& Text) const
	{
		return Output.find(Text) != std::string::npos;
	}

	// How often the text occurs in the output.
	int Count(const std::string& Text) const;

	// The output's lines that contain the text, in order.
	std::vector<std::string> LinesWith(const std::string& Text) const;
};

// Writes the script into a scratch folder (with the given file name) and runs
// `headless-editor --script <file>` on it; Arguments are added to the command line. Bounded: a run
// that takes longer than EditorRunBoundSeconds is stopped and fails.
FEditorRun RunEditorScript(const std::string& Script, const std::string& ScriptName = "session.txt", const std::string& Arguments = "");

// Runs the program with exactly these arguments (no script written).
FEditorRun RunEditor(const std::string& Arguments);

// The same with standard input read from a file, as a person's typing or a pipe would give it.
FEditorRun RunEditorWithInput(const std::string& Arguments, const std::string& InputFile);

// A scratch folder for this test, removed when the test program ends.
std::string ScratchFolder();

// Writes a file into the scratch folder and returns its path.
std::string WriteScratchFile(const std::string& Name, const std::string& Content);
