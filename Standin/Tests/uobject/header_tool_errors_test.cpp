// The header tool stops on declarations it cannot turn into records, naming the file and line.

#include "command_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
	// Runs the header tool as a separate process on small headers it must refuse, and checks the
	// exit code and the message. Each row of the table carries a complete header text and the
	// error expected for it. RunTool writes that text to a temporary directory, starts the tool
	// through a command line, and hands back its exit code with all it printed. The expected texts
	// include file name and line number, so they depend on how many lines come before the
	// declaration at fault.
	struct FToolRun
	{
		int ExitCode = 0;
		std::string Output;
	};

	// Writes HeaderText as Public/broken.h of a made-up module, runs the tool on it and removes
	// the directory again. The file name is fixed because the expected messages begin with it.
	FToolRun RunTool(const std::string& HeaderText)
	{
		// The process id keeps test processes that run at the same time apart. Calls within one
		// process share the directory, so they have to run one after another.
		const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("header_tool_test_" + std::to_string(::getpid()));
		std::filesystem::create_directories(Dir / "Public");
		const std::filesystem::path Header = Dir / "Public" / "broken.h";
		// The stream is a temporary that is destroyed at the end of this statement. That flushes
		// and closes the file before the tool opens it; a named stream could still hold the text
		// in its buffer.
		std::ofstream(Header) << HeaderText;
		// The redirection at the end merges the error stream into the output, so a message is
		// found whichever stream the tool writes it to.
		const std::string Command = std::string(PYTHON_PATH) + " " + HEADER_TOOL_PATH + " --module broken --package /Script/broken --package-flags 0x10 --module-dir " +
			Dir.string() + " --api-macro BROKEN_API --out " + (Dir / "out").string() + " " + Header.string() + " 2>&1";
		const kelvimo_tests::FCommandRun Ran = kelvimo_tests::RunCommand(Command);
		FToolRun Run;
		Run.Output = Ran.Output;
		Run.ExitCode = Ran.ExitStatus;
		// Removed only after the run has finished and its output has been copied, so the next row
		// starts without this row's header or output.
		std::filesystem::remove_all(Dir);
		return Run;
	}
} // namespace

TEST(HeaderToolErrors, UnsupportedDeclarationsStopWithFileAndLine)
{
	struct FRow
	{
		const char* Name;
		// Owning strings, because each text is put together at run time from Prolog and the row's
		// own part; a pointer to that temporary would dangle.
		std::string Header;
		// Searched for as a substring, so the path before the file name and any further output do
		// not matter.
		std::string Expected;
	};
	const std::string Prolog = "#pragma once\n#include \"broken.generated.h\"\n";
	const FRow Rows[] = {
		{"set property", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tTSet<int32> Values;\n};\n",
			"broken.h:7: error: property 'Values' has a type the header tool does not support"},
		{"container in a container", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tTArray<TArray<int32>> Values;\n};\n",
			"broken.h:7: error: property 'Values': containers inside containers are not supported"},
		{"array of an unsupported element", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tTArray<TWeakPtr<int32>> Values;\n};\n",
			"broken.h:7: error: property 'Values' has a type the header tool does not support"},
		{"map keyed by a struct", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tTMap<FThing, int32> Values;\n};\n",
			"broken.h:7: error: property 'Values': the map key type 'FThing' has no hash"},
		{"noexport struct with a body macro", Prolog + "USTRUCT(noexport)\nstruct FBroken\n{\n\tGENERATED_BODY()\n};\n",
			"broken.h:3: error: noexport struct FBroken must not have a GENERATED_BODY()"},
		{"unknown class specifier", Prolog + "UCLASS(Shiny)\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n};\n",
			"broken.h:3: error: unknown class specifier 'Shiny'"},
		{"unknown property specifier", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(Sparkly)\n\tint32 Value;\n};\n",
			"broken.h:7: error: unknown property specifier 'Sparkly'"},
		{"missing body macro", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n};\n", "broken.h:3: error: UBroken has no GENERATED_BODY()"},
		{"class without prefix", Prolog + "UCLASS()\nclass Broken : public UObject\n{\n\tGENERATED_BODY()\n};\n",
			"broken.h:3: error: reflected class 'Broken' needs a U or A prefix"},
		{"class specifier the tool does not do", Prolog + "UCLASS(Placeable)\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n};\n",
			"broken.h:3: error: class specifier 'Placeable' is not implemented by the stand-in's header tool"},
		{"noexport class", Prolog + "UCLASS(NoExport)\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n};\n",
			"broken.h:3: error: class specifier 'NoExport' is not implemented by the stand-in's header tool"},
		{"property specifier the tool does not do", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(ReplicatedUsing = OnRep)\n\tint32 Value;\n};\n",
			"broken.h:7: error: property specifier 'ReplicatedUsing' is not implemented by the stand-in's header tool"},
		{"display name outside meta", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(DisplayName = \"Shown\")\n\tint32 Value;\n};\n",
			"broken.h:7: error: unknown property specifier 'DisplayName'"},
		{"implementable event", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(BlueprintImplementableEvent)\n\tint32 Ask() const;\n};\n",
			"broken.h:7: error: BlueprintImplementableEvent is not implemented by the stand-in's header tool"},
		{"callable member function", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(BlueprintCallable)\n\tvoid Go();\n};\n",
			"broken.h:7: error: BlueprintCallable function 'Go' is not static: the stand-in's header tool only writes static ones"},
		{"callable with a parameter it cannot read", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(BlueprintCallable)\n\tstatic void Go(float Speed);\n};\n",
			"broken.h:7: error: parameter 'Speed' of BlueprintCallable function 'Go' is a 'float'; the stand-in's header tool writes parameters of int32, bool"},
		{"callable returning what it cannot write", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(BlueprintCallable)\n\tstatic FString Go();\n};\n",
			"broken.h:7: error: BlueprintCallable function 'Go' returns 'FString'; the stand-in's header tool writes functions returning void, int32, bool"},
		{"callable native event", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(BlueprintCallable, BlueprintNativeEvent)\n\tvoid Go();\n};\n",
			"broken.h:7: error: BlueprintCallable on a BlueprintNativeEvent is not implemented by the stand-in's header tool"},
		{"pure function", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(BlueprintPure)\n\tstatic int32 Go();\n};\n",
			"broken.h:7: error: function specifier 'BlueprintPure' is not implemented by the stand-in's header tool"},
		{"function without specifiers", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvoid Go();\n};\n",
			"broken.h:7: error: UFUNCTION without BlueprintNativeEvent or BlueprintCallable: the stand-in's header tool makes no other reflected functions"},
		{"function metadata", Prolog + "UCLASS()\nclass UBroken : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(BlueprintNativeEvent, meta = (Keywords = \"x\"))\n\tvoid Go();\n};\n",
			"broken.h:7: error: function metadata is not implemented by the stand-in's header tool"},
		{"reflected enum", Prolog + "UENUM()\nenum class EBroken : uint8\n{\n\tOne\n};\n",
			"broken.h:3: error: UENUM is not supported by the stand-in's header tool"},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		const FToolRun Run = RunTool(Row.Header);
		// The exact code matters: a shell reports 127 when it cannot find a command, so a test
		// that accepted any failure could pass without the tool having run.
		EXPECT_EQ(Run.ExitCode, 1);
		// On failure the complete output is printed, since the missing text alone would not show
		// what the tool said instead.
		EXPECT_NE(Run.Output.find(Row.Expected), std::string::npos) << Run.Output;
	}
}
