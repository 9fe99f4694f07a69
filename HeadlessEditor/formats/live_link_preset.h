// Live Link presets as files: each source's factory class (by path) and connection string, which
// is what Live Link needs to make the source again through the factory's CreateSource.
//
//   { "sources": [ { "factory": "/Script/kelvimo.KelvimoSourceFactory",
//                    "connection_string": "Name=\"kelvimo\"", "source_type": "Kelvimo" } ] }

#pragma once

#include <string>
#include <vector>

namespace HeadlessEditor
{
	struct FSourcePreset
	{
		std::string FactoryPath;
		std::string ConnectionString;
		// What GetSourceType said when saved; shown, never used to re-create.
		std::string SourceType;
	};

	// Written whole or not at all (see WriteWholeFile); OutError is a clause about the file.
	bool WritePresetFile(const std::string& Path, const std::vector<FSourcePreset>& Sources, std::string& OutError);
	bool ReadPresetFile(const std::string& Path, std::vector<FSourcePreset>& OutSources, std::string& OutError);
}
