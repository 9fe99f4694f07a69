// scripts/install-gltf-validator, run with stand-ins of node, npm and Debian's package tools on an
// otherwise empty PATH: where it installs the validator, that an installed one is left alone without
// the network, and what it says when it cannot install one.

#include "script_stand_ins.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	namespace fs = std::filesystem;

	const std::string Script = KELVIMO_SOURCE_DIR "/scripts/install-gltf-validator";

	using setup_tests::ReadFile;
	using setup_tests::WriteTool;

	// The version the script pins, read from the script.
	std::string PinnedVersion()
	{
		// Match points into Text, so Text is a named variable that outlives it, and str() copies
		// the version out before both go. The leading newline in the pattern accepts version= only
		// at the start of a line, not as the tail of a longer variable name. Without such a line
		// the result is empty.
		std::smatch Match;
		const std::string Text = ReadFile(Script);
		return std::regex_search(Text, Match, std::regex("\nversion=\"([^\"]+)\"")) ? Match[1].str() : std::string();
	}

	void WritePackage(const fs::path& Folder, const std::string& Version)
	{
		fs::create_directories(Folder / "node_modules" / "gltf-validator");
		// The temporary stream is closed at the end of this statement, so the file is complete
		// before the script reads it.
		std::ofstream(Folder / "node_modules" / "gltf-validator" / "package.json") << "{\n  \"name\": \"gltf-validator\",\n  \"version\": \"" << Version << "\"\n}\n";
	}

	// The defaults describe a machine where all goes well: root, node and npm at hand, and an npm
	// that installs what it is asked for. A test changes only the fields its case is about.
	struct FMachine
	{
		bool bHasNode = true;
		int Uid = 0;
		// The version the stand-in npm installs (empty: the one asked for), and its exit status.
		std::string NpmGives;
		int NpmStatus = 0;
		// The variables the script is run with besides PATH and HOME (folders under the machine's).
		std::string Environment;
		// A version already in the folder the script installs into, under the machine's folder.
		std::string Installed;
		// Used only when Installed is not empty.
		std::string InstalledFolder;
	};

	// Folder is still on disk when this is returned, so a test can look at what was installed; the
	// test then has to remove it.
	struct FRun
	{
		int ExitCode = -1;
		std::string Out;
		std::string Err;
		std::string NpmCalls;
		std::string AptCalls;
		fs::path Folder;
	};

	FRun RunScript(const FMachine& Machine)
	{
		std::string Pattern = (fs::temp_directory_path() / "kelvimo-validator-setup-XXXXXX").string();
		EXPECT_NE(mkdtemp(Pattern.data()), nullptr);
		FRun Run;
		Run.Folder = Pattern;
		const fs::path Bin = Run.Folder / "bin";
		fs::create_directory(Bin);
		if (Machine.bHasNode)
		{
			WriteTool(Bin / "node", "exit 0\n");
			// npm install --prefix <folder> ... <package>@<version>: the package's package.json.
			WriteTool(Bin / "npm",
				"echo \"npm $*\" >> \"$FAKE_NPM_LOG\"\n"
				"while [ $# -gt 0 ]; do case \"$1\" in --prefix) Prefix=\"$2\"; shift ;; gltf-validator@*) Version=\"${1#gltf-validator@}\" ;; esac; shift; done\n"
				"[ \"$FAKE_NPM_STATUS\" = 0 ] || exit \"$FAKE_NPM_STATUS\"\n"
				"mkdir -p \"$Prefix/node_modules/gltf-validator\"\n"
				"printf '{\\n  \"version\": \"%s\"\\n}\\n' \"${FAKE_NPM_GIVES:-$Version}\" > \"$Prefix/node_modules/gltf-validator/package.json\"\n");
		}
		// Debian's tools, as scripts/install-dependencies uses them: only npm is missing.
		WriteTool(Bin / "dpkg-query", "for Package; do :; done\n[ \"$Package\" = npm ] && exit 1\nprintf 'install ok installed'\n");
		WriteTool(Bin / "id", "echo \"$FAKE_UID\"\n");
		// Reports success but installs nothing, so npm is as absent after the call as before it.
		WriteTool(Bin / "apt-get", "echo \"apt-get $*\" >> \"$FAKE_APT_LOG\"\n");
		// The PATH holds nothing but Bin, so each system program the run needs by name has to be
		// linked here. One that is on neither folder is left out without an error.
		for (const char* Tool : {"bash", "dirname", "mkdir", "sed", "head", "grep", "sort"})
		{
			for (const char* Dir : {"/usr/bin", "/bin"})
			{
				if (fs::exists(fs::path(Dir) / Tool))
				{
					fs::create_symlink(fs::path(Dir) / Tool, Bin / Tool);
					break;
				}
			}
		}
		if (!Machine.Installed.empty())
		{
			WritePackage(Run.Folder / Machine.InstalledFolder, Machine.Installed);
		}
		const std::string Here = Run.Folder.string();
		// Each @ in Environment becomes the machine's folder: "XDG_CACHE_HOME=@xdg" turns into a
		// path ending in "/xdg". Environment is not quoted, so two assignments in it reach env as
		// two words. HOME lies in the same folder, which keeps the default cache path away from
		// the real user's, and the cd does the same for relative paths.
		const std::string Command = "cd '" + Here + "' && env -i PATH='" + Bin.string() + "' HOME='" + Here + "/home' " +
			std::regex_replace(Machine.Environment, std::regex("@"), Here + "/") + " FAKE_UID=" + std::to_string(Machine.Uid) + " FAKE_NPM_STATUS=" +
			std::to_string(Machine.NpmStatus) + " FAKE_NPM_GIVES='" + Machine.NpmGives + "' FAKE_NPM_LOG='" + Here + "/npm.log' FAKE_APT_LOG='" + Here +
			"/apt.log' /bin/bash '" + Script + "' > '" + Here + "/out' 2> '" + Here + "/err'";
		const int Status = std::system(Command.c_str());
		Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
		Run.Out = ReadFile(Run.Folder / "out");
		Run.Err = ReadFile(Run.Folder / "err");
		Run.NpmCalls = fs::exists(Run.Folder / "npm.log") ? ReadFile(Run.Folder / "npm.log") : std::string();
		Run.AptCalls = fs::exists(Run.Folder / "apt.log") ? ReadFile(Run.Folder / "apt.log") : std::string();
		return Run;
	}
}

