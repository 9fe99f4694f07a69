// Finds plug-ins from their .uplugin files below the folders it is given, and reads the
// descriptors with nlohmann-json.

#include "Interfaces/IPluginManager.h"
#include "Logging/LogMacros.h"
#include "Misc/CString.h"
#include "standin/plugin_testing.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogPluginManager, Log, All);

namespace
{
	std::string ToUtf8(const FString& Text)
	{
		return standin::to_utf8(Text);
	}

	FString FromUtf8(const std::string& Text)
	{
		return standin::from_utf8(Text);
	}

	bool SameIgnoringCase(const TCHAR* A, const TCHAR* B)
	{
		return FCString::Stricmp(A, B) == 0;
	}

	using FJson = nlohmann::json;

	// A missing key and a value of another type both read as empty, so callers cannot tell them
	// apart: a VersionName of 3 gives the same result as no VersionName.
	FString StringField(const FJson& Object, const char* Key)
	{
		const auto Found = Object.find(Key);
		return Found != Object.end() && Found->is_string() ? FromUtf8(Found->get<std::string>()) : FString();
	}

	// Only a JSON true yields true; 1, the string "true" and a missing key yield false.
	bool BoolField(const FJson& Object, const char* Key)
	{
		const auto Found = Object.find(Key);
		return Found != Object.end() && Found->is_boolean() && Found->get<bool>();
	}

	// A missing or non-numeric value reads as 0. The fraction of a number is cut off, so 3.9
	// becomes 3, while the string "3" gives 0.
	int32 IntField(const FJson& Object, const char* Key)
	{
		const auto Found = Object.find(Key);
		return Found != Object.end() && Found->is_number() ? static_cast<int32>(Found->get<double>()) : 0;
	}

	template <typename EnumType>
	struct TEnumName
	{
		EnumType Value;
		const TCHAR* Name;
	};

	// Needs a row for each host type except Max. Without one, Read refuses a descriptor that names
	// the type, and ToString gives an empty string for it.
	const TEnumName<EHostType::Type> HostTypeNames[] = {
		{EHostType::Runtime, TEXT("Runtime")},
		{EHostType::RuntimeNoCommandlet, TEXT("RuntimeNoCommandlet")},
		{EHostType::RuntimeAndProgram, TEXT("RuntimeAndProgram")},
		{EHostType::CookedOnly, TEXT("CookedOnly")},
		{EHostType::UncookedOnly, TEXT("UncookedOnly")},
		{EHostType::Developer, TEXT("Developer")},
		{EHostType::DeveloperTool, TEXT("DeveloperTool")},
		{EHostType::Editor, TEXT("Editor")},
		{EHostType::EditorNoCommandlet, TEXT("EditorNoCommandlet")},
		{EHostType::EditorAndProgram, TEXT("EditorAndProgram")},
		{EHostType::Program, TEXT("Program")},
		{EHostType::ServerOnly, TEXT("ServerOnly")},
		{EHostType::ClientOnly, TEXT("ClientOnly")},
		{EHostType::ClientOnlyNoCommandlet, TEXT("ClientOnlyNoCommandlet")},
	};

	// None is a real phase with its own row, unlike Max, which has no row and marks an unknown
	// name.
	const TEnumName<ELoadingPhase::Type> LoadingPhaseNames[] = {
		{ELoadingPhase::EarliestPossible, TEXT("EarliestPossible")},
		{ELoadingPhase::PostConfigInit, TEXT("PostConfigInit")},
		{ELoadingPhase::PostSplashScreen, TEXT("PostSplashScreen")},
		{ELoadingPhase::PreEarlyLoadingScreen, TEXT("PreEarlyLoadingScreen")},
		{ELoadingPhase::PreLoadingScreen, TEXT("PreLoadingScreen")},
		{ELoadingPhase::PreDefault, TEXT("PreDefault")},
		{ELoadingPhase::Default, TEXT("Default")},
		{ELoadingPhase::PostDefault, TEXT("PostDefault")},
		{ELoadingPhase::PostEngineInit, TEXT("PostEngineInit")},
		{ELoadingPhase::None, TEXT("None")},
	};

	// Scans the table ignoring case, so "runtime" finds Runtime. A null Text matches no row and
	// gives NotFound.
	template <typename EnumType, size_t Count>
	EnumType FindByName(const TEnumName<EnumType> (&Names)[Count], const TCHAR* Text, EnumType NotFound)
	{
		for (const TEnumName<EnumType>& Entry : Names)
		{
			if (Text && SameIgnoringCase(Entry.Name, Text))
			{
				return Entry.Value;
			}
		}
		return NotFound;
	}

