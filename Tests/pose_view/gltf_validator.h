// The Khronos glTF validator (npm package gltf-validator), as scripts/install-gltf-validator
// installs it: in KELVIMO_GLTF_VALIDATOR_DIR, or in kelvimo/gltf-validator under the user's cache
// folder (XDG_CACHE_HOME, else ~/.cache), run with node. Where it is missing its tests skip and say
// why, unless KELVIMO_REQUIRE_GLTF_VALIDATOR=1 (as CI sets it), which makes that a failure.

#pragma once

#include <string>
#include <vector>

namespace gltf_validator
{
	struct FReport
	{
		// False when the validator could not be run or gave no report; Text says why.
		bool bRan = false;
		int Errors = -1;
		int Warnings = -1;
		int Infos = -1;
		// The report's messages, one a line: severity, code, pointer, message.
		std::string Text;
		std::vector<std::string> InfoCodes;
	};

	// The folder holding node_modules/gltf-validator, or empty with OutWhyNot one sentence saying
	// what is missing and how to install it.
	std::string FindModules(std::string& OutWhyNot);

	// Whether a missing validator fails its tests rather than skipping them.
	bool IsRequired();

	// Validates one .gltf (with its buffer file) or .glb; bounded to a minute.
	FReport Validate(const std::string& Modules, const std::string& Path);

	// Validates the file and expects no error and no warning; infos are printed, not failed.
	void ExpectValid(const std::string& Modules, const std::string& Path);
}

// Skips the test (or, where the validator is required, fails it) when the validator is missing;
// otherwise sets Modules.
#define KELVIMO_FIND_GLTF_VALIDATOR_OR_SKIP(Modules)                            \
	std::string Modules;                                                        \
	{                                                                           \
		std::string WhyNot;                                                     \
		Modules = gltf_validator::FindModules(WhyNot);                          \
		if (Modules.empty())                                                    \
		{                                                                       \
			if (gltf_validator::IsRequired())                                   \
			{                                                                   \
				FAIL() << WhyNot << " (KELVIMO_REQUIRE_GLTF_VALIDATOR is set)"; \
			}                                                                   \
			GTEST_SKIP() << WhyNot;                                             \
		}                                                                       \
	}
