// Finds plug-ins from their .uplugin files below the folders it is given, and reads the
// descriptors with a small JSON reader of its own.

#include "Interfaces/IPluginManager.h"
#include "Logging/LogMacros.h"
#include "standin/plugin_testing.h"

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
	std::string ToUtf8(const TCHAR* Text, int32 Length)
	{
		return standin::to_utf8(FString(Length, Text));
	}

	std::string ToUtf8(const FString& Text)
	{
		return standin::to_utf8(Text);
	}

	FString FromUtf8(const std::string& Text)
	{
		return standin::from_utf8(Text);
	}

	std::u16string Folded(const TCHAR* Text, int32 Length)
	{
		std::u16string Out(Text, Text + Length);
		for (char16_t& Char : Out)
		{
			if (Char >= u'A' && Char <= u'Z')
			{
				Char = static_cast<char16_t>(Char - u'A' + u'a');
			}
		}
		return Out;
	}

	// The part of JSON a plug-in descriptor uses: objects, arrays, strings, numbers, true/false/null.
	struct FJsonValue
	{
		enum class EKind
		{
			Null,
			Bool,
			Number,
			String,
			Array,
			Object
		};
		EKind Kind = EKind::Null;
		bool bBool = false;
		double Number = 0.0;
		std::string String;
		std::vector<FJsonValue> Items;
		// An object's names and values, side by side: a pair would hold this type while it is still
		// incomplete, which libstdc++ accepts from GCC and refuses from clang.
		std::vector<std::string> FieldNames;
		std::vector<FJsonValue> FieldValues;

		const FJsonValue* Find(const char* Key) const
		{
			for (size_t Index = 0; Index < FieldNames.size(); ++Index)
			{
				if (FieldNames[Index] == Key)
				{
					return &FieldValues[Index];
				}
			}
			return nullptr;
		}
	};

	class FJsonReader
	{
	public:
		explicit FJsonReader(const std::string& InText)
			: Text(InText)
		{
		}

		bool ReadDocument(FJsonValue& Out)
		{
			if (!ReadValue(Out, 0))
			{
				return false;
			}
			SkipSpace();
			if (Pos != Text.size())
			{
				return Fail("unexpected text after the end of the document");
			}
			return true;
		}

		const std::string& GetError() const
		{
			return Error;
		}

	private:
		bool Fail(const char* What)
		{
			if (Error.empty())
			{
				size_t Line = 1;
				for (size_t Index = 0; Index < Pos && Index < Text.size(); ++Index)
				{
					Line += Text[Index] == '\n' ? 1 : 0;
				}
				Error = std::string(What) + " (line " + std::to_string(Line) + ")";
			}
			return false;
		}

		void SkipSpace()
		{
			while (Pos < Text.size() && (Text[Pos] == ' ' || Text[Pos] == '\t' || Text[Pos] == '\n' || Text[Pos] == '\r'))
			{
				++Pos;
			}
		}

		bool Literal(const char* Word)
		{
			const std::string Expected(Word);
			if (Text.compare(Pos, Expected.size(), Expected) != 0)
			{
				return false;
			}
			Pos += Expected.size();
			return true;
		}

		bool ReadValue(FJsonValue& Out, int32 Depth)
		{
			if (Depth > 64)
			{
				return Fail("nesting too deep");
			}
			SkipSpace();
			if (Pos >= Text.size())
			{
				return Fail("unexpected end of the document");
			}
			const char Lead = Text[Pos];
			if (Lead == '{')
			{
				return ReadObject(Out, Depth);
			}
			if (Lead == '[')
			{
				return ReadArray(Out, Depth);
			}
			if (Lead == '"')
			{
				Out.Kind = FJsonValue::EKind::String;
				return ReadString(Out.String);
			}
			if (Literal("true"))
			{
				Out.Kind = FJsonValue::EKind::Bool;
				Out.bBool = true;
				return true;
			}
			if (Literal("false"))
			{
				Out.Kind = FJsonValue::EKind::Bool;
				return true;
			}
			if (Literal("null"))
			{
				return true;
			}
			if (Lead == '-' || (Lead >= '0' && Lead <= '9'))
			{
				const size_t Start = Pos;
				++Pos;
				while (Pos < Text.size() && std::string("0123456789.eE+-").find(Text[Pos]) != std::string::npos)
				{
					++Pos;
				}
				try
				{
					Out.Number = std::stod(Text.substr(Start, Pos - Start));
				}
				catch (...)
				{
					Pos = Start;
					return Fail("malformed number");
				}
				Out.Kind = FJsonValue::EKind::Number;
				return true;
			}
			return Fail("unexpected character");
		}

		bool ReadObject(FJsonValue& Out, int32 Depth)
		{
			Out.Kind = FJsonValue::EKind::Object;
			++Pos;
			SkipSpace();
			if (Pos < Text.size() && Text[Pos] == '}')
			{
				++Pos;
				return true;
			}
			while (true)
			{
				SkipSpace();
				std::string Key;
				if (Pos >= Text.size() || Text[Pos] != '"' || !ReadString(Key))
				{
					return Fail("expected a field name");
				}
				SkipSpace();
				if (Pos >= Text.size() || Text[Pos] != ':')
				{
					return Fail("expected ':' after a field name");
				}
				++Pos;
				FJsonValue Value;
				if (!ReadValue(Value, Depth + 1))
				{
					return false;
				}
				Out.FieldNames.push_back(std::move(Key));
				Out.FieldValues.push_back(std::move(Value));
				SkipSpace();
				if (Pos < Text.size() && Text[Pos] == ',')
				{
					++Pos;
					continue;
				}
				if (Pos < Text.size() && Text[Pos] == '}')
				{
					++Pos;
					return true;
				}
				return Fail("expected ',' or '}' in an object");
			}
		}

		bool ReadArray(FJsonValue& Out, int32 Depth)
		{
			Out.Kind = FJsonValue::EKind::Array;
			++Pos;
			SkipSpace();
			if (Pos < Text.size() && Text[Pos] == ']')
			{
				++Pos;
				return true;
			}
			while (true)
			{
				FJsonValue Item;
				if (!ReadValue(Item, Depth + 1))
				{
					return false;
				}
				Out.Items.push_back(std::move(Item));
				SkipSpace();
				if (Pos < Text.size() && Text[Pos] == ',')
				{
					++Pos;
					continue;
				}
				if (Pos < Text.size() && Text[Pos] == ']')
				{
					++Pos;
					return true;
				}
				return Fail("expected ',' or ']' in an array");
			}
		}

		static void AppendCodePoint(std::string& Out, uint32 Code)
		{
			const char16_t Units[3] = {static_cast<char16_t>(Code), 0, 0};
			if (Code < 0x10000)
			{
				Out += ToUtf8(Units, 1);
			}
			else
			{
				Code -= 0x10000;
				const char16_t Pair[2] = {static_cast<char16_t>(0xD800 + (Code >> 10)), static_cast<char16_t>(0xDC00 + (Code & 0x3FF))};
				Out += ToUtf8(Pair, 2);
			}
		}

		bool ReadHex4(uint32& Out)
		{
			if (Pos + 4 > Text.size())
			{
				return Fail("truncated \\u escape");
			}
			Out = 0;
			for (int32 Index = 0; Index < 4; ++Index)
			{
				const char Digit = Text[Pos++];
				Out <<= 4;
				if (Digit >= '0' && Digit <= '9')
				{
					Out |= static_cast<uint32>(Digit - '0');
				}
				else if (Digit >= 'a' && Digit <= 'f')
				{
					Out |= static_cast<uint32>(Digit - 'a' + 10);
				}
				else if (Digit >= 'A' && Digit <= 'F')
				{
					Out |= static_cast<uint32>(Digit - 'A' + 10);
				}
				else
				{
					return Fail("malformed \\u escape");
				}
			}
			return true;
		}

		bool ReadString(std::string& Out)
		{
			++Pos;
			while (Pos < Text.size())
			{
				const char Char = Text[Pos++];
				if (Char == '"')
				{
					return true;
				}
				if (Char != '\\')
				{
					Out += Char;
					continue;
				}
				if (Pos >= Text.size())
				{
					break;
				}
				const char Escape = Text[Pos++];
				switch (Escape)
				{
				case '"':
				case '\\':
				case '/':
					Out += Escape;
					break;
				case 'b':
					Out += '\b';
					break;
				case 'f':
					Out += '\f';
					break;
				case 'n':
					Out += '\n';
					break;
				case 'r':
					Out += '\r';
					break;
				case 't':
					Out += '\t';
					break;
				case 'u':
				{
					uint32 Code = 0;
					if (!ReadHex4(Code))
					{
						return false;
					}
					if (Code >= 0xD800 && Code < 0xDC00 && Text.compare(Pos, 2, "\\u") == 0)
					{
						Pos += 2;
						uint32 Low = 0;
						if (!ReadHex4(Low))
						{
							return false;
						}
						Code = 0x10000 + ((Code - 0xD800) << 10) + (Low - 0xDC00);
					}
					AppendCodePoint(Out, Code);
					break;
				}
				default:
					return Fail("unknown escape in a string");
				}
			}
			return Fail("unterminated string");
		}

		const std::string& Text;
		size_t Pos = 0;
		std::string Error;
	};

	FString StringField(const FJsonValue& Object, const char* Key)
	{
		const FJsonValue* Value = Object.Find(Key);
		return Value && Value->Kind == FJsonValue::EKind::String ? FromUtf8(Value->String) : FString();
	}

	bool BoolField(const FJsonValue& Object, const char* Key)
	{
		const FJsonValue* Value = Object.Find(Key);
		return Value && Value->Kind == FJsonValue::EKind::Bool && Value->bBool;
	}

	int32 IntField(const FJsonValue& Object, const char* Key)
	{
		const FJsonValue* Value = Object.Find(Key);
		return Value && Value->Kind == FJsonValue::EKind::Number ? static_cast<int32>(Value->Number) : 0;
	}

	template<typename EnumType>
	struct TEnumName
	{
		EnumType Value;
		const TCHAR* Name;
	};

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

	bool SameIgnoringCase(const TCHAR* A, const TCHAR* B)
	{
		const std::u16string Left(A), Right(B);
		return Folded(Left.data(), static_cast<int32>(Left.size())) == Folded(Right.data(), static_cast<int32>(Right.size()));
	}

	template<typename EnumType, size_t Count>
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

	template<typename EnumType, size_t Count>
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