	// A value without a row, such as Max, gives an empty string rather than null.
	template <typename EnumType, size_t Count>
	const TCHAR* FindName(const TEnumName<EnumType> (&Names)[Count], EnumType Value)
	{
		for (const TEnumName<EnumType>& Entry : Names)
		{
			if (Entry.Value == Value)
			{
				return Entry.Name;
			}
		}
		return TEXT("");
	}
}

EHostType::Type EHostType::FromString(const TCHAR* Text)
{
	return FindByName(HostTypeNames, Text, EHostType::Max);
}

const TCHAR* EHostType::ToString(const EHostType::Type Value)
{
	return FindName(HostTypeNames, Value);
}

ELoadingPhase::Type ELoadingPhase::FromString(const TCHAR* Text)
{
	return FindByName(LoadingPhaseNames, Text, ELoadingPhase::Max);
}

const TCHAR* ELoadingPhase::ToString(const ELoadingPhase::Type Value)
{
	return FindName(LoadingPhaseNames, Value);
}

// Fills a local descriptor and copies it over this one only at the end, so a failed read leaves
// the object as it was. FileVersion and each module's Name and Type are required.
bool FPluginDescriptor::Read(const FString& Text, FText& OutFailReason)
{
	FJson Root;
	try
	{
		Root = FJson::parse(ToUtf8(Text));
	}
	catch (const FJson::exception& Error)
	{
		OutFailReason = FText::FromString(FromUtf8(std::string("Failed to read the plug-in descriptor: ") + Error.what()));
		return false;
	}
	// Valid JSON such as [] or 42 parses without an exception, so it needs its own refusal before
	// fields are looked up by key.
	if (!Root.is_object())
	{
		OutFailReason = FText::FromString(FString(TEXT("Failed to read the plug-in descriptor: it is not a JSON object")));
		return false;
	}
	const auto FileVersionValue = Root.find("FileVersion");
	if (FileVersionValue == Root.end() || !FileVersionValue->is_number())
	{
		OutFailReason = FText::FromString(FString(TEXT("The plug-in descriptor has no FileVersion")));
		return false;
	}

	FPluginDescriptor Result;
	Result.FileVersion = static_cast<int32>(FileVersionValue->get<double>());
	Result.Version = IntField(Root, "Version");
	Result.VersionName = StringField(Root, "VersionName");
	Result.FriendlyName = StringField(Root, "FriendlyName");
	Result.Description = StringField(Root, "Description");
	Result.Category = StringField(Root, "Category");
	Result.EngineVersion = StringField(Root, "EngineVersion");
	Result.bCanContainContent = BoolField(Root, "CanContainContent");

	// A descriptor without Modules is accepted, but once the key is present one bad entry fails
	// the whole descriptor.
	if (const auto ModulesValue = Root.find("Modules"); ModulesValue != Root.end())
	{
		if (!ModulesValue->is_array())
		{
			OutFailReason = FText::FromString(FString(TEXT("The plug-in descriptor's Modules is not an array")));
			return false;
		}
		for (const FJson& Item : *ModulesValue)
		{
			// An item that is not an object gets an empty name, so it ends in the same failure as
			// an object without a usable Name.
			const FString Name = Item.is_object() ? StringField(Item, "Name") : FString();
			if (Name.Len() == 0)
			{
				OutFailReason = FText::FromString(FString(TEXT("A module in the plug-in descriptor has no Name")));
				return false;
			}
			FModuleDescriptor Module;
			Module.Name = FName(*Name);
			const FString TypeName = StringField(Item, "Type");
			// Type has no default: a missing one reads as empty, matches no row and comes back as
			// Max.
			Module.Type = EHostType::FromString(*TypeName);
			if (Module.Type == EHostType::Max)
			{
				OutFailReason = FText::FromString(FromUtf8("Module " + ToUtf8(Name) + " has an unknown Type '" + ToUtf8(TypeName) + "'"));
				return false;
			}
			const FString PhaseName = StringField(Item, "LoadingPhase");
			// An absent phase means Default, but a misspelt one is an error: "predefault" gives
			// PreDefault, while "Early" gives Max and fails below.
			Module.LoadingPhase = PhaseName.Len() == 0 ? ELoadingPhase::Default : ELoadingPhase::FromString(*PhaseName);
			if (Module.LoadingPhase == ELoadingPhase::Max)
			{
				OutFailReason = FText::FromString(FromUtf8("Module " + ToUtf8(Name) + " has an unknown LoadingPhase '" + ToUtf8(PhaseName) + "'"));
				return false;
			}
			Result.Modules.Add(Module);
		}
	}
	// Dependencies are read more leniently than modules: a Plugins that is not an array is
	// ignored, items that are not objects are skipped, and an entry without a Name is still added.
	if (const auto PluginsValue = Root.find("Plugins"); PluginsValue != Root.end() && PluginsValue->is_array())
	{
		for (const FJson& Item : *PluginsValue)
		{
			if (!Item.is_object())
			{
				continue;
			}
			FPluginReferenceDescriptor Reference;
			Reference.Name = StringField(Item, "Name");
			Reference.bEnabled = BoolField(Item, "Enabled");
			Result.Plugins.Add(Reference);
		}
	}
	*this = Result;
	return true;
}

