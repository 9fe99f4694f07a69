// Runs a shell command for a test and hands back what it printed and how it ended.

#pragma once

#include <string>

namespace kelvimo_tests
{
	struct FCommandRun
	{
		/** What the command wrote to its standard output (and standard error, if the command joins them). */
		std::string Output;
		/** The exit status; -1 when the command could not start or was ended by a signal. */
		int ExitStatus = -1;
		bool bStarted = false;
	};

	FCommandRun RunCommand(const std::string& Command);

	/** The text in single quotes, safe to paste into a shell command. */
	std::string ShellQuoted(const std::string& Text);
}
