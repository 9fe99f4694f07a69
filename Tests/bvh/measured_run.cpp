/*
 * Runs the headless editor on a script as a child process and reports its output, exit status and
 * peak memory. Output goes to a file beside the script, so the parent can poll for the end without
 * draining a pipe, and is read once the child is gone.
 */
#include "measured_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

FMeasuredRun RunEditorMeasured(const std::string& Script, int BoundSeconds)
{
	FMeasuredRun Run;
	const std::string Output = Script + ".output";
	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	// This must follow the opening of the output file, or stderr would go to the parent's stdout.
	posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
	posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	std::string Program = HEADLESS_EDITOR_PATH;
	std::string ScriptOption = "--script";
	std::string ScriptPath = Script;
	char* Argv[] = {Program.data(), ScriptOption.data(), ScriptPath.data(), nullptr};
	pid_t Child = 0;
	const int Spawned = posix_spawn(&Child, Program.c_str(), &Actions, nullptr, Argv, environ);
	posix_spawn_file_actions_destroy(&Actions);
	if (Spawned != 0)
	{
		ADD_FAILURE() << "could not start " << Program;
		return Run;
	}
	const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(BoundSeconds);
	int Status = 0;
	rusage Usage{};
	// With WNOHANG, wait4 returns 0 while the child still runs; the call that reaps it also fills
	// Usage.
	while (wait4(Child, &Status, WNOHANG, &Usage) == 0)
	{
		if (std::chrono::steady_clock::now() > GiveUp)
		{
			kill(Child, SIGKILL);
			wait4(Child, &Status, 0, &Usage);
			ADD_FAILURE() << "the editor ran longer than " << BoundSeconds << " s on " << Script;
			break;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	std::ifstream Stream(Output);
	Run.Output.assign(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
	// A child ended by a signal, as after the kill above, gives -1.
	Run.ExitStatus = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	// Linux counts ru_maxrss in kilobytes.
	Run.PeakKilobytes = Usage.ru_maxrss;
	return Run;
}
