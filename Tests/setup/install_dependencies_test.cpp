// scripts/install-dependencies, run with stand-ins of dpkg-query, id, apt-get and sudo on an otherwise
// empty PATH: which packages it asks for, that a set-up machine installs nothing, and what a user who
// is not root is told to run.

#include "script_stand_ins.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	namespace fs = std::filesystem;

	using setup_tests::ReadFile;
	using setup_tests::WriteTool;

	struct FRun
	{
		// -1 is a value no test expects; it also stands for a run that did not end in a normal
		// exit.
		int ExitCode = -1;
		std::string Out;
		std::string Err;
		// What the stand-in apt-get was asked, one call a line.
		std::string AptCalls;
	};

	// A machine on which every package is installed but Missing, as user Uid, with or without sudo.
	FRun RunInstaller(const std::string& Arguments, const std::string& Missing, int Uid, bool bHasSudo)
	{
		// mkdtemp fills in the six X characters in place, so Pattern has to be a writable string,
		// and Folder is made from it only afterwards.
		std::string Pattern = (fs::temp_directory_path() / "kelvimo-setup-XXXXXX").string();
		// EXPECT rather than ASSERT: GoogleTest's fatal assertions return without a value, which
		// does not compile in a function that returns FRun.
		EXPECT_NE(mkdtemp(Pattern.data()), nullptr);
		const fs::path Folder(Pattern);
		const fs::path Bin = Folder / "bin";
		fs::create_directory(Bin);
		// dpkg-query -W -f='${Status}' <package>: installed unless named in FAKE_MISSING.
		WriteTool(Bin / "dpkg-query",
			"for Package; do :; done\n"
			"case \" $FAKE_MISSING \" in *\" $Package \"*) exit 1 ;; esac\n"
			"printf 'install ok installed'\n");
		WriteTool(Bin / "id", "echo \"$FAKE_UID\"\n");
		// Succeeds without installing anything. Lines are appended, so update and install both
		// stay in the log in the order they were called.
		WriteTool(Bin / "apt-get", "echo \"DEBIAN_FRONTEND=$DEBIAN_FRONTEND apt-get $*\" >> \"$FAKE_APT_LOG\"\n");
		if (bHasSudo)
		{
			// Its presence is what changes the advice expected from the script. Were the script to
			// run it, it would fail and leave no apt-get line in the log.
			WriteTool(Bin / "sudo", "exit 1\n");
		}
		// The few other programs the script uses, from the system.
		for (const char* Tool : {"grep", "sort"})
		{
			for (const char* Dir : {"/usr/bin", "/bin"})
			{
				if (fs::exists(fs::path(Dir) / Tool))
				{
					fs::create_symlink(fs::path(Dir) / Tool, Bin / Tool);
					// Where both folders hold the tool, a second link under the same name would
					// make create_symlink throw.
					break;
				}
			}
		}

		const fs::path AptLog = Folder / "apt.log";
		// env -i drops the test's own environment, so nothing set on the developer's machine
		// reaches the script. Bash is called by its full path because Bin does not hold it.
		// Missing is quoted to stay one variable, while Arguments is left bare for the shell to
		// split: "default asan" arrives as two arguments.
		const std::string Command = "env -i PATH='" + Bin.string() + "' FAKE_MISSING='" + Missing + "' FAKE_UID=" +
			std::to_string(Uid) + " FAKE_APT_LOG='" + AptLog.string() + "' /bin/bash '" KELVIMO_SOURCE_DIR "/scripts/install-dependencies' " +
			Arguments + " > '" + (Folder / "out").string() + "' 2> '" + (Folder / "err").string() + "'";
		const int Status = std::system(Command.c_str());

		FRun Run;
		// std::system gives a wait status, not an exit code, so the code has to be unpacked before
		// a test can compare it with 0, 1 or 2.
		Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
		Run.Out = ReadFile(Folder / "out");
		Run.Err = ReadFile(Folder / "err");
		Run.AptCalls = fs::exists(AptLog) ? ReadFile(AptLog) : std::string();
		fs::remove_all(Folder);
		return Run;
	}

	// One update, then one install naming all the packages. The text is compared exactly, so
	// Packages has to be in the order the script gives them.
	std::string AptCalls(const std::string& Packages)
	{
		return "DEBIAN_FRONTEND=noninteractive apt-get update\n"
			   "DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends " +
			Packages + "\n";
	}
}

