// Reading a model file's skeleton in a child process. A model file is not trusted: a damaged one
// can crash assimp, recurse it off its stack or make it allocate without end. So the editor runs
// this program again in its reader mode, with limits on memory and processor time, and reads the
// result over a pipe; whatever happens there comes back as one reason.

#pragma once

#include <string>

namespace HeadlessEditor
{
	struct FImportedSkeleton;

	struct FModelReadLimits
	{
		// The reader's address space (or, where a sanitizer reserves its own, its resident memory).
		int MemoryMegabytes = 2048;
		// Processor time; the wall clock allows twice as much, for a reader kept waiting.
		int CpuSeconds = 20;
	};

	// The limits ReadSkeletonIsolated applies; the editor sets them from its command line.
	void SetModelReadLimits(const FModelReadLimits& Limits);
	const FModelReadLimits& GetModelReadLimits();

	// The first argument that puts the program in reader mode; not an option for people.
	inline constexpr const char* ReaderModeArgument = "--internal-read-skeleton";

	// Runs the reader on Path in a child process (this program with ReaderModeArgument). True with
	// OutSkeleton filled, or false with OutReason a clause saying why ("the reader crashed on it
	// (segmentation fault): the file is damaged").
	bool ReadSkeletonIsolated(const std::string& Path, FImportedSkeleton& OutSkeleton, std::string& OutReason);

	// Reader mode: Arguments are the model file, the memory limit in megabytes and the time limit in
	// seconds. Applies the limits, imports, writes the result to standard output and ends the process.
	[[noreturn]] void RunReaderMode(int ArgumentCount, char** Arguments);
}
