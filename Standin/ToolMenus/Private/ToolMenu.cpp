// UToolMenu: one menu or toolbar, its sections and the entries added to them.

#include "ToolMenu.h"

#include "ToolMenus.h"

// A new menu starts unregistered. UToolMenus::ExtendMenu leaves it that way, and RegisterMenu
// later fills in parent, type and owner.
UToolMenu::UToolMenu()
	: MenuName(NAME_None)
	, MenuParent(NAME_None)
	, MenuType(EMultiBoxType::Menu)
	, bRegistered(false)
{
}

UToolMenu::~UToolMenu() = default;

// Does not look for an existing section of the same name; the FindOrAddSection overloads do that
// first. The returned reference points into Sections, so a later insertion can invalidate it.
FToolMenuSection& UToolMenu::InsertSection(const FName SectionName, const TAttribute<FText>& InLabel, const FToolMenuInsert InPosition)
{
	FToolMenuSection Section;
	Section.Name = SectionName;
	Section.Label = InLabel;
	Section.InsertPosition = InPosition;
	Section.MenuName = MenuName;
	// TryGet does not create the menu system, so without one the section simply keeps an unset
	// owner.
	if (UToolMenus* Menus = UToolMenus::TryGet())
	{
		Section.Owner = Menus->CurrentOwner();
	}

	// Appending is the default and also the fallback when the named neighbour is not found. With
	// sections A, B, C, inserting after B finds index 1 and gives 2, which moves C to 3.
	int32 Where = Sections.Num();
	if (InPosition.Position == EToolMenuInsertType::First)
	{
		Where = 0;
	}
	else if (InPosition.Position == EToolMenuInsertType::Before || InPosition.Position == EToolMenuInsertType::After)
	{
		for (int32 Index = 0; Index < Sections.Num(); ++Index)
		{
			if (Sections[Index].Name == InPosition.Name)
			{
				Where = InPosition.Position == EToolMenuInsertType::Before ? Index : Index + 1;
				break;
			}
		}
	}
	Sections.Insert(MoveTemp(Section), Where);
	return Sections[Where];
}

FToolMenuSection& UToolMenu::FindOrAddSection(const FName SectionName)
{
	if (FToolMenuSection* Found = FindSection(SectionName))
	{
		return *Found;
	}
	return InsertSection(SectionName, TAttribute<FText>(), FToolMenuInsert());
}

FToolMenuSection& UToolMenu::FindOrAddSection(const FName SectionName, const TAttribute<FText>& InLabel, const FToolMenuInsert InPosition)
{
	// For a section that already exists, the label and position passed in are ignored.
	if (FToolMenuSection* Found = FindSection(SectionName))
	{
		return *Found;
	}
	return InsertSection(SectionName, InLabel, InPosition);
}

FToolMenuSection* UToolMenu::FindSection(const FName SectionName)
{
	for (FToolMenuSection& Section : Sections)
	{
		if (Section.Name == SectionName)
		{
			return &Section;
		}
	}
	return nullptr;
}

const FToolMenuSection* UToolMenu::FindSection(const FName SectionName) const
{
	return const_cast<UToolMenu*>(this)->FindSection(SectionName);
}

void UToolMenu::AddMenuEntry(const FName SectionName, const FToolMenuEntry& Args)
{
	FindOrAddSection(SectionName).AddEntry(Args);
}
