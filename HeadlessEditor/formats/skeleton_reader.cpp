#include "formats/skeleton_reader.h"

#include "formats/file_writer.h"
#include "formats/skeleton_import.h"
#include "formats/skeleton_wire.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <new>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KELVIMO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KELVIMO_SANITIZED 1
#endif
#endif
#ifndef KELVIMO_SANITIZED
#define KELVIMO_SANITIZED 0
#endif

namespace HeadlessEditor
{
	namespace
	{
		FModelReadLimits Limits;

		std::string MemoryReason(int Megabytes)
		{
			return "reading it needs more than the " + std::to_string(Megabytes) + " MB of memory a model file may take (it claims more data than it holds, or it is very large; --model-memory raises the limit)";
		}

		std::string TimeReason(int Seconds)
		{
			return "reading it took more than the " + std::to_string(Seconds) + " s a model file may take (it is damaged or very large; --model-seconds raises the limit)";
		}

		std::string SignalName(int Signal)
		{
			switch (Signal)
			{
			case SIGSEGV:
				return "segmentation fault";
			case SIGBUS:
				return "bus error";
			case SIGILL:
				return "illegal instruction";
			case SIGFPE:
				return "arithmetic fault";
			case SIGABRT:
				return "abort";
			default:
				return std::string("signal ") + std::to_string(Signal);
			}
		}

		std::size_t ResidentBytes(pid_t Child)
		{
			std::ifstream Statm("/proc/" + std::to_string(Child) + "/statm");
			std::size_t Pages = 0;
			std::size_t Resident = 0;
			Statm >> Pages >> Resident;
			return Resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
		}
	}

	void SetModelReadLimits(const FModelReadLimits& InLimits)
	{
		Limits = InLimits;
	}

	const FModelReadLimits& GetModelReadLimits()
	{
		return Limits;
	}

	void RunReaderMode(int ArgumentCount, char** Arguments)
	{
		if (ArgumentCount < 5)
		{
			_exit(2);
		}
		const std::string Path = Arguments[2];
		const int Megabytes = std::atoi(Arguments[3]);
		const int Seconds = std::atoi(Arguments[4]);
		const rlim_t Cpu = static_cast<rlim_t>(Seconds);
		// The soft limit signals SIGXCPU; the hard one, a second later, kills a reader that ignores it.
		const rlimit CpuLimit{Cpu, Cpu + 1};
		setrlimit(RLIMIT_CPU, &CpuLimit);
#if !KELVIMO_SANITIZED
		// A sanitizer reserves terabytes of address space for itself; there the editor watches the
		// reader's resident memory instead.
		const rlim_t Bytes = static_cast<rlim_t>(Megabytes) * 1024 * 1024;
		const rlimit MemoryLimit{Bytes, Bytes};
		setrlimit(RLIMIT_AS, &MemoryLimit);
#endif
		std::string Result;
		try
		{
			FImportedSkeleton Skeleton;
			std::string Reason;
			if (ImportSkeleton(Path, Skeleton, Reason))
			{
				Result = EncodeSkeleton(Skeleton);
			}
			else
			{
				Result = EncodeFailure(Reason.find("needs more memory") != std::string::npos ? MemoryReason(Megabytes) : Reason);
			}
		}
		catch (const std::bad_alloc&)
		{
			Result = EncodeFailure(MemoryReason(Megabytes));
		}
		catch (...)
		{
			Result = EncodeFailure("the reader failed on it: the file is damaged");
		}
		// Nobody to tell when the pipe breaks: the editor reads what arrived and judges it.
		std::string Unreported;
		WriteAllTo(STDOUT_FILENO, Result, Unreported);
		// Straight out: nothing of what a damaged file left behind is worth tidying up.
		_exit(0);
	}

	namespace
	{
		// Starts the editor again in reader mode on the file, its standard output the write end of a
		// pipe. False with OutReason when it could not be started.
		bool SpawnReader(const std::string& Path, const FModelReadLimits& Used, pid_t& OutChild, int& OutReadEnd, std::string& OutReason)
		{
			int Pipe[2];
			if (pipe2(Pipe, O_CLOEXEC) != 0)
			{
				OutReason = std::string("the reader process could not be started (") + std::strerror(errno) + ")";
				return false;
			}
			posix_spawn_file_actions_t Actions;
			posix_spawn_file_actions_init(&Actions);
			posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
			// What assimp or a crash would print is not for the user; the reason comes over the pipe.
			posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
			std::string Program = "/proc/self/exe";
			std::string Mode = ReaderModeArgument;
			std::string File = Path;
			std::string MemoryArgument = std::to_string(Used.MemoryMegabytes);
			std::string SecondsArgument = std::to_string(Used.CpuSeconds);
			char* Argv[] = {Program.data(), Mode.data(), File.data(), MemoryArgument.data(), SecondsArgument.data(), nullptr};
			const int SpawnError = posix_spawn(&OutChild, "/proc/self/exe", &Actions, nullptr, Argv, environ);
			posix_spawn_file_actions_destroy(&Actions);
			close(Pipe[1]);
			if (SpawnError != 0)
			{
				close(Pipe[0]);
				OutReason = std::string("the reader process could not be started (") + std::strerror(SpawnError) + ")";
				return false;
			}
			OutReadEnd = Pipe[0];
			return true;
		}

