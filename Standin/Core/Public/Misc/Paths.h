// FPaths: path string helpers.

#pragma once

#include "CoreTypes.h"
#include "Containers/StringView.h"
#include "Containers/UnrealString.h"

#include <utility>

class DLLEXPORT FPaths
{
public:
	// Joins the parts with FString's "/" rule: a separator is added only when neither side brings one,
	// an empty part adds a trailing "/", and nothing is normalised.
	template <typename... PathTypes>
	static FString Combine(PathTypes&&... InPaths)
	{
		const FStringView Parts[] = {ToView(std::forward<PathTypes>(InPaths))...};
		FString Out;
		for (int32 Index = 0; Index < (int32)sizeof...(PathTypes); ++Index)
		{
			if (Index == 0)
			{
				Out.Append(Parts[Index]);
			}
			else
			{
				Out /= Parts[Index];
			}
		}
		return Out;
	}

	static FString GetCleanFilename(const FString& InPath);
	static bool IsRelative(const FString& InPath);
	static void NormalizeFilename(FString& InPath);
	static bool CollapseRelativeDirectories(FString& InPath);
	static FString ConvertRelativePathToFull(const FString& InPath);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);

private:
	static FStringView ToView(const FString& Path)
	{
		return FStringView(Path);
	}
	static FStringView ToView(const TCHAR* Path)
	{
		return FStringView(Path);
	}
	static FStringView ToView(FStringView Path)
	{
		return Path;
	}
};
