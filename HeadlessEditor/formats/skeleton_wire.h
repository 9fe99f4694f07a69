// An imported skeleton as bytes, for the model reader process to hand its result to the editor over
// a pipe. Both ends are the same program on the same machine, so numbers travel as they are in
// memory; the reading end still checks every length against what arrived.

#pragma once

#include <string>

namespace HeadlessEditor
{
	struct FImportedSkeleton;

	std::string EncodeSkeleton(const FImportedSkeleton& Skeleton);
	std::string EncodeFailure(const std::string& Reason);

	enum class EWireResult
	{
		Skeleton,
		Failure,
		Garbled,
	};

	// A skeleton fills OutSkeleton, a failure fills OutReason; Garbled when the bytes are neither.
	EWireResult DecodeReaderResult(const std::string& Bytes, FImportedSkeleton& OutSkeleton, std::string& OutReason);
}
