// What a session acts on: the editor started with the plug-in loaded, its log, its Live Link
// client and the creation panels that Live Link's add-source menu has open.

#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FLiveLinkClient;
class SWidget;
class ULiveLinkSourceFactory;

namespace HeadlessEditor
{
	class FLogCapture;
	class FSession;

	// A creation panel that Live Link's add-source menu opened, named by its source type.
	struct FOpenPanel
	{
		std::string Name;
		TSharedPtr<SWidget> Widget;
	};

	class FEditorContext
	{
	public:
		FEditorContext();
		~FEditorContext();

		// Starts as the editor does: the Slate application, the plug-in found under
		// PluginsDirectory, its modules loaded and started in the descriptor's order, the tool-menu
		// system ready. Progress goes to Out.
		bool Start(const std::string& PluginsDirectory, std::ostream& Out, std::string& OutError);

		// Shuts down in reverse: Live Link sources, open panels and tabs, the modules (in reverse
		// order), garbage, the module files, the Slate application. Safe to call more than once.
		bool Stop(std::string* OutError = nullptr);

		// The session that prints log lines as they are written, and before each of whose actions
		// Live Link ticks; null detaches it.
		void AttachSession(FSession* Session);

		// One engine frame's worth of Live Link: the client's tick, which applies what the sources
		// pushed since the last one. The editor does this once per frame; the session before every
		// action and between the frames a stream sends.
		void Tick();

		FLogCapture& GetLog()
		{
			return *Log;
		}
		// The Live Link client, as the LiveLink module would make it: the modular feature sources and
		// pose nodes find.
		FLiveLinkClient& GetLiveLink()
		{
			return *LiveLink;
		}

		// Live Link's source factories, one object of every non-abstract factory class, made the
		// first time the add-source menu is asked for and kept until shut-down.
		const std::vector<ULiveLinkSourceFactory*>& GetSourceFactories();

		// Creation panels, by source type name ("Kelvimo Source"); opening one again replaces it.
		std::vector<FOpenPanel>& GetOpenPanels()
		{
			return OpenPanels;
		}

	private:
		void ReleaseSessionObjects();

		std::unique_ptr<FLogCapture> Log;
		std::unique_ptr<FLiveLinkClient> LiveLink;
		std::vector<ULiveLinkSourceFactory*> SourceFactories;
		bool bFactoriesListed = false;
		std::vector<FOpenPanel> OpenPanels;
		FSession* AttachedSession = nullptr;
		std::vector<FName> StartedModules;
		bool bSlateCreated = false;
		bool bStopped = false;
	};
}