bool FPluginDescriptor::Read(const FString& Text, FText& OutFailReason)
{
	const std::string Utf8 = ToUtf8(Text);
	FJsonValue Root;
	FJsonReader Reader(Utf8);
	if (!Reader.ReadDocument(Root))
	{
		OutFailReason = FText::FromString(FromUtf8("Failed to read the plug-in descriptor: " + Reader.GetError()));
		return false;
	}
	if (Root.Kind != FJsonValue::EKind::Object)
	{
		OutFailReason = FText::FromString(FString(TEXT("Failed to read the plug-in descriptor: it is not a JSON object")));
		return false;
	}
	const FJsonValue* FileVersionValue = Root.Find("FileVersion");
	if (!FileVersionValue || FileVersionValue->Kind != FJsonValue::EKind::Number)
	{
		OutFailReason = FText::FromString(FString(TEXT("The plug-in descriptor has no FileVersion")));
		return false;
	}

	FPluginDescriptor Result;
	Result.FileVersion = static_cast<int32>(FileVersionValue->Number);
	Result.Version = IntField(Root, "Version");
	Result.VersionName = StringField(Root, "VersionName");
	Result.FriendlyName = StringField(Root, "FriendlyName");
	Result.Description = StringField(Root, "Description");
	Result.Category = StringField(Root, "Category");
	Result.EngineVersion = StringField(Root, "EngineVersion");
	Result.bCanContainContent = BoolField(Root, "CanContainContent");

	if (const FJsonValue* ModulesValue = Root.Find("Modules"))
	{
		if (ModulesValue->Kind != FJsonValue::EKind::Array)
		{
			OutFailReason = FText::FromString(FString(TEXT("The plug-in descriptor's Modules is not an array")));
			return false;
		}
		for (const FJsonValue& Item : ModulesValue->Items)
		{
			const FString Name = StringField(Item, "Name");
			if (Item.Kind != FJsonValue::EKind::Object || Name.Len() == 0)
			{
				OutFailReason = FText::FromString(FString(TEXT("A module in the plug-in descriptor has no Name")));
				return false;
			}
			FModuleDescriptor Module;
			Module.Name = FName(*Name);
			const FString TypeName = StringField(Item, "Type");
			Module.Type = EHostType::FromString(*TypeName);
			if (Module.Type == EHostType::Max)
			{
				OutFailReason = FText::FromString(FromUtf8("Module " + ToUtf8(Name) + " has an unknown Type '" + ToUtf8(TypeName) + "'"));
				return false;
			}
			const FString PhaseName = StringField(Item, "LoadingPhase");
			Module.LoadingPhase = PhaseName.Len() == 0 ? ELoadingPhase::Default : ELoadingPhase::FromString(*PhaseName);
			if (Module.LoadingPhase == ELoadingPhase::Max)
			{
				OutFailReason = FText::FromString(FromUtf8("Module " + ToUtf8(Name) + " has an unknown LoadingPhase '" + ToUtf8(PhaseName) + "'"));
				return false;
			}
			Result.Modules.Add(Module);
		}
	}
	if (const FJsonValue* PluginsValue = Root.Find("Plugins"))
	{
		for (const FJsonValue& Item : PluginsValue->Items)
		{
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
			return Descriptor;
		}

		void SetDescriptor(const FPluginDescriptor& InDescriptor)
		{
			Descriptor = InDescriptor;
			FriendlyName = Descriptor.FriendlyName.Len() > 0 ? Descriptor.FriendlyName : Name;
		}

	private:
		FString Name;
		FString FriendlyName;
		FString FileName;
		FString BaseDir;
		FPluginDescriptor Descriptor;
	};

	class FPluginManager final : public IPluginManager
	{
	public:
		virtual void RefreshPluginsList() override
		{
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
			while (Path.size() > 1 && Path.back() == '/')
			{
				Path.pop_back();
			}
			for (const std::string& Known : SearchPaths)
			{
				if (Known == Path)
				{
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
			const std::u16string Wanted = Folded(Name.GetData(), Name.Len());
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				const FString& PluginName = Plugin->GetName();
				if (Folded(*PluginName, PluginName.Len()) == Wanted)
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

		virtual TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() override
		{
			TArray<TSharedRef<IPlugin>> Result;
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				Result.Add(Plugin);
			}
			return Result;
		}

		virtual TArray<TSharedRef<IPlugin>> GetEnabledPlugins() override
		{
			return GetDiscoveredPlugins();
		}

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
			if (Depth > 8 || !std::filesystem::is_directory(Folder, Error))
			{
				return;
			}
			std::vector<std::filesystem::path> Descriptors;
			std::vector<std::filesystem::path> SubFolders;
			for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Folder, Error))
			{
				std::error_code EntryError;
				if (Entry.path().extension() == ".uplugin" && std::filesystem::is_regular_file(Entry.path(), EntryError))
				{
					Descriptors.push_back(Entry.path());
				}
				else if (std::filesystem::is_directory(Entry.path(), EntryError))
				{
					SubFolders.push_back(Entry.path());
				}
			}
			std::sort(Descriptors.begin(), Descriptors.end());
			std::sort(SubFolders.begin(), SubFolders.end());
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
			for (const TSharedRef<FPlugin>& Existing : Found)
			{
				if (Folded(*Existing->GetName(), Existing->GetName().Len()) == Folded(*Name, Name.Len()))
				{
					return;
				}
			}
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

		std::vector<std::string> SearchPaths;
		std::vector<TSharedRef<FPlugin>> Plugins;
	};

	FPluginManager& GetPluginManager()
	{
		static FPluginManager Manager;
		return Manager;
	}
}

TSharedPtr<IPlugin> IPluginManager::FindPlugin(const ANSICHAR* Name)
{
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
