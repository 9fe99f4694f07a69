// FPaths::ConvertRelativePathToFull: relative paths join the base, dot parts collapse, and a path
// that collapses to nothing becomes the root.

#include "Misc/Paths.h"

#include "standin/utf8.h"

#include <gtest/gtest.h>

namespace
{
	TEST(PathsFullPath, JoinsRelativePathsToTheBaseAndCollapsesDots)
	{
		struct FCase
		{
			const TCHAR* Base;
			const TCHAR* Path;
			const TCHAR* Expected;
		};
		const FCase Cases[] = {
			{TEXT("/base"), TEXT("x/y.txt"), TEXT("/base/x/y.txt")},
			{TEXT("/base/sub"), TEXT("../x/./y"), TEXT("/base/x/y")},
			{TEXT("/base"), TEXT("/abs/./p/../q"), TEXT("/abs/q")},
			{TEXT("C:\\base"), TEXT("x\\y"), TEXT("C:/base/x/y")},
			{TEXT("a"), TEXT(".."), TEXT("/")},
			{TEXT(""), TEXT("."), TEXT("/")},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(standin::to_utf8(Case.Base) + " + " + standin::to_utf8(Case.Path));
			const FString Result = FPaths::ConvertRelativePathToFull(Case.Base, Case.Path);
			EXPECT_EQ(standin::to_utf8(Case.Expected), standin::to_utf8(Result));
		}
	}
}