TEST(InstallDependencies, AsRootInstallsOnlyWhatIsMissingForThePresets)
{
	struct FRow
	{
		const char* Name;
		std::string Arguments;
		std::string Missing;
		// The apt-get calls expected; empty when nothing may be installed.
		std::string Expected;
	};
	// Missing names what the machine lacks, whether or not the presets ask for it: with tsan,
	// clang is missing and still nothing is installed. The order within Missing has no effect; the
	// expected packages are in alphabetical order, so "npm cmake" comes back as "cmake npm".
	const std::vector<FRow> Rows = {
		{"a set-up machine does nothing", "", "", ""},
		{"a set-up machine, every preset", "default asan tsan release fuzz", "", ""},
		{"the default preset's packages", "", "cmake libcairo2-dev", AptCalls("cmake libcairo2-dev")},
		{"no preset is the default preset", "default", "libgtest-dev", AptCalls("libgtest-dev")},
		{"ThreadSanitizer needs nothing more", "tsan", "clang libclang-rt-14-dev libbenchmark-dev", ""},
		{"the clang sanitizer build brings clang's runtime libraries", "asan", "clang libclang-rt-14-dev", AptCalls("clang libclang-rt-14-dev")},
		{"the fuzz target needs clang too", "fuzz", "libclang-rt-14-dev", AptCalls("libclang-rt-14-dev")},
		{"the benchmarks need Google Benchmark", "release", "libbenchmark-dev ninja-build", AptCalls("libbenchmark-dev ninja-build")},
		{"a package two presets ask for is installed once", "asan fuzz", "clang", AptCalls("clang")},
		{"Google Benchmark only for the benchmarks", "asan", "libbenchmark-dev", ""},
		{"the glTF validator needs npm", "gltf-validator", "npm cmake", AptCalls("cmake npm")},
		{"npm only for the glTF validator", "default asan", "npm", ""},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		const FRun Run = RunInstaller(Row.Arguments, Row.Missing, 0, false);
		EXPECT_EQ(Run.ExitCode, 0) << Run.Err;
		EXPECT_EQ(Run.AptCalls, Row.Expected);
		if (Row.Expected.empty())
		{
			EXPECT_EQ(Run.Out + Run.Err, "") << "a set-up machine prints nothing";
		}
	}
}

TEST(InstallDependencies, AnotherUserIsToldTheCommandAndNothingIsInstalled)
{
	struct FRow
	{
		const char* Name;
		bool bHasSudo;
		std::string Command;
	};
	const std::string Install = "apt-get update && apt-get install -y --no-install-recommends cmake liblo-tools";
	const std::vector<FRow> Rows = {
		{"with sudo", true, "sudo sh -c '" + Install + "'"},
		{"without sudo", false, "su -c '" + Install + "'"},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		// The two packages are named here in the reverse of the order the message must use.
		const FRun Run = RunInstaller("", "liblo-tools cmake", 1000, Row.bHasSudo);
		EXPECT_EQ(Run.ExitCode, 1);
		EXPECT_EQ(Run.AptCalls, "");
		EXPECT_NE(Run.Err.find("Missing Debian packages: cmake liblo-tools"), std::string::npos) << Run.Err;
		EXPECT_NE(Run.Err.find(Row.Command), std::string::npos) << Run.Err;
	}

	// With nothing missing, neither root nor sudo is needed, so the script must succeed silently
	// instead of giving the advice above.
	const FRun SetUp = RunInstaller("asan", "", 1000, false);
	EXPECT_EQ(SetUp.ExitCode, 0) << "a set-up machine needs no root\n"
								 << SetUp.Err;
	EXPECT_EQ(SetUp.Out + SetUp.Err, "");
}

TEST(InstallDependencies, AnUnknownPresetStopsBeforeLookingAtPackages)
{
	// The valid preset comes first and cmake is missing, so a script that installed preset by
	// preset would have called apt-get before it reached the misspelt name.
	const FRun Run = RunInstaller("default relase", "cmake", 0, false);
	// 2 stands for a wrong argument, as against 1 for missing packages the user has to install.
	EXPECT_EQ(Run.ExitCode, 2);
	EXPECT_NE(Run.Err.find("unknown preset 'relase'"), std::string::npos) << Run.Err;
	EXPECT_EQ(Run.AptCalls, "");
}
