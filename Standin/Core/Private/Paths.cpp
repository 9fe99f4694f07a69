// FPaths helpers over the real file system.

#include "Misc/Paths.h"

#include <filesystem>
#include <system_error>

namespace
{
	// Finds the last separator of either kind. A kind that does not occur leaves its index at
	// INDEX_NONE, which sorts below any real index, so taking the larger value works for mixed
	// paths too.
	int32 LastSeparator(const FString& Path)
	{
		int32 Slash = INDEX_NONE;
		int32 Backslash = INDEX_NONE;
		Path.FindLastChar(u'/', Slash);
		Path.FindLastChar(u'\\', Backslash);
		return Slash > Backslash ? Slash : Backslash;
	}
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
	// With no separator, INDEX_NONE + 1 is 0 and the whole path comes back.
	return InPath.Mid(LastSeparator(InPath) + 1);
}

bool FPaths::IsRelative(const FString& InPath)
{
	return !(InPath.StartsWith(TEXT("/")) || InPath.StartsWith(TEXT("\\")) || (InPath.Len() >= 2 && InPath[1] == u':'));
}

void FPaths::NormalizeFilename(FString& InPath)
{
	InPath.ReplaceCharInline(u'\\', u'/', ESearchCase::CaseSensitive);
}

bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
	TArray<FString> Parts;
	const bool bAbsolute = InPath.StartsWith(TEXT("/"));
	const bool bTrailing = InPath.EndsWith(TEXT("/"));
	InPath.ParseIntoArray(Parts, TEXT("/"), true);
	TArray<FString> Out;
	for (const FString& Part : Parts)
	{
		if (Part == TEXT("."))
		{
			continue;
		}
		if (Part == TEXT(".."))
		{
			// A ".." cancels the previous real part, but unmatched ones pile up in a relative
			// path: "a/../../b" becomes "../b".
			if (Out.IsEmpty() || Out.Last() == TEXT(".."))
			{
				if (bAbsolute)
				{
					// An absolute path cannot climb above its root, so "/a/../.." fails here with
					// InPath untouched, as it is written only after the loop.
					return false;
				}
				Out.Add(Part);
			}
			else
			{
				Out.Pop();
			}
			continue;
		}
		Out.Add(Part);
	}
	InPath = (bAbsolute ? FString(TEXT("/")) : FString()) + FString::Join(Out, TEXT("/"));
	// "/a/../" has already become "/", so a trailing slash is restored only behind a real part.
	if (bTrailing && !Out.IsEmpty())
	{
		InPath += TEXT("/");
	}
	return true;
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	std::error_code Error;
	return ConvertRelativePathToFull(standin::from_utf8(std::filesystem::current_path(Error).string()), InPath);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
	FString FullPath = InPath;
	// Separators are unified first because the collapse below splits on '/' alone.
	NormalizeFilename(FullPath);
	if (IsRelative(FullPath))
	{
		FString Base = BasePath;
		NormalizeFilename(Base);
		FullPath = Base / FullPath;
	}
	CollapseRelativeDirectories(FullPath);
	// A fresh string rather than assigning into FullPath: GCC 12 at -O2 misreads the in-place
	// replace as an overlapping copy (-Wrestrict) once it has inlined the collapse above.
	if (FullPath.IsEmpty())
	{
		return FString(TEXT("/"));
	}
	return FullPath;
}
