/*
 * Builds menu and toolbar entries and stores them in sections. The static Init functions only
 * create a value, with no owner; the section's AddMenuEntry overloads pass such a value to
 * AddEntry, through which these additions go. AddEntry replaces or appends by name, fills in a
 * missing owner from the menu system and records the call. That owner is what UToolMenus later
 * uses to remove a module's entries, so it matters which owner is current when an entry is added.
 */
#include "ToolMenuEntry.h"

#include "ToolMenuSection.h"
#include "ToolMenus.h"
#include "standin/call_trace.h"

namespace
{
	// An override wins even over a valid command. Without one the command supplies the name, so a
	// null command is accepted only together with an override.
	FName CommandEntryName(const TSharedPtr<const FUICommandInfo>& InCommand, const TOptional<FName>& InNameOverride)
	{
		if (InNameOverride.IsSet())
		{
			return InNameOverride.GetValue();
		}
		check(InCommand.IsValid());
		return InCommand->GetCommandName();
	}

	// Shared by the menu and toolbar versions, which differ only in the block type they pass. It
	// does not store the command itself; each caller sets Entry.Command afterwards.
	FToolMenuEntry CommandEntry(EMultiBlockType Type, const TSharedPtr<const FUICommandInfo>& InCommand,
		const TAttribute<FText>& InLabelOverride, const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride,
		const FName InTutorialHighlightName, const TOptional<FName>& InNameOverride)
	{
		// The owner is left unset on purpose of the later step: AddEntry assigns the current one
		// when the entry joins a section.
		FToolMenuEntry Entry(FToolMenuOwner(), CommandEntryName(InCommand, InNameOverride), Type);
		Entry.Label = InLabelOverride;
		Entry.ToolTip = InToolTipOverride;
		Entry.Icon = InIconOverride;
		Entry.TutorialHighlightName = InTutorialHighlightName;
		// The command can still be null here if an override supplied the name, and the entry then
		// falls back to a plain button.
		Entry.UserInterfaceActionType = InCommand.IsValid() ? InCommand->GetUserInterfaceType() : EUserInterfaceActionType::Button;
		return Entry;
	}
}

// An entry with the name None is never matched against others by AddEntry, so several of them can
// sit in one section.
FToolMenuEntry::FToolMenuEntry()
	: Name(NAME_None)
	, Type(EMultiBlockType::None)
	, UserInterfaceActionType(EUserInterfaceActionType::Button)
	, TutorialHighlightName(NAME_None)
{
}

FToolMenuEntry::FToolMenuEntry(const FToolMenuOwner InOwner, const FName InName, EMultiBlockType InType)
	: Name(InName)
	, Owner(InOwner)
	, Type(InType)
	, UserInterfaceActionType(EUserInterfaceActionType::Button)
	, TutorialHighlightName(NAME_None)
{
}

FToolMenuEntry FToolMenuEntry::InitMenuEntry(const TSharedPtr<const FUICommandInfo>& InCommand, const TAttribute<FText>& InLabelOverride,
	const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride, const FName InTutorialHighlightName,
	const TOptional<FName> InNameOverride)
{
	FToolMenuEntry Entry = CommandEntry(EMultiBlockType::MenuEntry, InCommand, InLabelOverride, InToolTipOverride, InIconOverride,
		InTutorialHighlightName, InNameOverride);
	Entry.Command = InCommand;
	return Entry;
}

// This form has no command: behaviour comes from InAction, and the name is taken as given, without
// the lookup that CommandEntryName does.
FToolMenuEntry FToolMenuEntry::InitMenuEntry(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip,
	const TAttribute<FSlateIcon>& InIcon, const FToolUIActionChoice& InAction, const EUserInterfaceActionType InUserInterfaceActionType,
	const FName InTutorialHighlightName)
{
	FToolMenuEntry Entry(FToolMenuOwner(), InName, EMultiBlockType::MenuEntry);
	Entry.Label = InLabel;
	Entry.ToolTip = InToolTip;
	Entry.Icon = InIcon;
	Entry.Action = InAction;
	Entry.UserInterfaceActionType = InUserInterfaceActionType;
	Entry.TutorialHighlightName = InTutorialHighlightName;
	return Entry;
}

FToolMenuEntry FToolMenuEntry::InitMenuEntryWithCommandList(const TSharedPtr<const FUICommandInfo>& InCommand,
	const TSharedPtr<const FUICommandList>& InCommandList, const TAttribute<FText>& InLabelOverride,
	const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride, const FName InTutorialHighlightName,
	const TOptional<FName> InNameOverride)
{
	// Binds the entry to a particular command list. Entries made by plain InitMenuEntry leave
	// CommandList at its default until SetCommandList is called.
	FToolMenuEntry Entry = InitMenuEntry(InCommand, InLabelOverride, InToolTipOverride, InIconOverride, InTutorialHighlightName, InNameOverride);
	Entry.CommandList = InCommandList;
	return Entry;
}

FToolMenuEntry FToolMenuEntry::InitToolBarButton(const TSharedPtr<const FUICommandInfo>& InCommand, const TAttribute<FText>& InLabelOverride,
	const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride, const FName InTutorialHighlightName,
	const TOptional<FName> InNameOverride)
{
	FToolMenuEntry Entry = CommandEntry(EMultiBlockType::ToolBarButton, InCommand, InLabelOverride, InToolTipOverride, InIconOverride,
		InTutorialHighlightName, InNameOverride);
	Entry.Command = InCommand;
	return Entry;
}

