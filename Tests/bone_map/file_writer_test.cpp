// Files the user keeps are written whole or reported as not written, and a failed write leaves the
// earlier file as it was.

#include "formats/file_writer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
	std::string Scratch()
	{
		static const std::string Folder = [] {
			std::string Pattern = (std::filesystem::temp_directory_path() / "file-writer-test-XXXXXX").string();
			return std::string(mkdtemp(Pattern.data()));
		}();
		return Folder;
	}

	std::string ReadText(const std::string& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		std::ostringstream Text;
		Text << File.rdbuf();
		return Text.str();
	}

	std::size_t FilesIn(const std::string& Folder)
	{
		std::size_t Count = 0;
		for ([[maybe_unused]] const auto& Entry : std::filesystem::directory_iterator(Folder))
		{
			++Count;
		}
		return Count;
	}
}

TEST(FileWriter, WritesNewAndReplacesEarlierFilesWhole)
{
	const std::string Folder = Scratch() + "/new";
	std::filesystem::create_directories(Folder);
	const std::string Path = Folder + "/preset.json";
	std::string Error;

	ASSERT_TRUE(HeadlessEditor::WriteWholeFile(Path, "first\n", Error)) << Error;
	ASSERT_TRUE(HeadlessEditor::WriteWholeFile(Path, std::string("second\0with a NUL\n", 18), Error)) << Error;

	EXPECT_EQ(ReadText(Path), std::string("second\0with a NUL\n", 18));
	EXPECT_EQ(FilesIn(Folder), 1u) << "no scratch file is left beside it";
}

TEST(FileWriter, AFailedWriteIsReportedAndLeavesTheEarlierFile)
{
	struct FCase
	{
		std::string Name;
		std::string Path;
		std::string Expected;
	};
	const std::vector<FCase> Cases = {
		{"a full device", "/dev/full", "writing it failed: the disk is full"},
		{"a missing folder", Scratch() + "/absent/preset.json", "its folder does not exist"},
		{"a folder", Scratch(), "it is a folder"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		std::string Error;
		EXPECT_FALSE(HeadlessEditor::WriteWholeFile(Case.Path, "content\n", Error));
		EXPECT_NE(Error.find(Case.Expected), std::string::npos) << Error;
	}

	// A file larger than the process may write: the write fails midway, the earlier file stays.
	const std::string Folder = Scratch() + "/kept";
	std::filesystem::create_directories(Folder);
	const std::string Path = Folder + "/kept.json";
	std::string Error;
	ASSERT_TRUE(HeadlessEditor::WriteWholeFile(Path, "earlier\n", Error)) << Error;
	const pid_t Child = fork();
	if (Child == 0)
	{
		signal(SIGXFSZ, SIG_IGN);
		const rlimit Limit{1000, 1000};
		setrlimit(RLIMIT_FSIZE, &Limit);
		std::string ChildError;
		const bool bWritten = HeadlessEditor::WriteWholeFile(Path, std::string(5000, 'x'), ChildError);
		_exit(!bWritten && ChildError.find("writing it failed") != std::string::npos ? 0 : 1);
	}
	int Status = 0;
	ASSERT_EQ(waitpid(Child, &Status, 0), Child);
	EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "the oversized write was not reported as failed";
	EXPECT_EQ(ReadText(Path), "earlier\n");
	EXPECT_EQ(FilesIn(Folder), 1u) << "no scratch file is left beside it";
}
