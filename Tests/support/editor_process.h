// The headless editor as a person at its prompt drives it: started with a pipe for its standard
// input that stays open, lines typed one at a time, its output read as it comes. Every wait is
// bounded and fails the test with what the editor printed so far.

#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

class FEditorProcess
{
public:
	// Starts `headless-editor <Arguments>` (for example "--interactive"); Environment entries
	// ("NAME=value", blank-separated) are added to the test's own, replacing those of the same name.
	explicit FEditorProcess(const std::string& Arguments, const std::string& Environment = "");
	~FEditorProcess();

	FEditorProcess(const FEditorProcess&) = delete;
	FEditorProcess& operator=(const FEditorProcess&) = delete;

	bool IsRunning() const
	{
		return Pid > 0;
	}

	// Types a line (a newline is added).
	void Type(const std::string& Line);

	// Reads output until Text has appeared after what earlier waits consumed; returns the output from
	// there up to and including the line Text is on (or up to Text, for a prompt). Fails the test (and returns "") at the bound.
	std::string WaitFor(const std::string& Text, std::chrono::milliseconds Bound = std::chrono::milliseconds(30000));

	// Everything printed so far.
	const std::string& GetOutput() const
	{
		return Output;
	}

	// The editor's resident memory in kB, from /proc; 0 when it has ended.
	long ResidentKilobytes() const;

	// Ends the input (the session ends as at end of input) and waits for the exit status; -1 when
	// it did not end within the bound (it is then killed).
	int Finish(std::chrono::milliseconds Bound = std::chrono::milliseconds(30000));

private:
	bool ReadSome(std::chrono::milliseconds Wait);

	pid_t Pid = -1;
	int Input = -1;
	int OutputPipe = -1;
	std::string Output;
	std::size_t Consumed = 0;
};
