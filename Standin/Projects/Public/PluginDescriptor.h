// The contents of a .uplugin file that the stand-in reads.

#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Internationalization/Text.h"
#include "ModuleDescriptor.h"

// A plug-in another plug-in depends on ("Plugins" in the descriptor).
struct FPluginReferenceDescriptor
{
	FString Name;
	bool bEnabled = false;
};

struct FPluginDescriptor
{
	int32 FileVersion = 0;
	int32 Version = 0;
	FString VersionName;
	FString FriendlyName;
	FString Description;
	FString Category;
	FString EngineVersion;
	bool bCanContainContent = false;
	TArray<FModuleDescriptor> Modules;
	TArray<FPluginReferenceDescriptor> Plugins;

	// Reads a descriptor from JSON text. On failure returns false and says why in OutFailReason.
	PROJECTS_API bool Read(const FString& Text, FText& OutFailReason);
};
