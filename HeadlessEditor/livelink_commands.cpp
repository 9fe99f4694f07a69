// livelink ...: what the user does in the Live Link panel: the add-source menu, a source type's
// creation panel, the source list, presets.

#include "ILiveLinkSource.h"
#include "LiveLinkSourceFactory.h"
#include "LiveLinkSourceSettings.h"
#include "UObject/Class.h"
#include "class_lookup.h"
#include "commands.h"
#include "editor_context.h"
#include "live_link_client.h"
#include "live_link_preset.h"
#include "panel_view.h"
#include "session.h"
#include "text_conversion.h"

namespace HeadlessEditor
{
	namespace
	{
		// Any value other than the two named here, not just Disabled, reads as "disabled".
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

		// Matches the whole display name exactly, case included. If two factories share a name the
		// first one wins; null means none matched.
		ULiveLinkSourceFactory* FindFactory(FEditorContext& Context, const std::string& DisplayName)
		{
			for (ULiveLinkSourceFactory* Factory : Context.GetSourceFactories())
			{
				if (ToStd(Factory->GetSourceDisplayName()) == DisplayName)
				{
					return Factory;
				}
			}
			return nullptr;
		}

		// The common last step of `livelink open` and `livelink load`. Source must be valid, as it
		// is dereferenced here, so callers test it first.
		void AddCreatedSource(FSession& Session, FEditorContext& Context, UClass* FactoryClass, TSharedPtr<ILiveLinkSource> Source, const FString& ConnectionString)
		{
			Context.GetLiveLink().AddSource(Source, FactoryClass, ConnectionString);
			Session.PrintLine("Live Link: added source " + ToStd(Source->GetSourceType()) + " with connection string " + ToStd(ConnectionString));
		}

		void ListSources(FSession& Session, FEditorContext& Context)
		{
			FHeadlessLiveLinkClient& Client = Context.GetLiveLink();
			// Gives the sources a frame first, so the status printed below is the one they report
			// after an update, not one left from earlier.
			Client.Update();
			const auto& Sources = Client.GetSources();
			Session.PrintLine("Live Link sources: " + std::to_string(Sources.size()));
			for (const FHeadlessLiveLinkClient::FSourceEntry& Entry : Sources)
			{
				Session.PrintLine("  " + ToStd(Entry.Source->GetSourceType()) + " | machine " + ToStd(Entry.Source->GetSourceMachineName()) + " | status: "
					+ ToStd(Entry.Source->GetSourceStatus()) + " | connection string: " + ToStd(Entry.Settings->ConnectionString));
			}
		}

		// Removes every source and says how many there were. With bQuietWhenNone an empty list
		// prints nothing, which suits `livelink load`, where the removal is only a first step.
		void RemoveAll(FSession& Session, FEditorContext& Context, bool bQuietWhenNone = false)
		{
			// Counted beforehand because RemoveAllSources empties the list.
			const std::size_t Count = Context.GetLiveLink().GetSources().size();
			if (Count == 0 && bQuietWhenNone)
			{
				return;
			}
			std::string Problem;
			if (!Context.GetLiveLink().RemoveAllSources(Problem))
			{
				// Reported without returning: sources that did not stop in time are dropped from
				// the list too, so the count printed next still holds.
				Session.Error(Problem);
			}
			Session.PrintLine("Live Link: removed " + std::to_string(Count) + (Count == 1 ? " source" : " sources"));
		}
	}

