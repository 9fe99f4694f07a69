// The session's Live Link client: keeps the sources Live Link would keep, each with its settings
// object (the factory class and the connection string a preset stores), and shuts them down.

#pragma once

#include "CoreMinimal.h"
#include "ILiveLinkClient.h"
#include "Misc/Guid.h"
#include "Templates/SharedPointer.h"

#include <string>
#include <vector>

class ILiveLinkSource;
class ULiveLinkSourceSettings;
class UClass;

namespace HeadlessEditor
{
	class FHeadlessLiveLinkClient : public ILiveLinkClient
	{
	public:
		struct FSourceEntry
		{
			FGuid Guid;
			TSharedPtr<ILiveLinkSource> Source;
			// Rooted while the source is kept; holds the factory class and the connection string.
			ULiveLinkSourceSettings* Settings = nullptr;
		};

		FHeadlessLiveLinkClient() = default;
		virtual ~FHeadlessLiveLinkClient();

		// Adds the source as Live Link does: a guid, a settings object of the source's settings
		// class remembering the factory and connection string, ReceiveClient, InitializeSettings.
		FGuid AddSource(TSharedPtr<ILiveLinkSource> Source, UClass* FactoryClass, const FString& ConnectionString);

		// Gives every source its per-frame update.
		void Update();

		const std::vector<FSourceEntry>& GetSources() const
		{
			return Sources;
		}

		// Asks each source to shut down until it agrees (bounded) and forgets it. False, with the
		// sources named in OutProblem, when one did not agree in time.
		bool RemoveAllSources(std::string& OutProblem);

	private:
		std::vector<FSourceEntry> Sources;
	};
}
