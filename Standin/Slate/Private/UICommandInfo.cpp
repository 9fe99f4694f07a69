/*
 * Builds UI commands and the binding contexts that group them. MakeUICommand_InternalUseOnly turns
 * raw strings into localised texts and an icon, then MakeCommandInfo fills in the command, hands
 * it to the caller and registers it with the input binding manager. Each command keeps its default
 * chords apart from its active ones, which start out equal.
 */
#include "Framework/Commands/UICommandInfo.h"

#include "Framework/Commands/Commands.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Internationalization/Internationalization.h"
#include "Styling/ISlateStyle.h"

FBindingContext::FOnCommandsChanged FBindingContext::CommandsChanged;

FBindingContext::FBindingContext(const FName InContextName, const FText& InContextDesc, const FName InContextParent, const FName InStyleSetName)
	: ContextName(InContextName)
	, ContextParent(InContextParent)
	, ContextDesc(InContextDesc)
	, StyleSetName(InStyleSetName)
{
	// The style set name is required because command icons are looked up under it.
	check(!InStyleSetName.IsNone());
}

// The shared-from-this base is default-constructed on purpose: a copy is a separate object and
// must not take over the original's link to its owner. AsShared works on the copy only once a
// shared pointer owns it.
FBindingContext::FBindingContext(const FBindingContext& Other)
	: TSharedFromThis<FBindingContext>()
	, ContextName(Other.ContextName)
	, ContextParent(Other.ContextParent)
	, ContextDesc(Other.ContextDesc)
	, StyleSetName(Other.StyleSetName)
{
}

FBindingContext::~FBindingContext() = default;

FUICommandInfo::FUICommandInfo(const FName InBindingContext)
	: BindingContext(InBindingContext)
	, CommandName(NAME_None)
	, Bundle(NAME_None)
	, UserInterfaceType(EUserInterfaceActionType::Button)
	, ActiveChords{MakeShared<FInputChord>(), MakeShared<FInputChord>()}
{
}

FUICommandInfo::~FUICommandInfo() = default;

const FInputChord& FUICommandInfo::GetDefaultChord(const EMultipleKeyBindingIndex InChordIndex) const
{
	// NumChords is the count of chords, not a slot, so it would index past the last one.
	check(InChordIndex != EMultipleKeyBindingIndex::NumChords);
	return DefaultChords[static_cast<int32>(InChordIndex)];
}

// Tries the active chords in order, so a valid secondary chord is returned when the primary is
// unset. If neither is valid the primary comes back anyway; the reference is never null, but
// callers must still test IsValidChord.
const TSharedRef<const FInputChord> FUICommandInfo::GetFirstValidChord() const
{
	for (const TSharedRef<FInputChord>& Chord : ActiveChords)
	{
		if (Chord->IsValidChord())
		{
			return Chord;
		}
	}
	return ActiveChords[static_cast<int32>(EMultipleKeyBindingIndex::Primary)];
}

void FUICommandInfo::MakeCommandInfo(const TSharedRef<FBindingContext>& InContext, TSharedPtr<FUICommandInfo>& OutCommand,
	const FName InCommandName, const FText& InCommandLabel, const FText& InCommandDesc, const FSlateIcon& InIcon,
	const EUserInterfaceActionType InUserInterfaceType, const FInputChord& InDefaultChord,
	const FInputChord& InAlternateDefaultChord, const FName InBundle)
{
	check(!InCommandName.IsNone());

	// The command stores the context's name, not a reference to the context.
	TSharedRef<FUICommandInfo> Command = MakeShared<FUICommandInfo>(InContext->GetContextName());
	Command->CommandName = InCommandName;
	Command->Bundle = InBundle;
	Command->Label = InCommandLabel;
	Command->Description = InCommandDesc;
	Command->Icon = InIcon;
	Command->UserInterfaceType = InUserInterfaceType;
	Command->DefaultChords[static_cast<int32>(EMultipleKeyBindingIndex::Primary)] = InDefaultChord;
	Command->DefaultChords[static_cast<int32>(EMultipleKeyBindingIndex::Secondary)] = InAlternateDefaultChord;
	*Command->ActiveChords[static_cast<int32>(EMultipleKeyBindingIndex::Primary)] = InDefaultChord;
	*Command->ActiveChords[static_cast<int32>(EMultipleKeyBindingIndex::Secondary)] = InAlternateDefaultChord;

	// Assigned before registration, so code reached from CreateInputCommand already finds the
	// caller's pointer set.
	OutCommand = Command;
	FInputBindingManager::Get().CreateInputCommand(InContext, Command);
}

void MakeUICommand_InternalUseOnly(FBindingContext* This, TSharedPtr<FUICommandInfo>& OutCommand,
	const TCHAR* InSubNamespace, const TCHAR* InCommandName, const TCHAR* InCommandNameUnderscoreTooltip,
	const ANSICHAR* DotCommandName, const TCHAR* FriendlyName, const TCHAR* InDescription,
	const EUserInterfaceActionType CommandType, const FInputChord& InDefaultChord, const FInputChord& InAlternateDefaultChord)
{
	check(This != nullptr);
	const FString Namespace(InSubNamespace != nullptr ? InSubNamespace : TEXT(""));
	// The command name doubles as the localisation key of the label; the description has a key of
	// its own so that the two texts do not collide.
	const FText Label = FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(FriendlyName, *Namespace, InCommandName);
	const FText Description =
		FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(InDescription, *Namespace, InCommandNameUnderscoreTooltip);
	const FSlateIcon Icon(This->GetStyleSetName(), ISlateStyle::Join(This->GetContextName(), DotCommandName));

	// AsShared needs a context that a shared pointer already owns, so this cannot be called from
	// the context's constructor.
	FUICommandInfo::MakeCommandInfo(This->AsShared(), OutCommand, InCommandName, Label, Description, Icon, CommandType,
		InDefaultChord, InAlternateDefaultChord);
}