namespace
{
	// Name and paths are fixed at creation. The descriptor and the friendly name derived from it
	// can change through SetDescriptor, so holders of a shared reference see the new values after
	// a refresh.
	class FPlugin final : public IPlugin
	{
	public:
		FPlugin(const FString& InName, const FString& InFileName, const FString& InBaseDir, const FPluginDescriptor& InDescriptor)
			: Name(InName)
			, FileName(InFileName)
			, BaseDir(InBaseDir)
			, Descriptor(InDescriptor)
		{
			FriendlyName = Descriptor.FriendlyName.Len() > 0 ? Descriptor.FriendlyName : Name;
		}

		virtual const FString& GetName() const override
		{
			return Name;
		}
		virtual const FString& GetFriendlyName() const override
		{
			return FriendlyName;
		}
		virtual FString GetDescriptorFileName() const override
		{
			return FileName;
		}
		virtual FString GetBaseDir() const override
		{
			return BaseDir;
		}
		virtual FString GetContentDir() const override
		{
			return FromUtf8(ToUtf8(BaseDir) + "/Content");
		}
		virtual bool IsEnabled() const override
		{
			return true;
		}
		virtual bool CanContainContent() const override
		{
			return Descriptor.bCanContainContent;
		}
		virtual const FPluginDescriptor& GetDescriptor() const override
		{
			// Refers to the member itself, so what a caller sees through it changes when a refresh
			// calls SetDescriptor.
			return Descriptor;
		}

		void SetDescriptor(const FPluginDescriptor& InDescriptor)
		{
			Descriptor = InDescriptor;
			// Derived again here, or a FriendlyName edited or removed in the file would keep
			// showing its old text.
			FriendlyName = Descriptor.FriendlyName.Len() > 0 ? Descriptor.FriendlyName : Name;
		}

	private:
		FString Name;
		FString FriendlyName;
		FString FileName;
		FString BaseDir;
		FPluginDescriptor Descriptor;
	};

	// Holds the search folders and the plug-ins found below them. No two plug-ins have the same
	// name apart from case, because AddPlugin turns the later one away; the name lookups rely on
	// that.
	class FPluginManager final : public IPluginManager
	{
	public:
		virtual void RefreshPluginsList() override
		{
			// Built beside the old list because AddPlugin looks in Plugins for objects to reuse.
			// The final move drops plug-ins whose file is gone or no longer reads, though
			// references held elsewhere keep those objects alive.
			std::vector<TSharedRef<FPlugin>> Found;
			for (const std::string& Root : SearchPaths)
			{
				Discover(std::filesystem::path(Root), 0, Found);
			}
			Plugins = std::move(Found);
		}

		virtual bool AddPluginSearchPath(const FString& ExtraDiscoveryPath, bool bRefresh) override
		{
			std::string Path = ToUtf8(ExtraDiscoveryPath);
			// Trailing slashes are cut so that "/a/b//" and "/a/b" count as one folder; a lone "/"
			// is kept. Beyond that, paths are compared as exact text.
			while (Path.size() > 1 && Path.back() == '/')
			{
				Path.pop_back();
			}
			for (const std::string& Known : SearchPaths)
			{
				if (Known == Path)
				{
					// Leaves before the refresh, so a known path starts no new search even when
					// bRefresh is true.
					return false;
				}
			}
			SearchPaths.push_back(Path);
			if (bRefresh)
			{
				RefreshPluginsList();
			}
			return true;
		}

		virtual TSharedPtr<IPlugin> FindPlugin(const FStringView Name) override
		{
			const FString Wanted(Name);
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				if (Plugin->GetName().Equals(Wanted, ESearchCase::IgnoreCase))
				{
					return Plugin;
				}
			}
			return nullptr;
		}

		virtual TSharedPtr<IPlugin> FindEnabledPlugin(const FStringView Name) override
		{
			TSharedPtr<IPlugin> Plugin = FindPlugin(Name);
			return Plugin.IsValid() && Plugin->IsEnabled() ? Plugin : nullptr;
		}

