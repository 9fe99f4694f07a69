// A menu or toolbar known to the tool-menu system by name.

#pragma once

#include "CoreMinimal.h"
#include "Misc/Attribute.h"
#include "Framework/MultiBox/MultiBoxDefs.h"
#include "ToolMenuEntry.h"
#include "ToolMenuMisc.h"
#include "ToolMenuOwner.h"
#include "ToolMenuSection.h"

class TOOLMENUS_API UToolMenu
{
public:
	UToolMenu();
	~UToolMenu();

	UToolMenu(const UToolMenu&) = delete;
	UToolMenu& operator=(const UToolMenu&) = delete;

	// The section of that name, made (under the current owner) when there is none yet. NAME_None
	// is the unnamed section.
	FToolMenuSection& FindOrAddSection(const FName SectionName);
	FToolMenuSection& FindOrAddSection(const FName SectionName, const TAttribute<FText>& InLabel,
		const FToolMenuInsert InPosition = FToolMenuInsert());

	FToolMenuSection* FindSection(const FName SectionName);
	const FToolMenuSection* FindSection(const FName SectionName) const;

	void AddMenuEntry(const FName SectionName, const FToolMenuEntry& Args);

	bool IsRegistered() const
	{
		return bRegistered;
	}

	FName MenuName;
	FName MenuParent;
	EMultiBoxType MenuType;
	FToolMenuOwner MenuOwner;

	// The menu's own sections in display order (those of its parent menus are not among them).
	// Adding a section may move the others, as with any TArray.
	TArray<FToolMenuSection> Sections;

private:
	friend class UToolMenus;

	FToolMenuSection& InsertSection(const FName SectionName, const TAttribute<FText>& InLabel, const FToolMenuInsert InPosition);

	bool bRegistered;
};
