// FPaths helpers over the real file system.

#include "Misc/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace
{
	std::filesystem::path ToStd(const FString& Path)
	{
		return std::filesystem::path(standin::to_utf8(Path));
	}

	FString WithTrailingSlash(FString Path)
	{
		if (!Path.EndsWith(TEXT("/")))
		{
			Path += TEXT("/");
		}
		return Path;
	}

	FString FromEnvironment(const char* Name, const FString& Fallback)
	{
		const char* Value = std::getenv(Name);
		return Value && *Value ? WithTrailingSlash(standin::from_utf8(Value)) : Fallback;
	}

	int32 LastSeparator(const FString& Path)
	{
		int32 Slash = INDEX_NONE;
		int32 Backslash = INDEX_NONE;
		Path.FindLastChar(u'/', Slash);
		Path.FindLastChar(u'\\', Backslash);
		return Slash > Backslash ? Slash : Backslash;
	}
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
	const FString Filename = GetCleanFilename(InPath);
	int32 DotPos = INDEX_NONE;
	if (Filename.FindLastChar(u'.', DotPos))
	{
		return Filename.Mid(bIncludeDot ? DotPos : DotPos + 1);
	}
	return FString();
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
	return InPath.Mid(LastSeparator(InPath) + 1);
}

FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
	FString Wk = bRemovePath ? GetCleanFilename(InPath) : InPath;
	const int32 ExtPos = Wk.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	if (ExtPos != INDEX_NONE && ExtPos > LastSeparator(Wk))
	{
		Wk.LeftInline(ExtPos);
	}
	return Wk;
}

FString FPaths::GetPath(const FString& InPath)
{
	const int32 Pos = LastSeparator(InPath);
	return Pos == INDEX_NONE ? FString() : InPath.Left(Pos);
}

FString FPaths::GetPathLeaf(const FString& InPath)
{
	FString Path = InPath;
	while (Path.EndsWith(TEXT("/")) || Path.EndsWith(TEXT("\\")))
	{
		Path.LeftChopInline(1);
	}
	return GetCleanFilename(Path);
}

FString FPaths::ChangeExtension(const FString& InPath, const FString& InNewExtension)
{
	int32 DotPos = InPath.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	if (DotPos != INDEX_NONE && DotPos > LastSeparator(InPath))
	{
		FString Result = InPath.Left(DotPos);
		if (!InNewExtension.IsEmpty())
		{
			if (!InNewExtension.StartsWith(TEXT(".")))
			{
				Result += TEXT(".");
			}
			Result += InNewExtension;
		}
		return Result;
	}
	return InPath;
}

FString FPaths::SetExtension(const FString& InPath, const FString& InNewExtension)
{
	FString Result = InPath;
	const int32 DotPos = InPath.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	if (DotPos != INDEX_NONE && DotPos > LastSeparator(InPath))
	{
		Result = InPath.Left(DotPos);
	}
	if (!InNewExtension.IsEmpty() && !InNewExtension.StartsWith(TEXT(".")))
	{
		Result += TEXT(".");
	}
	return Result + InNewExtension;
}

bool FPaths::FileExists(const FString& InPath)
{
	std::error_code Error;
	return std::filesystem::is_regular_file(ToStd(InPath), Error);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
	std::error_code Error;
	return std::filesystem::is_directory(ToStd(InPath), Error);
}

bool FPaths::IsRelative(const FString& InPath)
{
	return !(InPath.StartsWith(TEXT("/")) || InPath.StartsWith(TEXT("\\")) || (InPath.Len() >= 2 && InPath[1] == u':'));
}

void FPaths::NormalizeFilename(FString& InPath)
{
	InPath.ReplaceCharInline(u'\\', u'/', ESearchCase::CaseSensitive);
}

void FPaths::NormalizeDirectoryName(FString& InPath)
{
	NormalizeFilename(InPath);
	if (InPath.EndsWith(TEXT("/")) && InPath.Len() > 1 && !InPath.EndsWith(TEXT("//")) && !InPath.EndsWith(TEXT(":/")))
	{
		InPath.LeftChopInline(1);
	}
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
			if (Out.IsEmpty() || Out.Last() == TEXT(".."))
			{
				if (bAbsolute)
				{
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
	if (bTrailing && !Out.IsEmpty())
	{
		InPath += TEXT("/");
	}
	return true;
}

void FPaths::RemoveDuplicateSlashes(FString& InPath)
{
	while (InPath.Contains(TEXT("//")))
	{
		InPath.ReplaceInline(TEXT("//"), TEXT("/"), ESearchCase::CaseSensitive);
	}
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	std::error_code Error;
	return ConvertRelativePathToFull(standin::from_utf8(std::filesystem::current_path(Error).string()), InPath);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
	FString FullPath = InPath;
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

bool FPaths::MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo)
{
	FString Target = ConvertRelativePathToFull(InPath);
	FString Source = ConvertRelativePathToFull(FString(InRelativeTo));
	const std::filesystem::path Relative = ToStd(Target).lexically_relative(ToStd(GetPath(Source + TEXT("x"))));
	if (Relative.empty())
	{
		return false;
	}
	InPath = standin::from_utf8(Relative.generic_string());
	return true;
}

void FPaths::MakeStandardFilename(FString& InPath)
{
	NormalizeFilename(InPath);
	if (!IsRelative(InPath))
	{
		CollapseRelativeDirectories(InPath);
	}
}

bool FPaths::IsSamePath(const FString& PathA, const FString& PathB)
{
	return ConvertRelativePathToFull(PathA).Equals(ConvertRelativePathToFull(PathB), ESearchCase::CaseSensitive);
}

FString FPaths::GetProjectFilePath()
{
	return FString();
}

FString FPaths::LaunchDir()
{
	std::error_code Error;
	return WithTrailingSlash(standin::from_utf8(std::filesystem::current_path(Error).string()));
}

// The host (headless editor) can point these at its own layout through the environment.
FString FPaths::EngineDir()
{
	return FromEnvironment("KELVIMO_ENGINE_DIR", LaunchDir() + TEXT("Engine/"));
}

FString FPaths::ProjectDir()
{
	return FromEnvironment("KELVIMO_PROJECT_DIR", LaunchDir());
}

FString FPaths::ProjectPluginsDir()
{
	return ProjectDir() + TEXT("Plugins/");
}

FString FPaths::ProjectSavedDir()
{
	return ProjectDir() + TEXT("Saved/");
}

FString FPaths::ProjectContentDir()
{
	return ProjectDir() + TEXT("Content/");
}

FString FPaths::EnginePluginsDir()
{
	return EngineDir() + TEXT("Plugins/");
}
