// Module rules as UnrealBuildTool reads them: editor-only dependencies count only for editor targets,
// UnrealEd refuses any other target, and what the reader cannot evaluate stops it with file and line.

#include "command_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// The outcome of one run of the rules reader: its exit code, the module names from its two
	// output lists, and its error text. The lists stay empty when the reader prints no matching
	// line, so callers check ExitCode before they trust the absence of a name.
	struct FRulesRead
	{
		int ExitCode = -1;
		std::vector<std::string> Public;
		std::vector<std::string> Private;
		std::string Errors;
	};

	// The caller must have checked that the line starts with the prefix. Empty parts are dropped,
	// so "PUBLIC;A;;B" gives A and B, and "PUBLIC;" alone gives an empty list.
	std::vector<std::string> SplitList(const std::string& Line, const std::string& Prefix)
	{
		std::vector<std::string> Names;
		std::stringstream Stream(Line.substr(Prefix.size()));
		std::string Name;
		while (std::getline(Stream, Name, ';'))
		{
			if (!Name.empty())
			{
				Names.push_back(Name);
			}
		}
		return Names;
	}

	// Runs the reader as a separate process. The lists come from its standard output, while its
	// standard error goes through a temporary file, so that messages cannot mix with the lists.
	FRulesRead ReadRules(const std::string& RulesFile, const std::string& TargetType)
	{
		// The process id keeps test programs that run at the same time from sharing the file.
		// Within one process the runs follow one another, so the name can be reused.
		const std::string ErrorFile = std::filesystem::temp_directory_path() / ("build_rules_" + std::to_string(::getpid()) + ".err");
		const std::string Command =
			std::string(PYTHON_PATH) + " " + RULES_READER_PATH + " --target-type " + TargetType + " " + RulesFile + " 2>" + ErrorFile;
		const kelvimo_tests::FCommandRun Ran = kelvimo_tests::RunCommand(Command);
		FRulesRead Read;
		Read.ExitCode = Ran.ExitStatus;
		const std::string& Output = Ran.Output;
		std::stringstream Lines(Output);
		std::string Line;
		while (std::getline(Lines, Line))
		{
			// Searching backwards from position 0 can match only at the start of the line, so this
			// is a prefix test. A second line with the same prefix would replace the earlier list.
			if (Line.rfind("PUBLIC;", 0) == 0)
			{
				Read.Public = SplitList(Line, "PUBLIC;");
			}
			else if (Line.rfind("PRIVATE;", 0) == 0)
			{
				Read.Private = SplitList(Line, "PRIVATE;");
			}
		}
		std::ifstream ErrorStream(ErrorFile);
		// The whole text is copied into the result before the file is removed.
		Read.Errors.assign(std::istreambuf_iterator<char>(ErrorStream), std::istreambuf_iterator<char>());
		std::filesystem::remove(ErrorFile);
		return Read;
	}

	bool Has(const std::vector<std::string>& Names, const std::string& Name)
	{
		return std::find(Names.begin(), Names.end(), Name) != Names.end();
	}

	const std::string SourceDir = KELVIMO_SOURCE_DIR;
	// Shared by the tests of both modules, so a name added here is required of the editor module
	// in editor targets and forbidden to both modules elsewhere.
	const std::vector<std::string> EditorOnly = {"UnrealEd", "ToolMenus", "AnimGraph", "BlueprintGraph"};
}

// Checks both directions: an editor target must list every editor-only module, in either list, and
// the other targets must list none of them.
TEST(BuildRules, EditorModuleListsEditorOnlyDependenciesOnlyForEditorTargets)
{
	const std::string Rules = SourceDir + "/Source/kelvimo/kelvimo.Build.cs";
	const FRulesRead Editor = ReadRules(Rules, "Editor");
	ASSERT_EQ(Editor.ExitCode, 0) << Editor.Errors;
	for (const std::string& Module : EditorOnly)
	{
		SCOPED_TRACE(Module);
		EXPECT_TRUE(Has(Editor.Public, Module) || Has(Editor.Private, Module));
	}
	// The loop above accepts either list, but this module has to be in the public one, because
	// whoever includes the public header needs it too.
	EXPECT_TRUE(Has(Editor.Public, "AnimGraph")) << "the node's public header derives from AnimGraph's node base";

	for (const char* TargetType : {"Game", "Client", "Server"})
	{
		SCOPED_TRACE(TargetType);
		const FRulesRead Game = ReadRules(Rules, TargetType);
		// A failed read would give empty lists, and the checks for absent names would then pass
		// without proving anything.
		ASSERT_EQ(Game.ExitCode, 0) << Game.Errors;
		for (const std::string& Module : EditorOnly)
		{
			EXPECT_FALSE(Has(Game.Public, Module) || Has(Game.Private, Module)) << Module;
		}
		// Shows that the list was really filled for this target and that leaving out the editor
		// modules did not drop the ordinary dependencies.
		EXPECT_TRUE(Has(Game.Public, "Core"));
		EXPECT_TRUE(Has(Game.Public, "kelvimo_runtime"));
	}
}

