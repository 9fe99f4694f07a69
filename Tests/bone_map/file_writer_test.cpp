// Files the user keeps are written whole or reported as not written, and a failed write leaves the
// earlier file as it was.

#include "formats/file_writer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

	bool WriteText(const std::string& Path, const std::string& Text)
	{
		std::ofstream File(Path, std::ios::binary);
		File << Text;
		return static_cast<bool>(File.flush());
	}

	enum class EDisk
	{
		Full,
		ReadOnly,
	};

	struct FDiskRun
	{
		// Empty when the job ran; else why no file system of its own could be made here.
		std::string Unavailable;
		std::string Output;
	};

	// Runs Job in a child process with a small file system of its own (a tmpfs in a private mount
	// namespace, so it is gone with the child) on which "earlier.json" holds "earlier\n" and which is
	// then filled to the last byte or made read-only: the faults of a real disk, made the same way
	// for root and for other users. Job's text comes back through a pipe.
	FDiskRun RunOnDisk(EDisk Disk, const std::function<std::string(const std::string& Folder)>& Job)
	{
		std::string Pattern = (std::filesystem::temp_directory_path() / "file-writer-disk-XXXXXX").string();
		const std::string Folder = mkdtemp(Pattern.data());
		int Pipe[2];
		if (pipe(Pipe) != 0)
		{
			return {"no pipe", ""};
		}
		const uid_t User = geteuid();
		const gid_t Group = getegid();
		const pid_t Child = fork();
		if (Child == 0)
		{
			close(Pipe[0]);
			const auto Say = [&](const std::string& Text) {
				const ssize_t Ignored = write(Pipe[1], Text.data(), Text.size());
				static_cast<void>(Ignored);
				_exit(0);
			};
			const bool bRoot = User == 0;
			if (unshare(bRoot ? CLONE_NEWNS : (CLONE_NEWUSER | CLONE_NEWNS)) != 0)
			{
				Say(std::string("!no mount namespace: ") + std::strerror(errno));
			}
			if (!bRoot)
			{
				const bool bMapped = WriteText("/proc/self/setgroups", "deny") && WriteText("/proc/self/uid_map", "0 " + std::to_string(User) + " 1") &&
					WriteText("/proc/self/gid_map", "0 " + std::to_string(Group) + " 1");
				if (!bMapped)
				{
					Say("!no user namespace map");
				}
			}
			if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || mount("tmpfs", Folder.c_str(), "tmpfs", 0, "size=64k") != 0)
			{
				Say(std::string("!no tmpfs mount: ") + std::strerror(errno));
			}
			if (!WriteText(Folder + "/earlier.json", "earlier\n"))
			{
				Say("!the earlier file could not be written");
			}
			if (Disk == EDisk::ReadOnly && mount(nullptr, Folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
			{
				Say(std::string("!no read-only remount: ") + std::strerror(errno));
			}
			if (Disk == EDisk::Full)
			{
				const int Filler = open((Folder + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
				const std::string Block(4096, 'x');
				std::size_t Written = 0;
				while (write(Filler, Block.data(), Block.size()) > 0 && Written < (1u << 20))
				{
					Written += Block.size();
				}
				while (write(Filler, Block.data(), 1) > 0)
				{
				}
				close(Filler);
			}
			Say(Job(Folder));
		}
		close(Pipe[1]);
		std::string Text;
		char Buffer[512];
		ssize_t Count = 0;
		while ((Count = read(Pipe[0], Buffer, sizeof(Buffer))) > 0)
		{
			Text.append(Buffer, static_cast<std::size_t>(Count));
		}
		close(Pipe[0]);
		int Status = 0;
		waitpid(Child, &Status, 0);
		std::filesystem::remove(Folder);
		if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
		{
			return {"", "the job's process ended abnormally"};
		}
		if (!Text.empty() && Text.front() == '!')
		{
			return {Text.substr(1), ""};
		}
		return {"", Text};
	}

	// What a write and a check said on one disk, and what is left there: "<write>|<check>|<files>".
	std::string WriteAndCheckOn(EDisk Disk, FDiskRun& OutRun)
	{
		OutRun = RunOnDisk(Disk, [](const std::string& Folder) {
			std::string WriteError;
			std::string CheckError;
			const bool bWritten = HeadlessEditor::WriteWholeFile(Folder + "/earlier.json", std::string(16384, 'y'), WriteError);
			const bool bWritable = HeadlessEditor::CheckFileCanBeWritten(Folder + "/take.glb", CheckError);
			return (bWritten ? "written" : WriteError) + "|" + (bWritable ? "writable" : CheckError) + "|" + ReadText(Folder + "/earlier.json") + "|" +
				std::to_string(FilesIn(Folder));
		});
		return OutRun.Output;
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

TEST(FileWriter, AFailedWriteOrCheckNamesItsCauseAndLeavesTheEarlierFile)
{
	const std::string File = Scratch() + "/a_file.txt";
	ASSERT_TRUE(WriteText(File, "text\n"));
	struct FCase
	{
		std::string Name;
		std::string Path;
		std::string Written;
		// What the check before a long job says; empty where it cannot know without writing.
		std::string Checked;
	};
	std::vector<FCase> Cases = {
		{"a full device", "/dev/full", "writing it failed: the disk is full", ""},
		{"a missing folder", Scratch() + "/absent/take.glb", "the folder " + Scratch() + "/absent does not exist",
			"the folder " + Scratch() + "/absent does not exist"},
		{"a folder", Scratch(), "it is a folder", "it is a folder"},
		{"a path through a file", File + "/take.glb", File + " is not a folder", File + " is not a folder"},
		{"a path further through a file", File + "/deeper/take.glb", File + " is not a folder", File + " is not a folder"},
		// Not even root may make a file there.
		{"a folder without permission", "/sys/take.glb", "there is no permission to write in the folder /sys",
			"there is no permission to write in the folder /sys"},
	};
	if (geteuid() != 0)
	{
		// Root may write any file, read-only or not; the read-only disk below covers it.
		const std::string ReadOnly = Scratch() + "/read_only.json";
		ASSERT_TRUE(WriteText(ReadOnly, "earlier\n"));
		chmod(ReadOnly.c_str(), 0444);
		Cases.push_back({"a read-only file", ReadOnly, "it is read-only", "it is read-only"});
	}
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		std::string Error;
		EXPECT_FALSE(HeadlessEditor::WriteWholeFile(Case.Path, "content\n", Error));
		EXPECT_EQ(Error, Case.Written);
		std::string CheckError;
		EXPECT_EQ(HeadlessEditor::CheckFileCanBeWritten(Case.Path, CheckError), Case.Checked.empty());
		EXPECT_EQ(CheckError, Case.Checked);
	}
	EXPECT_EQ(ReadText(File), "text\n");
	if (geteuid() != 0)
	{
		EXPECT_EQ(ReadText(Scratch() + "/read_only.json"), "earlier\n");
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

TEST(FileWriter, AFullOrReadOnlyDiskIsNamedAndTheEarlierFileStays)
{
	struct FCase
	{
		EDisk Disk;
		std::string Name;
		// What the write, the check and the folder say: "<write>|<check>|<earlier file>|<files there>".
		std::string Expected;
	};
	const std::vector<FCase> Cases = {
		{EDisk::Full, "a full disk", "writing it failed: the disk is full|the disk is full|earlier\n|2"},
		{EDisk::ReadOnly, "a read-only file system", "the file system is read-only|the file system is read-only|earlier\n|1"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FDiskRun Run;
		const std::string Said = WriteAndCheckOn(Case.Disk, Run);
		if (!Run.Unavailable.empty())
		{
			GTEST_SKIP() << "no file system of its own can be mounted here (" << Run.Unavailable << ")";
		}
		EXPECT_EQ(Said, Case.Expected);
	}
}

TEST(FileWriter, TheCheckLeavesNothingBehindAndTheEarlierFileAsItWas)
{
	const std::string Folder = Scratch() + "/checked";
	std::filesystem::create_directories(Folder);
	ASSERT_TRUE(WriteText(Folder + "/take.glb", "earlier take\n"));
	std::string Error;

	EXPECT_TRUE(HeadlessEditor::CheckFileCanBeWritten(Folder + "/take.glb", Error)) << Error;
	EXPECT_TRUE(HeadlessEditor::CheckFileCanBeWritten(Folder + "/new.glb", Error)) << Error;
	EXPECT_TRUE(HeadlessEditor::CheckFileCanBeWritten("/dev/null", Error)) << Error;

	EXPECT_EQ(ReadText(Folder + "/take.glb"), "earlier take\n");
	EXPECT_EQ(FilesIn(Folder), 1u) << "the scratch file is removed and no new file is made";
}