TEST(InstallGltfValidator, InstallsThePinnedVersionIntoTheCacheFolderOutsideTheCheckout)
{
	const std::string Version = PinnedVersion();
	// An empty version would weaken the searches below to a bare "gltf-validator@", so the test
	// stops here.
	ASSERT_FALSE(Version.empty()) << "no version=\"...\" line in " << Script;
	struct FRow
	{
		const char* Name;
		std::string Environment;
		// Under the machine's folder.
		std::string Folder;
	};
	// The rows go from the weakest setting to the strongest. The last one sets both variables and
	// expects "mine", so KELVIMO_GLTF_VALIDATOR_DIR has to win over XDG_CACHE_HOME.
	const std::vector<FRow> Rows = {
		{"the user's cache folder", "", "home/.cache/kelvimo/gltf-validator"},
		{"XDG_CACHE_HOME", "XDG_CACHE_HOME=@xdg", "xdg/kelvimo/gltf-validator"},
		{"a folder of one's own", "XDG_CACHE_HOME=@xdg KELVIMO_GLTF_VALIDATOR_DIR=@mine", "mine"},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		FMachine Machine;
		Machine.Environment = Row.Environment;
		const FRun Run = RunScript(Machine);
		EXPECT_EQ(Run.ExitCode, 0) << Run.Err;
		const std::string Prefix = (Run.Folder / Row.Folder).string();
		// The space after the prefix ends the argument; without it, a folder whose name merely
		// begins the same way would pass.
		EXPECT_NE(Run.NpmCalls.find("npm install --prefix " + Prefix + " "), std::string::npos) << Run.NpmCalls;
		// The newline makes this the last argument of the call and rules out a longer version that
		// starts with the pinned one.
		EXPECT_NE(Run.NpmCalls.find(" gltf-validator@" + Version + "\n"), std::string::npos) << Run.NpmCalls;
		EXPECT_TRUE(fs::exists(Run.Folder / Row.Folder / "node_modules" / "gltf-validator" / "package.json"));
		EXPECT_EQ(Run.AptCalls, "");
		fs::remove_all(Run.Folder);
	}
}