// The action comes second here, before the label, whereas the matching InitMenuEntry takes it
// after the icon. Arguments cannot be carried over from one to the other in the same order.
FToolMenuEntry FToolMenuEntry::InitToolBarButton(const FName InName, const FToolUIActionChoice& InAction, const TAttribute<FText>& InLabel,
	const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon, const EUserInterfaceActionType InUserInterfaceActionType,
	FName InTutorialHighlightName)
{
	FToolMenuEntry Entry(FToolMenuOwner(), InName, EMultiBlockType::ToolBarButton);
	Entry.Label = InLabel;
	Entry.ToolTip = InToolTip;
	Entry.Icon = InIcon;
	Entry.Action = InAction;
	Entry.UserInterfaceActionType = InUserInterfaceActionType;
	Entry.TutorialHighlightName = InTutorialHighlightName;
	return Entry;
}

void FToolMenuEntry::SetCommandList(const TSharedPtr<const FUICommandList>& InCommandList)
{
	CommandList = InCommandList;
}

// FToolMenuSection

FToolMenuSection::FToolMenuSection()
	: Name(NAME_None)
	, MenuName(NAME_None)
{
}

// Returns a reference to the stored entry, not to Args, so callers can go on adjusting it. The
// reference points into Blocks, and a later addition can invalidate it.
FToolMenuEntry& FToolMenuSection::AddEntry(const FToolMenuEntry& Args)
{
	// A named entry replaces one of the same name in the section: that is how two modules that
	// both add "OpenPluginWindow" to one section collide.
	FToolMenuEntry* Existing = Args.Name.IsNone() ? nullptr : FindEntry(Args.Name);
	if (Existing == nullptr)
	{
		Blocks.Add(Args);
	}
	// Replacing assigns over the old entry in place, so it keeps its position: adding a new B to
	// A, B, C still gives A, B, C. Otherwise Last is the entry just appended.
	FToolMenuEntry& Added = Existing ? (*Existing = Args) : Blocks.Last();
	// An owner set in Args is kept. A replacement also takes over the owner from Args or the
	// current one, so the entry no longer belongs to whoever added it first.
	if (!Added.Owner.IsSet())
	{
		if (UToolMenus* Menus = UToolMenus::TryGet())
		{
			Added.Owner = Menus->CurrentOwner();
		}
	}
	// Recorded for additions and replacements alike, as menu, section and entry name joined by
	// slashes. Added is read after the assignment, so the name is the stored one.
	standin::record_engine_call(TEXT("FToolMenuSection::AddEntry"),
		MenuName.ToString() + TEXT("/") + Name.ToString() + TEXT("/") + Added.Name.ToString());
	return Added;
}

FToolMenuEntry& FToolMenuSection::AddMenuEntry(const TSharedPtr<const FUICommandInfo>& InCommand, const TAttribute<FText>& InLabelOverride,
	const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride, const FName InTutorialHighlightName,
	const TOptional<FName> InNameOverride)
{
	return AddEntry(FToolMenuEntry::InitMenuEntry(InCommand, InLabelOverride, InToolTipOverride, InIconOverride, InTutorialHighlightName,
		InNameOverride));
}

// The name is wrapped in an optional that is always set, so the command's own name is never used
// here. Passing None therefore gives an unnamed entry, which AddEntry appends without searching.
FToolMenuEntry& FToolMenuSection::AddMenuEntry(const FName InNameOverride, const TSharedPtr<const FUICommandInfo>& InCommand,
	const TAttribute<FText>& InLabelOverride, const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride,
	const FName InTutorialHighlightName)
{
	return AddEntry(FToolMenuEntry::InitMenuEntry(InCommand, InLabelOverride, InToolTipOverride, InIconOverride, InTutorialHighlightName,
		TOptional<FName>(InNameOverride)));
}

FToolMenuEntry& FToolMenuSection::AddMenuEntry(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip,
	const TAttribute<FSlateIcon>& InIcon, const FToolUIActionChoice& InAction, const EUserInterfaceActionType UserInterfaceActionType,
	const FName InTutorialHighlightName)
{
	return AddEntry(FToolMenuEntry::InitMenuEntry(InName, InLabel, InToolTip, InIcon, InAction, UserInterfaceActionType, InTutorialHighlightName));
}

FToolMenuEntry& FToolMenuSection::AddMenuEntryWithCommandList(const TSharedPtr<const FUICommandInfo>& InCommand,
	const TSharedPtr<const FUICommandList>& InCommandList, const TAttribute<FText>& InLabelOverride,
	const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride, const FName InTutorialHighlightName,
	const TOptional<FName> InNameOverride)
{
	return AddEntry(FToolMenuEntry::InitMenuEntryWithCommandList(InCommand, InCommandList, InLabelOverride, InToolTipOverride,
		InIconOverride, InTutorialHighlightName, InNameOverride));
}

// Returns the first match. Searching for None would find the first unnamed entry, which is why
// AddEntry tests for None before calling this.
FToolMenuEntry* FToolMenuSection::FindEntry(const FName InName)
{
	for (FToolMenuEntry& Entry : Blocks)
	{
		if (Entry.Name == InName)
		{
			return &Entry;
		}
	}
	return nullptr;
}

const FToolMenuEntry* FToolMenuSection::FindEntry(const FName InName) const
{
	// Shares the search above; the cast is only needed to call it, and the result is const again
	// for the caller.
	return const_cast<FToolMenuSection*>(this)->FindEntry(InName);
}
