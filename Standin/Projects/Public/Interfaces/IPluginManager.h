// The plug-in manager: which plug-ins exist, where their folders are and what their descriptors say.

#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/StringView.h"
#include "Containers/UnrealString.h"
#include "PluginDescriptor.h"
#include "Templates/SharedPointer.h"

// One discovered plug-in.
class IPlugin : public TSharedFromThis<IPlugin>
{
public:
	virtual ~IPlugin()
	{
	}

	// The plug-in's name: its descriptor file's name without the extension.
	virtual const FString& GetName() const = 0;

	// The name shown to users ("FriendlyName"), or the name when the descriptor gives none.
	virtual const FString& GetFriendlyName() const = 0;

	// The full path of the plug-in's .uplugin file.
	virtual FString GetDescriptorFileName() const = 0;

	// The folder that holds the .uplugin file.
	virtual FString GetBaseDir() const = 0;

	// The plug-in's content folder, "<BaseDir>/Content".
	virtual FString GetContentDir() const = 0;

	// Whether the plug-in is enabled; every discovered plug-in is.
	virtual bool IsEnabled() const = 0;

	// Whether the descriptor allows content.
	virtual bool CanContainContent() const = 0;

	virtual const FPluginDescriptor& GetDescriptor() const = 0;
};

class IPluginManager
{
public:
	virtual ~IPluginManager()
	{
	}

	// Searches the plug-in folders again; plug-ins found before stay the same objects when their
	// descriptor file is still there.
	virtual void RefreshPluginsList() = 0;

	// Adds a folder below which .uplugin files are searched. Returns false when it was known.
	virtual bool AddPluginSearchPath(const FString& ExtraDiscoveryPath, bool bRefresh = true) = 0;

	// The plug-in with that name (case is ignored), or null.
	virtual TSharedPtr<IPlugin> FindPlugin(const FStringView Name) = 0;
	PROJECTS_API TSharedPtr<IPlugin> FindPlugin(const ANSICHAR* Name);

	// The enabled plug-in with that name, or null.
	virtual TSharedPtr<IPlugin> FindEnabledPlugin(const FStringView Name) = 0;
	PROJECTS_API TSharedPtr<IPlugin> FindEnabledPlugin(const ANSICHAR* Name);

	virtual TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() = 0;

	static PROJECTS_API IPluginManager& Get();
};