		// Hands out a new array of shared references, so a later refresh or Reset does not change
		// the caller's list.
		virtual TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() override
		{
			TArray<TSharedRef<IPlugin>> Result;
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				Result.Add(Plugin);
			}
			return Result;
		}

		// Plug-ins held elsewhere live on, but the next search makes new objects because Plugins
		// has none left to reuse.
		void Reset()
		{
			SearchPaths.clear();
			Plugins.clear();
		}

	private:
		// A folder that holds a .uplugin is a plug-in; its sub-folders are not searched further, as
		// in the editor. Folder links are followed (staged plug-ins are made of links), to a bounded
		// depth so that a loop of links cannot hang the search.
		void Discover(const std::filesystem::path& Folder, int32 Depth, std::vector<TSharedRef<FPlugin>>& Found)
		{
			std::error_code Error;
			// The root has depth 0, so folders up to eight levels below it are read and the ninth
			// is not. Passing the error code makes a missing path count as no directory instead of
			// throwing.
			if (Depth > 8 || !std::filesystem::is_directory(Folder, Error))
			{
				return;
			}
			std::vector<std::filesystem::path> Descriptors;
			std::vector<std::filesystem::path> SubFolders;
			for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Folder, Error))
			{
				std::error_code EntryError;
				// A folder named like a descriptor fails the regular-file test and is searched as
				// a sub-folder instead.
				if (Entry.path().extension() == ".uplugin" && std::filesystem::is_regular_file(Entry.path(), EntryError))
				{
					Descriptors.push_back(Entry.path());
				}
				else if (std::filesystem::is_directory(Entry.path(), EntryError))
				{
					SubFolders.push_back(Entry.path());
				}
			}
			// Directory iteration has no specified order. Sorting fixes which of two plug-ins with
			// the same name is met first, and so which one is kept.
			std::sort(Descriptors.begin(), Descriptors.end());
			std::sort(SubFolders.begin(), SubFolders.end());
			// The presence of a descriptor file decides, not whether it can be read, so a broken
			// one still ends the search in this folder.
			if (!Descriptors.empty())
			{
				for (const std::filesystem::path& File : Descriptors)
				{
					AddPlugin(File, Found);
				}
				return;
			}
			for (const std::filesystem::path& SubFolder : SubFolders)
			{
				Discover(SubFolder, Depth + 1, Found);
			}
		}

		// Appends at most one plug-in to Found. Reading comes before the name check, so a broken
		// file does not claim its name and a later file with that name can still be used.
		void AddPlugin(const std::filesystem::path& File, std::vector<TSharedRef<FPlugin>>& Found)
		{
			std::ifstream Stream(File, std::ios::binary);
			std::stringstream Contents;
			Contents << Stream.rdbuf();
			FPluginDescriptor Descriptor;
			FText FailReason;
			if (!Stream || !Descriptor.Read(FromUtf8(Contents.str()), FailReason))
			{
				// A broken descriptor hides that plug-in only; the editor reports it and goes on.
				UE_LOG(LogPluginManager, Warning, TEXT("Plug-in descriptor %s was not read: %s"), *FromUtf8(File.string()), *FailReason.ToString());
				return;
			}
			const FString Name = FromUtf8(File.stem().string());
			const FString FileName = FromUtf8(File.string());
			const FString BaseDir = FromUtf8(File.parent_path().string());
			// The first file found wins: with One/Foo.uplugin met before Two/foo.uplugin, the
			// second is dropped without a message.
			for (const TSharedRef<FPlugin>& Existing : Found)
			{
				if (Existing->GetName().Equals(Name, ESearchCase::IgnoreCase))
				{
					return;
				}
			}
			// A file known from the last search, matched by its exact path, keeps its object and
			// only gets the new descriptor. A moved file becomes a new object.
			for (const TSharedRef<FPlugin>& Known : Plugins)
			{
				if (ToUtf8(Known->GetDescriptorFileName()) == File.string())
				{
					Known->SetDescriptor(Descriptor);
					Found.push_back(Known);
					return;
				}
			}
			Found.push_back(MakeShared<FPlugin>(Name, FileName, BaseDir, Descriptor));
		}

		// Kept without duplicates; the order decides which plug-in wins a shared name.
		std::vector<std::string> SearchPaths;
		std::vector<TSharedRef<FPlugin>> Plugins;
	};

	// Returns the concrete type because reset_plugin_manager needs Reset, which the interface does
	// not declare. The manager is built on first use.
	FPluginManager& GetPluginManager()
	{
		static FPluginManager Manager;
		return Manager;
	}
}

TSharedPtr<IPlugin> IPluginManager::FindPlugin(const ANSICHAR* Name)
{
	// A null name is looked up as an empty one. Wide must outlive the call below, since the view
	// points into its buffer.
	const FString Wide = FromUtf8(Name ? Name : "");
	return FindPlugin(FStringView(*Wide, Wide.Len()));
}

TSharedPtr<IPlugin> IPluginManager::FindEnabledPlugin(const ANSICHAR* Name)
{
	const FString Wide = FromUtf8(Name ? Name : "");
	return FindEnabledPlugin(FStringView(*Wide, Wide.Len()));
}

IPluginManager& IPluginManager::Get()
{
	return GetPluginManager();
}

void standin::reset_plugin_manager()
{
	GetPluginManager().Reset();
}
