// Makes a USkeleton from a model file, as the editor's importer would: bone names, hierarchy and
// reference pose.

#pragma once

#include <string>

class USkeleton;

namespace HeadlessEditor
{
	struct FImportedSkeleton;

	// A new skeleton object in the transient package, named after the file, holding the bones.
	USkeleton* MakeSkeleton(const std::string& ModelPath, const FImportedSkeleton& Imported);
}