	void RegisterLiveLinkCommands(FSession& Session, FEditorContext& Context)
	{
		// The handlers run after this function has returned, so they capture a pointer by value.
		// The context must therefore outlive the commands registered in the session.
		FEditorContext* ContextPtr = &Context;

		Session.AddCommand({"livelink menu", "", "show Live Link's add-source menu: every source type with its tooltip", 0, 0,
			[ContextPtr](FSession& Session, const std::vector<std::string>&)
			{
				const auto& Factories = ContextPtr->GetSourceFactories();
				Session.PrintLine("Live Link > + Source (" + std::to_string(Factories.size()) + (Factories.size() == 1 ? " source type)" : " source types)"));
				for (ULiveLinkSourceFactory* Factory : Factories)
				{
					Session.PrintLine("  \"" + ToStd(Factory->GetSourceDisplayName()) + "\"  [" + MenuTypeName(Factory->GetMenuType()) + "]  tooltip: \""
						+ ToStd(Factory->GetSourceTooltip()) + "\"  class: " + ToStd(Factory->GetClass()->GetPathName()));
				}
			}});

		Session.AddCommand({"livelink open", "<source type>", "open a source type's entry in the add-source menu (its creation panel)", 1, 1,
			[ContextPtr](FSession& Session, const std::vector<std::string>& Arguments)
			{
				ULiveLinkSourceFactory* Factory = FindFactory(*ContextPtr, Arguments[0]);
				if (Factory == nullptr)
				{
					Session.Error("Live Link has no source type \"" + Arguments[0] + "\" (see: livelink menu)");
					return;
				}
				// Kept beside the source in its settings, so that `livelink save` can write which
				// factory to use when the preset is loaded.
				UClass* FactoryClass = Factory->GetClass();
				switch (Factory->GetMenuType())
				{
				case ULiveLinkSourceFactory::EMenuType::Disabled:
					Session.Error("the source type \"" + Arguments[0] + "\" is disabled");
					return;
				case ULiveLinkSourceFactory::EMenuType::MenuEntry:
				{
					// A menu entry has no panel in which to enter anything, so the source is made
					// at once, with an empty connection string.
					TSharedPtr<ILiveLinkSource> Source = Factory->CreateSource(FString());
					if (!Source.IsValid())
					{
						Session.Error("the source type \"" + Arguments[0] + "\" made no source");
						return;
					}
					AddCreatedSource(Session, *ContextPtr, FactoryClass, Source, FString());
					return;
				}
				// Only a sub-panel type goes on to the code below; the other two cases have
				// returned.
				default:
					break;
				}

				// The panel can call the delegate long after this handler has ended, so the
				// delegate holds plain pointers and the factory class by value, and nothing from
				// Arguments. Session and context must live as long as the panel.
				FSession* SessionPtr = &Session;
				TSharedPtr<SWidget> Panel = Factory->BuildCreationPanel(ULiveLinkSourceFactory::FOnLiveLinkSourceCreated::CreateLambda(
					[SessionPtr, ContextPtr, FactoryClass](TSharedPtr<ILiveLinkSource> Source, FString ConnectionString)
					{
						// A panel may report that it made no source; nothing is added then, and
						// nothing is printed.
						if (Source.IsValid())
						{
							AddCreatedSource(*SessionPtr, *ContextPtr, FactoryClass, Source, ConnectionString);
						}
					}));
				// Tested before the panel list is touched, so a failed build leaves an earlier
				// panel of that name open. ToSharedRef further down also needs a valid pointer.
				if (!Panel.IsValid())
				{
					Session.Error("the source type \"" + Arguments[0] + "\" built no creation panel");
					return;
				}
				std::vector<FOpenPanel>& Panels = ContextPtr->GetOpenPanels();
				// Opening the same type again replaces its panel, so a name stands for at most one
				// open panel. The old one's unsaved state goes with it.
				std::erase_if(Panels, [&](const FOpenPanel& Open) { return Open.Name == Arguments[0]; });
				Panels.push_back(FOpenPanel{Arguments[0], Panel});
				Session.PrintLine("Live Link > + Source > " + Arguments[0] + ": the creation panel is open as \"" + Arguments[0] + "\"");
				Session.Print(DescribeWidget(Panel.ToSharedRef(), "  "));
			}});

		Session.AddCommand({"livelink list", "", "list Live Link's sources: type, machine, status, connection string", 0, 0,
			[ContextPtr](FSession& Session, const std::vector<std::string>&) { ListSources(Session, *ContextPtr); }});

		Session.AddCommand({"livelink save", "<preset.json>", "save the sources as a preset (factory class and connection string each)", 1, 1,
			[ContextPtr](FSession& Session, const std::vector<std::string>& Arguments)
			{
				std::vector<FSourcePreset> Presets;
				for (const FHeadlessLiveLinkClient::FSourceEntry& Entry : ContextPtr->GetLiveLink().GetSources())
				{
					FSourcePreset Preset;
					UClass* FactoryClass = Entry.Settings->Factory.Get();
					// A source whose settings hold no factory class is saved with an empty path
					// instead of being left out, so the preset keeps one entry for each source.
					Preset.FactoryPath = FactoryClass != nullptr ? ToStd(FactoryClass->GetPathName()) : std::string();
					Preset.ConnectionString = ToStd(Entry.Settings->ConnectionString);
					Preset.SourceType = ToStd(Entry.Source->GetSourceType());
					Presets.push_back(std::move(Preset));
				}
				// The resolved path is used for the file, while messages repeat the name as the
				// user typed it.
				const std::string Path = Session.ResolvePath(Arguments[0]);
				std::string Error;
				if (!WritePresetFile(Path, Presets, Error))
				{
					Session.Error(Arguments[0] + ": " + Error);
					return;
				}
				Session.PrintLine("Saved a preset of " + std::to_string(Presets.size()) + (Presets.size() == 1 ? " source" : " sources") + ":");
				for (const FSourcePreset& Preset : Presets)
				{
					Session.PrintLine("  factory " + Preset.FactoryPath + ", connection string " + Preset.ConnectionString);
				}
			}});

		Session.AddCommand({"livelink load", "<preset.json>", "apply a preset: remove every source, then create each again from its connection string", 1, 1,
			[ContextPtr](FSession& Session, const std::vector<std::string>& Arguments)
			{
				const std::string Path = Session.ResolvePath(Arguments[0]);
				std::vector<FSourcePreset> Presets;
				std::string Error;
				// The file is read in full before the current sources are touched, so an
				// unreadable preset changes nothing.
				if (!ReadPresetFile(Path, Presets, Error))
				{
					Session.Error(Arguments[0] + ": " + Error);
					return;
				}
				// Every factory is found before anything changes, so a bad preset leaves the sources alone.
				std::vector<UClass*> Classes;
				for (const FSourcePreset& Preset : Presets)
				{
					UClass* Class = FindClassByName(Preset.FactoryPath);
					// The class must exist, derive from the source factory class, and not be
					// abstract, because its default object is used as a factory below.
					if (Class == nullptr || !Class->IsChildOf(ULiveLinkSourceFactory::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
					{
						Session.Error(Arguments[0] + ": no source factory class \"" + Preset.FactoryPath + "\"");
						return;
					}
					// Classes grows in step with Presets, so one index reads both in the loop
					// further down.
					Classes.push_back(Class);
				}
				// Happens before any new source is made, so old sources have been asked to let go
				// of what they hold, such as a port, before a new one wants it. A source that does
				// not stop is reported, and the load goes on.
				RemoveAll(Session, *ContextPtr, true);
				for (std::size_t Index = 0; Index < Presets.size(); ++Index)
				{
					const FString ConnectionString = ToFString(Presets[Index].ConnectionString);
					// A preset is applied through the factory class's default object.
					const ULiveLinkSourceFactory* Factory = Classes[Index]->GetDefaultObject<ULiveLinkSourceFactory>();
					TSharedPtr<ILiveLinkSource> Source = Factory->CreateSource(ConnectionString);
					if (!Source.IsValid())
					{
						Session.Error(Arguments[0] + ": " + Presets[Index].FactoryPath + " made no source from the connection string " + Presets[Index].ConnectionString);
						// One failure does not stop the rest: if the second of three entries makes
						// no source, the first and third are still added. The sources removed
						// above are not brought back.
						continue;
					}
					AddCreatedSource(Session, *ContextPtr, Classes[Index], Source, ConnectionString);
				}
			}});

		// Unlike the removal inside `livelink load`, this one answers even when the list is empty,
		// with "removed 0 sources".
		Session.AddCommand({"livelink remove-all", "", "shut every source down and remove it", 0, 0,
			[ContextPtr](FSession& Session, const std::vector<std::string>&) { RemoveAll(Session, *ContextPtr); }});
	}
}
