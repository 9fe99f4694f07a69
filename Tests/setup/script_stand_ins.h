// What the installer tests share: the files they read back, and the stand-in tools (shell scripts on
// an otherwise empty PATH) that play Debian's package tools, node and npm.

#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace setup_tests
{
	inline std::string ReadFile(const std::filesystem::path& Path)
	{
		std::ifstream Stream(Path);
		std::stringstream Text;
		Text << Stream.rdbuf();
		return Text.str();
	}

	// An executable shell script at Path running Body.
	inline void WriteTool(const std::filesystem::path& Path, const std::string& Body)
	{
		std::ofstream(Path) << "#!/bin/sh\n"
							<< Body;
		std::filesystem::permissions(Path, std::filesystem::perms::owner_all);
	}
}