		// Reads until the reader closes its end, watching the wall clock and (where the address space
		// is not limited) its resident memory; a reader past either is killed. Returns why it was
		// killed, or empty.
		std::string ReadFromReader(int ReadEnd, pid_t Child, const FModelReadLimits& Used, std::string& OutBytes)
		{
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2 * Used.CpuSeconds + 5);
			const std::size_t MemoryBytes = static_cast<std::size_t>(Used.MemoryMegabytes) * 1024 * 1024;
			std::string KilledFor;
			char Buffer[65536];
			while (true)
			{
				pollfd Poll{ReadEnd, POLLIN, 0};
				const int Ready = poll(&Poll, 1, 100);
				if (Ready > 0)
				{
					const ssize_t Count = read(ReadEnd, Buffer, sizeof(Buffer));
					if (Count > 0)
					{
						OutBytes.append(Buffer, static_cast<std::size_t>(Count));
						continue;
					}
					if (Count < 0 && errno == EINTR)
					{
						continue;
					}
					break;
				}
				if (Ready < 0 && errno != EINTR)
				{
					break;
				}
				if (std::chrono::steady_clock::now() > Deadline)
				{
					KilledFor = TimeReason(Used.CpuSeconds);
				}
				else if (KELVIMO_SANITIZED && ResidentBytes(Child) > MemoryBytes)
				{
					KilledFor = MemoryReason(Used.MemoryMegabytes);
				}
				if (!KilledFor.empty())
				{
					kill(Child, SIGKILL);
					break;
				}
			}
			return KilledFor;
		}

		// What the reader's end and its answer say of the file.
		bool InterpretReader(int Status, const std::string& Bytes, const FModelReadLimits& Used, FImportedSkeleton& OutSkeleton, std::string& OutReason)
		{
			if (WIFSIGNALED(Status))
			{
				const int Signal = WTERMSIG(Status);
				OutReason = Signal == SIGXCPU || Signal == SIGKILL ? TimeReason(Used.CpuSeconds)
																   : "the reader crashed on it (" + SignalName(Signal) + "): the file is damaged";
				return false;
			}
			switch (DecodeReaderResult(Bytes, OutSkeleton, OutReason))
			{
			case EWireResult::Skeleton:
				return true;
			case EWireResult::Failure:
				return false;
			default:
				OutReason = "the reader stopped without an answer (exit status " + std::to_string(WIFEXITED(Status) ? WEXITSTATUS(Status) : -1) + "): the file is damaged";
				return false;
			}
		}
	}

	bool ReadSkeletonIsolated(const std::string& Path, FImportedSkeleton& OutSkeleton, std::string& OutReason)
	{
		OutSkeleton.Bones.clear();
		const FModelReadLimits Used = Limits;

		std::error_code Error;
		const std::uintmax_t Size = std::filesystem::is_regular_file(Path, Error) ? std::filesystem::file_size(Path, Error) : 0;
		if (!Error && Size > static_cast<std::uintmax_t>(Used.MemoryMegabytes) * 1024 * 1024)
		{
			OutReason = "it is " + std::to_string(Size / (1024 * 1024)) + " MB, larger than the " + std::to_string(Used.MemoryMegabytes) + " MB of memory a model file may take (--model-memory raises the limit)";
			return false;
		}

		pid_t Child = 0;
		int ReadEnd = -1;
		if (!SpawnReader(Path, Used, Child, ReadEnd, OutReason))
		{
			return false;
		}
		std::string Bytes;
		const std::string KilledFor = ReadFromReader(ReadEnd, Child, Used, Bytes);
		close(ReadEnd);
		int Status = 0;
		while (waitpid(Child, &Status, 0) < 0 && errno == EINTR)
		{
		}
		if (!KilledFor.empty())
		{
			OutReason = KilledFor;
			return false;
		}
		return InterpretReader(Status, Bytes, Used, OutSkeleton, OutReason);
	}
}
