// livelink ...: what the user does in the Live Link panel: the add-source menu, a source type's
// creation panel, the source list, presets, the subjects and their latest frames; and a source
// opened the way a blueprint opens one.

#include "HAL/PlatformTime.h"
#include "ILiveLinkSource.h"
#include "LiveLinkClient.h"
#include "LiveLinkSourceFactory.h"
#include "LiveLinkSourceSettings.h"
#include "Roles/LiveLinkAnimationRole.h"
#include "Roles/LiveLinkAnimationTypes.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "commands/commands.h"
#include "editor/class_lookup.h"
#include "editor/editor_context.h"
#include "editor/panel_view.h"
#include "editor/text_conversion.h"
#include "formats/live_link_preset.h"
#include "session/nearest_names.h"
#include "session/output_text.h"
#include "session/session.h"
#include "standin/live_link_client_inspection.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace HeadlessEditor
{
	namespace
	{
		// Live Link asks a source again and again; a source with a thread should agree quickly.
		constexpr double ShutdownPatienceSeconds = 5.0;

		// The library class and function are looked up by these names at run time, so the compiler
		// cannot catch a mismatch. A rename in the runtime module must be repeated here, or
		// CreateKelvimoSource reports the function as not offered.
		const char* const LibraryClass = "/Script/kelvimo_runtime.KelvimoSourceLibrary";
		const char* const FunctionName = "create_kelvimo_source";

		// The whole text must be consumed, so "12x" and the empty text fail. A number too large
		// for strtoll comes back as the long long limit, which the int32 range test then refuses.
		// A minus sign is accepted, and OutValue is written only on success.
		bool ParseWhole(const std::string& Text, int32& OutValue)
		{
			char* End = nullptr;
			const long long Value = std::strtoll(Text.c_str(), &End, 10);
			if (Text.empty() || End != Text.c_str() + Text.size() || Value < INT32_MIN || Value > INT32_MAX)
			{
				return false;
			}
			OutValue = static_cast<int32>(Value);
			return true;
		}

		// Gives the label shown in the menu listing; a type that isn't named here is shown as
		// disabled.
		const char* MenuTypeName(ULiveLinkSourceFactory::EMenuType Type)
		{
			switch (Type)
			{
			case ULiveLinkSourceFactory::EMenuType::SubPanel:
				return "sub-panel";
			case ULiveLinkSourceFactory::EMenuType::MenuEntry:
				return "menu entry";
			default:
				return "disabled";
			}
		}

		// Compares the display names the menu shows, not class names, and returns the first match
		// or nullptr.
		ULiveLinkSourceFactory* FindFactory(FEditorContext& Context, const std::string& DisplayName)
		{
			for (ULiveLinkSourceFactory* Factory : Context.GetSourceFactories())
			{
				if (SameName(ToStd(Factory->GetSourceDisplayName()), DisplayName))
				{
					return Factory;
				}
			}
			return nullptr;
		}

		// Collects the same display names that FindFactory searches, so a suggestion built from
		// them is a name that can be opened.
		std::vector<std::string> SourceTypeNames(FEditorContext& Context)
		{
			std::vector<std::string> Names;
			for (ULiveLinkSourceFactory* Factory : Context.GetSourceFactories())
			{
				Names.push_back(ToStd(Factory->GetSourceDisplayName()));
			}
			return Names;
		}

		// The shared last step for menu entries, creation panels and loaded presets. Source must
		// be valid, since it is used without a test. The factory and connection string stored here
		// are what SavePreset later reads back.
		void AddCreatedSource(FSession& Session, FEditorContext& Context, UClass* FactoryClass, TSharedPtr<ILiveLinkSource> Source, const FString& ConnectionString)
		{
			// As the Live Link panel does: the client makes the settings object, the panel fills in
			// what a preset needs to make the source again.
			FLiveLinkClient& Client = Context.GetLiveLink();
			// The source is added first because its settings are looked up by the Guid that this
			// call returns.
			const FGuid Guid = Client.AddSource(Source);
			ULiveLinkSourceSettings* Settings = Client.GetSourceSettings(Guid);
			Settings->ConnectionString = ConnectionString;
			Settings->Factory = FactoryClass;
			Session.PrintLine("Live Link: added source " + ToStd(Source->GetSourceType()) + " with connection string " + ToStd(ConnectionString));
		}

		void ListSources(FSession& Session, FEditorContext& Context)
		{
			const FLiveLinkClient& Client = Context.GetLiveLink();
			const TArray<FGuid> Sources = Client.GetSources();
			Session.PrintLine("Live Link sources: " + std::to_string(Sources.Num()));
			for (const FGuid& Guid : Sources)
			{
				Session.PrintLine("  " + ToStd(Client.GetSourceType(Guid)) + " | machine " + ToStd(Client.GetSourceMachineName(Guid)) + " | status: " + ToStd(Client.GetSourceStatus(Guid)) + " | connection string: " + ToStd(Client.GetSourceSettings(Guid)->ConnectionString));
			}
		}

		// Shuts down and removes every source. LoadPreset passes true for bQuietWhenNone so that
		// loading into an empty list prints nothing about removal, while the remove-all command
		// reports a count of 0.
		void RemoveAll(FSession& Session, FEditorContext& Context, bool bQuietWhenNone = false)
		{
			// Sources already waiting to be removed are counted too, and the count is taken first
			// because the shutdown empties the list it comes from.
			const std::size_t Count = (std::size_t)Context.GetLiveLink().GetSources(/*bEvenIfPendingKill*/ true).Num();
			if (Count == 0 && bQuietWhenNone)
			{
				return;
			}
			FString Problem;
			if (!standin::shut_down_all_sources(Context.GetLiveLink(), ShutdownPatienceSeconds, Problem))
			{
				Session.Error(ToStd(Problem));
			}
			Session.PrintLine("Live Link: removed " + std::to_string(Count) + (Count == 1 ? " source" : " sources"));
		}
	}

	namespace
	{
		void ListSubjects(FSession& Session, FEditorContext& Context)
		{
			const FLiveLinkClient& Client = Context.GetLiveLink();
			// Disabled subjects are listed and marked as such below; virtual subjects are left
			// out.
			const TArray<FLiveLinkSubjectKey> Subjects = Client.GetSubjects(/*bIncludeDisabledSubject*/ true, /*bIncludeVirtualSubject*/ false);
			Session.PrintLine("Live Link subjects: " + std::to_string(Subjects.Num()));
			if (Subjects.Num() == 0)
			{
				return;
			}
			Session.PrintLine("  subject | source type | frames received | rate | last frame");
			// Live sources stamp their frames with the platform clock.
			const double Now = FPlatformTime::Seconds();
			// The clock was read once before the loop, so every row's age and rate are measured
			// against the same moment.
			for (const FLiveLinkSubjectKey& Key : Subjects)
			{
				standin::FSubjectStatistics Statistics;
				standin::get_subject_statistics(Client, Key, Now, Statistics);
				// A negative age is the sign that no frame has arrived, so it is put into words
				// instead of being printed as a number.
				const std::string Age = Statistics.last_frame_age_seconds < 0.0 ? "none yet" : Fixed(Statistics.last_frame_age_seconds, 2) + " s ago";
				Session.PrintLine("  " + ToStd(Key.SubjectName.ToString()) + (Client.IsSubjectEnabled(Key, false) ? "" : " (disabled)") + " | " + ToStd(Client.GetSourceType(Key.Source)) + " | " + std::to_string(Statistics.frames_received) + " | " + Fixed(Statistics.frames_per_second, 1) + " fps | " + Age);
			}
		}

		// Prints one subject's current pose, a line per joint. An unknown name is an error with a
		// suggestion, while a known subject that has nothing to show gets an ordinary line.
		void ShowFrame(FSession& Session, FEditorContext& Context, const std::string& SubjectName)
		{
			FLiveLinkClient& Client = Context.GetLiveLink();
			const FLiveLinkSubjectName Name(FName(*ToFString(SubjectName)));
			if (!Client.IsSubjectEnabled(Name))
			{
				std::vector<std::string> Known;
				for (const FLiveLinkSubjectKey& Key : Client.GetSubjects(true, false))
				{
					Known.push_back(ToStd(Key.SubjectName.ToString()));
				}
				Session.Error("Live Link has no subject \"" + SubjectName + "\"" + DidYouMean(SubjectName, Known, " (see: livelink subjects)"));
				return;
			}
			FLiveLinkSubjectFrameData Frame;
			if (!Client.EvaluateFrame_AnyThread(Name, ULiveLinkAnimationRole::StaticClass(), Frame))
			{
				// Evaluation fails both for a subject of another role and for an animation subject
				// without data, so the role is asked for separately to tell the two apart.
				const bool bAnimation = Client.DoesSubjectSupportsRole_AnyThread(Name, ULiveLinkAnimationRole::StaticClass());
				Session.PrintLine(SubjectName + ": " + (bAnimation ? "no frame yet" : "not an animation subject"));
				return;
			}
			// The names and parents come from the static data and the transforms from the frame;
			// the two are matched by index in the loop below.
			const FLiveLinkSkeletonStaticData* Skeleton = Frame.StaticData.Cast<FLiveLinkSkeletonStaticData>();
			const FLiveLinkAnimationFrameData* Pose = Frame.FrameData.Cast<FLiveLinkAnimationFrameData>();
			Session.PrintLine(SubjectName + ": frame " + std::to_string(Pose->FrameId) + ", " + std::to_string(Pose->Transforms.Num()) + " joints (translation in cm relative to the parent; rotation as quaternion x y z w and as pitch yaw roll in degrees)");
			for (int32 Index = 0; Index < Pose->Transforms.Num(); ++Index)
			{
				const FTransform& Transform = Pose->Transforms[Index];
				const FVector Translation = Transform.GetTranslation();
				const FQuat Rotation = Transform.GetRotation();
				// The same rotation in a second form: the quaternion is exact for comparing, the
				// angles are easier to read.
				const FRotator Angles = Rotation.Rotator();
				const int32 Parent = Skeleton->BoneParents[Index];
				// A root has no valid parent index, so anything outside the name list is shown as
				// "-" instead of being used to index it.
				const std::string ParentName = Parent >= 0 && Parent < Skeleton->BoneNames.Num() ? ToStd(Skeleton->BoneNames[Parent].ToString()) : std::string("-");
				Session.PrintLine("  " + ToStd(Skeleton->BoneNames[Index].ToString()) + " | parent " + ParentName + " | t " + Fixed(Translation.X, 2) + " " + Fixed(Translation.Y, 2) + " " + Fixed(Translation.Z, 2) + " | q " + Fixed(Rotation.X, 4) + " " + Fixed(Rotation.Y, 4) + " " + Fixed(Rotation.Z, 4) + " " + Fixed(Rotation.W, 4) + " | pyr " + Fixed(Angles.Pitch, 1) + " " + Fixed(Angles.Yaw, 1) + " " + Fixed(Angles.Roll, 1));
			}
		}
	}

	namespace
	{
		void ShowSourceMenu(FSession& Session, FEditorContext& Context, const std::vector<std::string>&)
		{
			// Taken by reference and used for both the count and the rows, so the heading agrees
			// with the list.
			const auto& Factories = Context.GetSourceFactories();
			Session.PrintLine("Live Link > + Source (" + std::to_string(Factories.size()) + (Factories.size() == 1 ? " source type)" : " source types)"));
			for (ULiveLinkSourceFactory* Factory : Factories)
			{
				Session.PrintLine("  \"" + ToStd(Factory->GetSourceDisplayName()) + "\"  [" + MenuTypeName(Factory->GetMenuType()) + "]  tooltip: \"" + ToStd(Factory->GetSourceTooltip()) + "\"  class: " + ToStd(Factory->GetClass()->GetPathName()));
			}
		}

		// A source type whose menu entry makes its source at once, with no panel.
		void CreateFromMenuEntry(FSession& Session, FEditorContext& Context, ULiveLinkSourceFactory& Factory, const std::string& Name)
		{
			// There is no panel to supply a connection string, so an empty one is used. The same
			// empty string is recorded with the source, and a preset will pass it to the factory
			// again.
			TSharedPtr<ILiveLinkSource> Source = Factory.CreateSource(FString());
			if (!Source.IsValid())
			{
				Session.Error("the source type \"" + Name + "\" made no source");
				return;
			}
			AddCreatedSource(Session, Context, Factory.GetClass(), Source, FString());
		}

		// A source type's creation panel, open under its name with Connect wired to Live Link.
		void OpenCreationPanel(FSession& Session, FEditorContext& Context, ULiveLinkSourceFactory& Factory, const std::string& Name)
		{
			// Connect is pressed after this method has returned, so the callback copies pointers
			// and the class instead of referring to local variables. The session and context must
			// outlive the open panel.
			FSession* SessionPtr = &Session;
			FEditorContext* ContextPtr = &Context;
			UClass* FactoryClass = Factory.GetClass();
			TSharedPtr<SWidget> Panel = Factory.BuildCreationPanel(ULiveLinkSourceFactory::FOnLiveLinkSourceCreated::CreateLambda(
				[SessionPtr, ContextPtr, FactoryClass](TSharedPtr<ILiveLinkSource> Source, FString ConnectionString) {
				// The panel may call back without a source; then nothing is added.
				if (Source.IsValid())
				{
					AddCreatedSource(*SessionPtr, *ContextPtr, FactoryClass, Source, ConnectionString);
				}
			}));
			if (!Panel.IsValid())
			{
				Session.Error("the source type \"" + Name + "\" built no creation panel");
				return;
			}
			std::vector<FOpenPanel>& Panels = Context.GetOpenPanels();
			// Each name has at most one open panel: reopening a source type replaces its old
			// panel. This comes after the validity test, so a factory that fails to build a panel
			// leaves the earlier one open.
			std::erase_if(Panels, [&](const FOpenPanel& Open) {
				return SameName(Open.Name, Name);
			});
			Panels.push_back(FOpenPanel{Name, Panel});
			Session.PrintLine("Live Link > + Source > " + Name + ": the creation panel is open as \"" + Name + "\"");
			// Prints the panel's contents at once, so the user sees which controls there are.
			// ToSharedRef needs a valid pointer, which the test above ensures.
			Session.Print(DescribeWidget(Panel.ToSharedRef(), "  "));
		}

		// Finds the factory by its display name and acts by its menu type. The words are joined
		// because such a name can contain spaces, and each arrives as an argument of its own.
		void OpenSourceType(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Words)
		{
			ULiveLinkSourceFactory* Factory = FindFactory(Context, JoinWords(Words));
			if (Factory == nullptr)
			{
				Session.Error("Live Link has no source type \"" + JoinWords(Words) + "\"" + DidYouMean(JoinWords(Words), SourceTypeNames(Context), " (see: livelink menu)"));
				return;
			}
			// The panel is named as the menu shows the source type, whatever case it was asked in.
			const std::string Name = ToStd(Factory->GetSourceDisplayName());
			switch (Factory->GetMenuType())
			{
			case ULiveLinkSourceFactory::EMenuType::Disabled:
				Session.Error("the source type \"" + Name + "\" is disabled");
				return;
			case ULiveLinkSourceFactory::EMenuType::MenuEntry:
				CreateFromMenuEntry(Session, Context, *Factory, Name);
				return;
			// Everything that is neither disabled nor a direct menu entry is treated as having a
			// creation panel.
			default:
				OpenCreationPanel(Session, Context, *Factory, Name);
				return;
			}
		}

		// Sorts the sources into those a factory can make again and those it cannot, writes the
		// first group and names both to the user. Being left out isn't an error, so a preset is
		// written even when no source qualifies.
		void SavePreset(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Arguments)
		{
			std::vector<FSourcePreset> Presets;
			std::vector<std::string> LeftOut;
			const FLiveLinkClient& Client = Context.GetLiveLink();
			for (const FGuid& Guid : Client.GetSources())
			{
				const ULiveLinkSourceSettings* Settings = Client.GetSourceSettings(Guid);
				UClass* FactoryClass = Settings->Factory.Get();
				if (FactoryClass == nullptr)
				{
					// Opened by a program's call (create_kelvimo_source, a level script), not by a
					// factory: nothing could make it again from a preset, and an entry without a
					// factory would only make the whole preset fail to load.
					LeftOut.push_back(ToStd(Client.GetSourceType(Guid)) + " on " + ToStd(Client.GetSourceMachineName(Guid)));
					continue;
				}
				FSourcePreset Preset;
				// The class path and connection string are what LoadPreset needs to make the
				// source again; the type only helps its messages name an entry.
				Preset.FactoryPath = ToStd(FactoryClass->GetPathName());
				Preset.ConnectionString = ToStd(Settings->ConnectionString);
				Preset.SourceType = ToStd(Client.GetSourceType(Guid));
				Presets.push_back(std::move(Preset));
			}
			const std::string Path = Session.ResolvePath(Arguments[0]);
			std::string Error;
			// Nothing is reported as saved or left out until the file has been written.
			if (!WritePresetFile(Path, Presets, Error))
			{
				Session.Error("the preset " + Path + " was not saved: " + Error);
				return;
			}
			Session.PrintLine("Saved a preset of " + std::to_string(Presets.size()) + (Presets.size() == 1 ? " source" : " sources") + ":");
			for (const FSourcePreset& Preset : Presets)
			{
				Session.PrintLine("  factory " + Preset.FactoryPath + ", connection string " + Preset.ConnectionString);
			}
			for (const std::string& Source : LeftOut)
			{
				Session.PrintLine("  left out " + Source + ": no factory made it (it was opened by a call such as create_kelvimo_source), so a preset cannot make it again; "
														   "the call opens it again, or add it through Live Link's Kelvimo Source panel");
			}
		}

		// Works in two passes: the first resolves and checks every factory class, the second
		// removes the current sources and creates the new ones. Keep any new check of the preset's
		// contents in the first pass, where returning still changes nothing.
		void LoadPreset(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Arguments)
		{
			const std::string Path = Session.ResolvePath(Arguments[0]);
			std::vector<FSourcePreset> Presets;
			std::string Error;
			if (!ReadPresetFile(Path, Presets, Error))
			{
				Session.Error("cannot load the preset " + Path + ": " + Error);
				return;
			}
			// Every factory is found before anything changes, so a bad preset leaves the sources alone.
			std::vector<UClass*> Classes;
			for (const FSourcePreset& Preset : Presets)
			{
				if (Preset.FactoryPath.empty())
				{
					const std::string Type = Preset.SourceType.empty() ? std::string() : " (" + Preset.SourceType + ")";
					// Each accepted entry has added one class, so the size plus 1 is this entry's
					// position: after two good entries the message says "source 3".
					Session.Error(Arguments[0] + ": source " + std::to_string(Classes.size() + 1) + Type + " names no factory: no factory made it, so nothing can make it again from a preset");
					return;
				}
				UClass* Class = FindClassByName(Preset.FactoryPath);
				// The path comes from a file and could name any class, so it must be a source
				// factory before its default object is used as one. Abstract factories are refused
				// as well.
				if (Class == nullptr || !Class->IsChildOf(ULiveLinkSourceFactory::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
				{
					Session.Error(Arguments[0] + ": no source factory class \"" + Preset.FactoryPath + "\"");
					return;
				}
				Classes.push_back(Class);
			}
			// From here on the old sources are gone, and a failure below doesn't bring them back.
			RemoveAll(Session, Context, true);
			for (std::size_t Index = 0; Index < Presets.size(); ++Index)
			{
				const FString ConnectionString = ToFString(Presets[Index].ConnectionString);
				// A preset is applied through the factory class's default object.
				const ULiveLinkSourceFactory* Factory = Classes[Index]->GetDefaultObject<ULiveLinkSourceFactory>();
				TSharedPtr<ILiveLinkSource> Source = Factory->CreateSource(ConnectionString);
				if (!Source.IsValid())
				{
					Session.Error(Arguments[0] + ": " + Presets[Index].FactoryPath + " made no source from the connection string " + Presets[Index].ConnectionString);
					// One entry that makes no source is reported and skipped, so the rest of the
					// preset is still applied.
					continue;
				}
				// The source is registered with its factory and connection string, so it can be
				// saved into a preset again.
				AddCreatedSource(Session, Context, Classes[Index], Source, ConnectionString);
			}
		}

		// Fits ListSources to the FContextAction signature, which passes the command's words even
		// when there are none to use.
		void ListSourcesCommand(FSession& Session, FEditorContext& Context, const std::vector<std::string>&)
		{
			ListSources(Session, Context);
		}

		void ListSubjectsCommand(FSession& Session, FEditorContext& Context, const std::vector<std::string>&)
		{
			ListSubjects(Session, Context);
		}

		// A subject name may contain spaces, so the words are joined back into one name before the
		// lookup.
		void ShowFrameCommand(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Arguments)
		{
			ShowFrame(Session, Context, JoinWords(Arguments));
		}

		// A blueprint's call of the runtime module's function that opens a source without the editor's
		// panel, as a packaged game or a level script makes it.
		void CreateKelvimoSource(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Arguments)
		{
			int32 Port = 0;
			// Only the form is checked here, not the port range: 70000 or -1 still reaches the
			// function, and its answer is what gets printed.
			if (!ParseWhole(Arguments[0], Port))
			{
				Session.Error("the port must be a whole number, not \"" + Arguments[0] + "\"");
				return;
			}
			UClass* Class = FindClassByName(LibraryClass);
			// A missing class and a missing function both end as nullptr, so one test and one
			// message cover them.
			UFunction* Function = Class != nullptr ? Class->FindFunctionByName(FName(FunctionName)) : nullptr;
			// Both flags are required: the call is made on the class's default object, which suits
			// a static function, and a blueprint can only call what is marked callable.
			if (Function == nullptr || !Function->HasAllFunctionFlags(FUNC_Static | FUNC_BlueprintCallable))
			{
				// Appended in place: GCC 12 at -O2 sees a false array-bounds overflow in operator+ on a
				// temporary string and these literals.
				std::string Message = "the runtime module offers no blueprint function ";
				Message.append(LibraryClass).append(".").append(FunctionName);
				Session.Error(Message);
				return;
			}
			// The signature is checked before the call because the parameters are written as raw
			// memory. A parameter of another name or type gives nullptr here instead of a
			// misplaced write.
			FIntProperty* PortParameter = FindFProperty<FIntProperty>(Function, FName(TEXT("Port")));
			FBoolProperty* Result = CastField<FBoolProperty>(Function->GetReturnProperty());
			if (PortParameter == nullptr || Result == nullptr)
			{
				std::string Message = FunctionName;
				Message.append(" does not take an int32 Port and return a bool");
				Session.Error(Message);
				return;
			}
			// A blueprint's call: the parameters' memory laid out by the function's properties, a
			// static function called on its class's default object.
			std::vector<uint64> Parms((Function->ParmsSize + sizeof(uint64) - 1) / sizeof(uint64) + 1, 0);
			*PortParameter->ContainerPtrToValuePtr<int32>(Parms.data()) = Port;
			// Counted before the call, so that afterwards a new source can be told from ones that
			// were already there.
			const int32 SourcesBefore = Context.GetLiveLink().GetSources().Num();
			// Function and caller share one buffer: the port is read from it and the result
			// written back into it. It is made of whole 8-byte words, rounded up with one to
			// spare; a ParmsSize of 5 gives (5 + 7) / 8 + 1 = 2 words. All of it starts at zero,
			// so the result reads false unless the function sets it.
			Class->GetDefaultObject()->ProcessEvent(Function, Parms.data());
			const bool bCreated = Result->GetPropertyValue_InContainer(Parms.data());
			Session.PrintLine(ToStd(Class->GetName()) + "." + FunctionName + "(" + std::to_string(Port) + ") returned " + (bCreated ? "true" : "false"));
			if (bCreated)
			{
				const TArray<FGuid> Sources = Context.GetLiveLink().GetSources();
				// A source is announced only if the list has grown, so a true result alone doesn't
				// produce this line. The last entry is taken as the new one.
				if (Sources.Num() > SourcesBefore)
				{
					const FGuid& Added = Sources.Last();
					Session.PrintLine("Live Link: added source " + ToStd(Context.GetLiveLink().GetSourceType(Added)) + " on " +
						ToStd(Context.GetLiveLink().GetSourceMachineName(Added)));
				}
			}
		}

		// Leaves bQuietWhenNone at false, so the user gets an answer even when there was nothing
		// to remove.
		void RemoveAllCommand(FSession& Session, FEditorContext& Context, const std::vector<std::string>&)
		{
			RemoveAll(Session, Context);
		}
	}

	// WithContext turns each action into a two-argument body that holds a reference to Context, so
	// the context must outlive the session's use of these commands. The two numbers are the fewest
	// and most words a command takes; actions that read Arguments[0] without a test depend on that
	// minimum being 1.
	void RegisterLiveLinkCommands(FSession& Session, FEditorContext& Context)
	{
		Session.AddCommand({"livelink menu", "", "show Live Link's add-source menu: every source type with its tooltip", 0, 0, WithContext(Context, ShowSourceMenu)});
		// Up to eight words are allowed because a source type's display name can consist of
		// several; the action joins them.
		Session.AddCommand({"livelink open", "<source type>", "open a source type's entry in the add-source menu (its creation panel)", 1, 8,
			WithContext(Context, OpenSourceType)});
		Session.AddCommand({"livelink list", "", "list Live Link's sources: type, machine, status, connection string", 0, 0, WithContext(Context, ListSourcesCommand)});
		Session.AddCommand({"livelink save", "<preset.json>", "save the sources as a preset (factory class and connection string each)", 1, 1,
			WithContext(Context, SavePreset)});
		Session.AddCommand({"livelink load", "<preset.json>", "apply a preset: remove every source, then create each again from its connection string", 1, 1,
			WithContext(Context, LoadPreset)});
		Session.AddCommand({"livelink subjects", "", "list Live Link's subjects: source type, frames received, receive rate, age of the last frame", 0, 0,
			WithContext(Context, ListSubjectsCommand)});
		// Several words are allowed here too, for subject names with spaces.
		Session.AddCommand({"livelink frame", "<subject>", "show a subject's latest frame: each joint's parent, translation and rotation", 1, 8,
			WithContext(Context, ShowFrameCommand)});
		Session.AddCommand({"livelink create-kelvimo", "<port>",
			"open a Kelvimo source on a port through the runtime module's blueprint function, as a packaged game or a level script would", 1, 1,
			WithContext(Context, CreateKelvimoSource)});
		Session.AddCommand({"livelink remove-all", "", "shut every source down and remove it", 0, 0, WithContext(Context, RemoveAllCommand)});
	}
}