// The editor target is included because here the names must be absent even where they would be
// allowed.
TEST(BuildRules, RuntimeModuleNeedsNoEditorModuleInAnyTarget)
{
	const std::string Rules = SourceDir + "/Source/kelvimo_runtime/kelvimo_runtime.Build.cs";
	for (const char* TargetType : {"Editor", "Game"})
	{
		SCOPED_TRACE(TargetType);
		const FRulesRead Read = ReadRules(Rules, TargetType);
		ASSERT_EQ(Read.ExitCode, 0) << Read.Errors;
		for (const std::string& Module : EditorOnly)
		{
			EXPECT_FALSE(Has(Read.Public, Module) || Has(Read.Private, Module)) << Module;
		}
	}
}

// The editor run shows that the rules file can be read at all, so the failures that follow come
// from the target type.
TEST(BuildRules, UnrealEdRefusesEveryTargetButTheEditorNamingIt)
{
	const std::string Rules = SourceDir + "/Standin/UnrealEd/UnrealEd.Build.cs";
	EXPECT_EQ(ReadRules(Rules, "Editor").ExitCode, 0);
	for (const char* TargetType : {"Game", "Client", "Server", "Program"})
	{
		SCOPED_TRACE(TargetType);
		const FRulesRead Read = ReadRules(Rules, TargetType);
		EXPECT_EQ(Read.ExitCode, 1);
		EXPECT_NE(Read.Errors.find("UnrealEd.Build.cs:"), std::string::npos) << Read.Errors;
		// For "Game" the text sought begins "for a Game target:", which ties the error to the
		// target requested in this pass.
		EXPECT_NE(Read.Errors.find(std::string("for a ") + TargetType + " target: Unable to instantiate UnrealEd module for non-editor targets."),
			std::string::npos)
			<< Read.Errors;
	}
}

TEST(BuildRules, ConditionsBranchesAndWhatTheReaderCannotEvaluate)
{
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("build_rules_cases_" + std::to_string(::getpid()));
	std::filesystem::create_directories(Dir);
	const std::string Head = "using UnrealBuildTool;\npublic class M : ModuleRules\n{\n\tpublic M(ReadOnlyTargetRules Target) : base(Target)\n\t{\n";
	const std::string Tail = "\t}\n}\n";
	struct FRow
	{
		const char* Name;
		std::string Body;
		const char* TargetType;
		std::vector<std::string> Public;
		// When this is empty the row expects success and compares Public. Otherwise it expects
		// exit code 1 with this text in the errors, and Public is not looked at.
		std::string Error;
	};
	const FRow Rows[] = {
		{"else branch for a game", "if (Target.bBuildEditor) { PublicDependencyModuleNames.Add(\"A\"); } else { PublicDependencyModuleNames.Add(\"B\"); }\n",
			"Game", {"B"}, ""},
		{"negation and target type", "if (!Target.bBuildEditor && Target.Type == TargetType.Server) { PublicDependencyModuleNames.Add(\"S\"); }\n", "Server",
			{"S"}, ""},
		{"else if chain", "if (Target.Type == TargetType.Game) { } else if (Target.bBuildEditor) { PublicDependencyModuleNames.AddRange(new string[] { \"E\", \"F\" }); }\n",
			"Editor", {"E", "F"}, ""},
		{"commented-out names do not count", "// PublicDependencyModuleNames.Add(\"Gone\");\n/* PublicDependencyModuleNames.Add(\"Gone\"); */\n", "Editor", {}, ""},
		{"unknown condition", "\n\nif (Target.Platform == UnrealTargetPlatform.Win64) { PublicDependencyModuleNames.Add(\"W\"); }\n", "Editor", {},
			"M.Build.cs:8: error: the stand-in's rules reader cannot evaluate 'Target.Platform'"},
		{"names from a variable", "PublicDependencyModuleNames.Add(SomeName);\n", "Editor", {},
			"M.Build.cs:6: error: module names must be string literals, not 'SomeName'"},
		{"unknown statement", "PublicIncludePaths.Add(\"x\");\n", "Editor", {},
			"M.Build.cs:6: error: the stand-in's rules reader does not know the statement beginning 'PublicIncludePaths.Add'"},
		{"branch without braces", "if (Target.bBuildEditor) PublicDependencyModuleNames.Add(\"A\");\n", "Editor", {}, "error: write the branch of an if in braces"},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		const std::string Rules = (Dir / "M.Build.cs").string();
		// The unnamed stream is destroyed at the end of the statement, which flushes and closes
		// the file before the reader opens it. Opening it also discards the previous row's text.
		std::ofstream(Rules) << Head << Row.Body << Tail;
		const FRulesRead Read = ReadRules(Rules, Row.TargetType);
		if (Row.Error.empty())
		{
			EXPECT_EQ(Read.ExitCode, 0) << Read.Errors;
			// Vector equality compares order as well as content, so "E" must come before "F" in
			// the AddRange row.
			EXPECT_EQ(Read.Public, Row.Public);
		}
		else
		{
			EXPECT_EQ(Read.ExitCode, 1);
			// The text is sought anywhere in the errors, so the directory printed before the file
			// name does not matter.
			EXPECT_NE(Read.Errors.find(Row.Error), std::string::npos) << Read.Errors;
		}
	}
	std::filesystem::remove_all(Dir);
}