TEST(InstallGltfValidator, AnInstalledValidatorIsKeptAndAnotherVersionReplaced)
{
	const std::string Version = PinnedVersion();
	// The installed version is read from the script, so this case still holds when the pin is
	// moved.
	FMachine SetUp;
	SetUp.Installed = Version;
	SetUp.InstalledFolder = "home/.cache/kelvimo/gltf-validator";
	const FRun Kept = RunScript(SetUp);
	EXPECT_EQ(Kept.ExitCode, 0) << Kept.Err;
	EXPECT_EQ(Kept.NpmCalls, "") << "an installed validator needs no network";
	EXPECT_EQ(Kept.Out + Kept.Err, "");
	fs::remove_all(Kept.Folder);

	// A copy of the first machine with another version in the same folder, so the version is the
	// one thing that can bring npm into play.
	FMachine Older = SetUp;
	Older.Installed = "2.0.0-dev.3.2";
	const FRun Replaced = RunScript(Older);
	EXPECT_EQ(Replaced.ExitCode, 0) << Replaced.Err;
	EXPECT_NE(Replaced.NpmCalls.find("gltf-validator@" + Version), std::string::npos) << Replaced.NpmCalls;
	fs::remove_all(Replaced.Folder);
}

TEST(InstallGltfValidator, WhatItCannotInstallItSaysAndFails)
{
	struct FRow
	{
		const char* Name;
		FMachine Machine;
		std::string Error;
		std::string AptCalls;
	};
	FMachine NpmFails;
	NpmFails.NpmStatus = 1;
	// npm reports success here but leaves 1.0.0 behind, so the script cannot go by npm's exit
	// status and has to read the installed version.
	FMachine WrongVersion;
	WrongVersion.NpmGives = "1.0.0";
	FMachine NoNodeNotRoot;
	NoNodeNotRoot.bHasNode = false;
	NoNodeNotRoot.Uid = 1000;
	FMachine NoNodeRoot;
	NoNodeRoot.bHasNode = false;
	// The two rows without node differ in the user alone. User 1000 gets the advice and no apt-get
	// call; root gets both apt-get calls and then the error, because npm is looked for again
	// afterwards.
	const std::vector<FRow> Rows = {
		{"npm fails (no network)", NpmFails, "npm could not install gltf-validator@" + PinnedVersion(), ""},
		{"npm installs another version", WrongVersion, "does not hold gltf-validator " + PinnedVersion() + " after npm install", ""},
		{"no node or npm, not root: told what to install", NoNodeNotRoot, "Missing Debian packages: npm", ""},
		// The stand-in apt-get installs nothing, so npm is still missing after it.
		{"no node or npm, as root: Debian's npm installed first", NoNodeRoot, "cannot install the glTF validator without node and npm",
			"apt-get update\napt-get install -y --no-install-recommends npm\n"},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		const FRun Run = RunScript(Row.Machine);
		EXPECT_EQ(Run.ExitCode, 1);
		EXPECT_NE(Run.Err.find(Row.Error), std::string::npos) << Run.Err;
		EXPECT_EQ(Run.AptCalls, Row.AptCalls);
		fs::remove_all(Run.Folder);
	}
}
