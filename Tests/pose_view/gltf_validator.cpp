/*
 * Finds a node install of the Khronos validator, runs it on one glTF file through the shell and
 * turns the JSON it prints into counts and readable lines. FindModules comes first: the folder it
 * returns is the Modules that Validate hands to node as NODE_PATH. ExpectValid wraps Validate and
 * turns its report into test expectations. Nothing is cached between calls, so the environment is
 * read afresh each time.
 */
#include "gltf_validator.h"

#include "command_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace gltf_validator
{
	namespace
	{
		std::string Environment(const char* Name)
		{
			const char* Value = std::getenv(Name);
			// An unset variable and an empty one both come back as an empty string, so callers
			// treat them alike.
			return Value != nullptr ? std::string(Value) : std::string();
		}

		// The same folder scripts/install-gltf-validator installs into.
		std::filesystem::path InstallFolder()
		{
			if (!Environment("KELVIMO_GLTF_VALIDATOR_DIR").empty())
			{
				return Environment("KELVIMO_GLTF_VALIDATOR_DIR");
			}
			const std::filesystem::path Cache = !Environment("XDG_CACHE_HOME").empty() ? std::filesystem::path(Environment("XDG_CACHE_HOME"))
																					   : std::filesystem::path(Environment("HOME")) / ".cache";
			return Cache / "kelvimo" / "gltf-validator";
		}
	}

	std::string FindModules(std::string& OutWhyNot)
	{
		const std::string Install = "install it with scripts/install-gltf-validator";
		if (kelvimo_tests::RunCommand("command -v node > /dev/null 2>&1").ExitStatus != 0)
		{
			OutWhyNot = "the Khronos glTF validator cannot run: there is no node program; " + Install;
			return std::string();
		}
		const std::filesystem::path Modules = InstallFolder() / "node_modules";
		if (!std::filesystem::exists(Modules / "gltf-validator" / "package.json"))
		{
			OutWhyNot = "the Khronos glTF validator is not installed in " + InstallFolder().string() + "; " + Install;
			return std::string();
		}
		return Modules.string();
	}

	bool IsRequired()
	{
		// Only the exact value 1 counts; "true" or "0" leaves the tests skipping.
		return Environment("KELVIMO_REQUIRE_GLTF_VALIDATOR") == "1";
	}

	FReport Validate(const std::string& Modules, const std::string& Path)
	{
		FReport Report;
		const std::string Script = std::string(KELVIMO_SOURCE_DIR) + "/Tests/pose_view/validate_gltf.js";
		// Error output is merged in, so when node fails its complaint lands in Run.Output and from
		// there in the report's text.
		const kelvimo_tests::FCommandRun Run = kelvimo_tests::RunCommand("NODE_PATH=" + kelvimo_tests::ShellQuoted(Modules) + " timeout 60 node " +
			kelvimo_tests::ShellQuoted(Script) + " " + kelvimo_tests::ShellQuoted(Path) + " 2>&1");
		// With exceptions turned off, output that is not JSON gives a discarded value, which the
		// next check handles.
		const nlohmann::json Json = nlohmann::json::parse(Run.Output, nullptr, false);
		if (Json.is_discarded() || !Json.contains("numErrors"))
		{
			Report.Text = "the validator gave no report (exit status " + std::to_string(Run.ExitStatus) + "): " + Run.Output;
			return Report;
		}
		Report.bRan = true;
		Report.Errors = Json["numErrors"].get<int>();
		Report.Warnings = Json["numWarnings"].get<int>();
		Report.Infos = Json["numInfos"].get<int>();
		for (const nlohmann::json& Message : Json["messages"])
		{
			// A severity of 2 or above, or none at all, is labelled info.
			const std::string Severity = Message.value("severity", -1) == 0 ? "error" : Message.value("severity", -1) == 1 ? "warning"
																														   : "info";
			Report.Text += Severity + " " + Message.value("code", "") + " " + Message.value("pointer", "") + ": " + Message.value("message", "") + "\n";
			if (Severity == "info")
			{
				Report.InfoCodes.push_back(Message.value("code", ""));
			}
		}
		return Report;
	}

	void ExpectValid(const std::string& Modules, const std::string& Path)
	{
		SCOPED_TRACE(Path);
		const FReport Report = Validate(Modules, Path);
		// Stops here when there is no report, since the counts would still be -1; the caller's
		// loop goes on to its next file.
		ASSERT_TRUE(Report.bRan) << Report.Text;
		EXPECT_EQ(Report.Errors, 0) << Report.Text;
		EXPECT_EQ(Report.Warnings, 0) << Report.Text;
		if (Report.Infos > 0)
		{
			std::cout << Path << ": " << Report.Infos << " infos\n"
					  << Report.Text;
		}
	}
}
