/*
 * Runs a command through the shell, reads its output to the end, then collects the exit status;
 * the quoting helper prepares single arguments.
 */
#include "command_run.h"

#include <cstdio>

#include <sys/wait.h>

namespace kelvimo_tests
{
	FCommandRun RunCommand(const std::string& Command)
	{
		FCommandRun Run;
		FILE* Pipe = popen(Command.c_str(), "r");
		if (Pipe == nullptr)
		{
			return Run;
		}
		Run.bStarted = true;
		char Buffer[4096];
		std::size_t Read = 0;
		while ((Read = fread(Buffer, 1, sizeof(Buffer), Pipe)) > 0)
		{
			Run.Output.append(Buffer, Read);
		}
		const int Status = pclose(Pipe);
		Run.ExitStatus = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
		return Run;
	}

	std::string ShellQuoted(const std::string& Text)
	{
		std::string Quoted = "'";
		for (const char Char : Text)
		{
			// A quote closes the string, adds an escaped quote and opens it again: it's becomes
			// 'it'\''s'.
			Quoted += Char == '\'' ? std::string("'\\''") : std::string(1, Char);
		}
		return Quoted + "'";
	}
}
