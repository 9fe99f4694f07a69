/*
 * Drives a headless editor as a child process over two pipes, one for its input and one for its
 * joined output and errors. Reading appends to one growing buffer, and waiting for a text moves a
 * mark through it, so successive waits see successive parts. Finishing closes the input, keeps
 * draining the output and reaps the child; the destructor kills a child that was not finished.
 */
#include "editor_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

FEditorProcess::FEditorProcess(const std::string& Arguments, const std::string& Environment)
{
	// Close-on-exec keeps the editor from inheriting the original pipe ends; with a copy of its
	// own input's write end it would never see the end of input. The dup2 copies do not carry the
	// flag.
	int ToEditor[2];
	int FromEditor[2];
	if (::pipe2(ToEditor, O_CLOEXEC) != 0 || ::pipe2(FromEditor, O_CLOEXEC) != 0)
	{
		ADD_FAILURE() << "no pipes for the headless editor: " << std::strerror(errno);
		return;
	}
	std::vector<std::string> Words = {HEADLESS_EDITOR_PATH};
	// Arguments are split at white space with no quoting, so one argument cannot hold a space.
	std::istringstream Split(Arguments);
	for (std::string Word; Split >> Word;)
	{
		Words.push_back(Word);
	}
	std::vector<std::string> Variables;
	for (char** Entry = environ; *Entry != nullptr; ++Entry)
	{
		Variables.push_back(*Entry);
	}
	std::istringstream Extra(Environment);
	for (std::string Entry; Extra >> Entry;)
	{
		// The name keeps its '=', so an entry for TMP replaces TMP and leaves TMPDIR alone.
		const std::string Name = Entry.substr(0, Entry.find('=') + 1);
		std::erase_if(Variables, [&](const std::string& Existing) {
			return Existing.rfind(Name, 0) == 0;
		});
		Variables.push_back(Entry);
	}
	std::vector<char*> Argv;
	for (std::string& Word : Words)
	{
		Argv.push_back(Word.data());
	}
	Argv.push_back(nullptr);
	std::vector<char*> Envp;
	for (std::string& Entry : Variables)
	{
		Envp.push_back(Entry.data());
	}
	Envp.push_back(nullptr);

	// The arrays are built before the fork, so the child has only dup2, execve and _exit to call,
	// which is allowed even if the parent has other threads. A failed execve shows up as exit
	// status 127.
	Pid = ::fork();
	if (Pid == 0)
	{
		::dup2(ToEditor[0], STDIN_FILENO);
		::dup2(FromEditor[1], STDOUT_FILENO);
		::dup2(FromEditor[1], STDERR_FILENO);
		::execve(Argv[0], Argv.data(), Envp.data());
		::_exit(127);
	}
	::close(ToEditor[0]);
	::close(FromEditor[1]);
	Input = ToEditor[1];
	OutputPipe = FromEditor[0];
	if (Pid < 0)
	{
		ADD_FAILURE() << "cannot start the headless editor: " << std::strerror(errno);
	}
}

FEditorProcess::~FEditorProcess()
{
	if (Pid > 0)
	{
		::kill(Pid, SIGKILL);
		::waitpid(Pid, nullptr, 0);
	}
	if (Input >= 0)
	{
		::close(Input);
	}
	if (OutputPipe >= 0)
	{
		::close(OutputPipe);
	}
}

void FEditorProcess::Type(const std::string& Line)
{
	const std::string Text = Line + "\n";
	std::size_t Written = 0;
	while (Input >= 0 && Written < Text.size())
	{
		const ssize_t Count = ::write(Input, Text.data() + Written, Text.size() - Written);
		if (Count < 0 && errno == EINTR)
		{
			continue;
		}
		if (Count <= 0)
		{
			ADD_FAILURE() << "the headless editor does not take input any more:\n"
						  << Output;
			return;
		}
		Written += std::size_t(Count);
	}
}

bool FEditorProcess::ReadSome(const std::chrono::milliseconds Wait)
{
	if (OutputPipe < 0)
	{
		return false;
	}
	pollfd Poll = {OutputPipe, POLLIN, 0};
	if (::poll(&Poll, 1, static_cast<int>(Wait.count())) <= 0)
	{
		return false;
	}
	char Buffer[4096];
	const ssize_t Count = ::read(OutputPipe, Buffer, sizeof(Buffer));
	if (Count <= 0)
	{
		::close(OutputPipe);
		OutputPipe = -1;
		return false;
	}
	Output.append(Buffer, std::size_t(Count));
	return true;
}

// Returns what was printed since the last match, up to the end of the matching line. If the lines
// "one" and "ready" and then a prompt are unread, waiting for "ready" returns both lines and
// leaves the prompt for the next call.
std::string FEditorProcess::WaitFor(const std::string& Text, const std::chrono::milliseconds Bound)
{
	const auto Deadline = std::chrono::steady_clock::now() + Bound;
	while (true)
	{
		const std::size_t At = Output.find(Text, Consumed);
		if (At != std::string::npos)
		{
			std::size_t End = Output.find('\n', At + Text.size());
			// The match may have come before the rest of its line, so one more read gets a short
			// chance.
			if (End == std::string::npos)
			{
				ReadSome(std::chrono::milliseconds(50));
				End = Output.find('\n', At + Text.size());
			}
			// A prompt has no newline after it.
			End = End == std::string::npos ? At + Text.size() : End + 1;
			const std::string Seen = Output.substr(Consumed, End - Consumed);
			Consumed = End;
			return Seen;
		}
		const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now());
		if (Left.count() <= 0 || OutputPipe < 0)
		{
			ADD_FAILURE() << "the headless editor did not print \"" << Text << "\" within " << Bound.count() << " ms; it printed:\n"
						  << Output;
			return "";
		}
		ReadSome(std::min(Left, std::chrono::milliseconds(100)));
	}
}

long FEditorProcess::ResidentKilobytes() const
{
	std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
	for (std::string Line; std::getline(Status, Line);)
	{
		// The 6 skips "VmRSS:"; atol then passes over the blanks and stops before the unit, kB.
		if (Line.rfind("VmRSS:", 0) == 0)
		{
			return std::atol(Line.c_str() + 6);
		}
	}
	return 0;
}

int FEditorProcess::Finish(const std::chrono::milliseconds Bound)
{
	if (Input >= 0)
	{
		::close(Input);
		Input = -1;
	}
	const auto Deadline = std::chrono::steady_clock::now() + Bound;
	while (Pid > 0)
	{
		// Keep reading: an editor whose output pipe is full cannot end.
		ReadSome(std::chrono::milliseconds(20));
		int Status = 0;
		const pid_t Ended = ::waitpid(Pid, &Status, WNOHANG);
		if (Ended == Pid)
		{
			// The child is reaped, so the destructor must not signal this number again. What it
			// wrote last may still be in the pipe and is read before returning.
			Pid = -1;
			while (ReadSome(std::chrono::milliseconds(0)))
			{
			}
			return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
		}
		if (std::chrono::steady_clock::now() > Deadline)
		{
			ADD_FAILURE() << "the headless editor did not end within " << Bound.count() << " ms; it printed:\n"
						  << Output;
			::kill(Pid, SIGKILL);
			::waitpid(Pid, nullptr, 0);
			Pid = -1;
			return -1;
		}
	}
	return -1;
}
