/*
 * Saves a list of sources as a JSON document and loads it again. WritePresetFile builds the
 * document in memory and leaves the storing to WriteWholeFile; ReadPresetFile checks the file,
 * parses it and validates entry by entry. Both return false with a clause in OutError.
 */
#include "formats/live_link_preset.h"

#include "formats/file_writer.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace HeadlessEditor
{
	bool WritePresetFile(const std::string& Path, const std::vector<FSourcePreset>& Sources, std::string& OutError)
	{
		nlohmann::json Document;
		// Set even when Sources is empty, because the reader refuses a document without a
		// "sources" array.
		Document["sources"] = nlohmann::json::array();
		for (const FSourcePreset& Source : Sources)
		{
			Document["sources"].push_back({
				{"factory", Source.FactoryPath},
				{"connection_string", Source.ConnectionString},
				{"source_type", Source.SourceType},
			});
		}
		// The texts come from the engine's strings, so they are UTF-8; should one not be, it is written
		// with a replacement character rather than the save failing halfway.
		return WriteWholeFile(Path, Document.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n", OutError);
	}

	bool ReadPresetFile(const std::string& Path, std::vector<FSourcePreset>& OutSources, std::string& OutError)
	{
		// Entries read before a failing one stay in OutSources, so a caller must go by the return
		// value.
		OutSources.clear();
		// With an error code these queries do not throw; one that fails counts as a missing or
		// unsuitable file.
		std::error_code FileError;
		if (!std::filesystem::exists(Path, FileError))
		{
			OutError = "there is no such file";
			return false;
		}
		if (!std::filesystem::is_regular_file(Path, FileError))
		{
			OutError = "it is not a file";
			return false;
		}
		std::ifstream Stream(Path);
		std::stringstream Buffer;
		Buffer << Stream.rdbuf();
		try
		{
			// An empty file ends up here as empty text, which the parser rejects with an exception
			// caught below.
			const nlohmann::json Document = nlohmann::json::parse(Buffer.str());
			// The order matters: a const JSON object may only be indexed with a key it has, so
			// contains comes before each lookup.
			if (!Document.is_object() || !Document.contains("sources") || !Document["sources"].is_array())
			{
				OutError = "a preset is an object with a \"sources\" list";
				return false;
			}
			for (const nlohmann::json& Entry : Document["sources"])
			{
				if (!Entry.is_object() || !Entry.contains("factory") || !Entry["factory"].is_string() || !Entry.contains("connection_string") || !Entry["connection_string"].is_string())
				{
					OutError = "each source needs \"factory\" and \"connection_string\" texts";
					return false;
				}
				FSourcePreset Source;
				Source.FactoryPath = Entry["factory"].get<std::string>();
				Source.ConnectionString = Entry["connection_string"].get<std::string>();
				// The engine's strings end at a NUL, so the source would be made from, and saved back as,
				// only what comes before it.
				for (const auto& [Field, Text] : {std::pair{"factory", &Source.FactoryPath}, std::pair{"connection string", &Source.ConnectionString}})
				{
					if (Text->find('\0') != std::string::npos)
					{
						// The current source is not in the list yet, so size plus one is its
						// position counted from 1.
						OutError = "source " + std::to_string(OutSources.size() + 1) + "'s " + Field + " holds a NUL character, where the engine's strings end";
						return false;
					}
				}
				// Optional: when missing or not a text, SourceType stays empty and the source is
				// still accepted.
				if (Entry.contains("source_type") && Entry["source_type"].is_string())
				{
					Source.SourceType = Entry["source_type"].get<std::string>();
				}
				OutSources.push_back(std::move(Source));
			}
		}
		catch (const nlohmann::json::exception& Exception)
		{
			std::string Message = Exception.what();
			// The library's messages begin with a tag such as "[json.exception.parse_error.101] ";
			// only what follows it is shown.
			const std::size_t Close = Message.find("] ");
			OutError = "bad JSON: " + (Close != std::string::npos ? Message.substr(Close + 2) : Message);
			return false;
		}
		return true;
	}
}
