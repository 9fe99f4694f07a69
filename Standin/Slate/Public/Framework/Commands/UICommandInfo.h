// Commands and the binding contexts that group them.

#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/InputChord.h"
#include "Textures/SlateIcon.h"

class FUICommandInfo;

// How a command shows in menus and toolbars.
enum class EUserInterfaceActionType : uint8
{
	None,
	Button,
	ToggleButton,
	RadioButton,
	Check,
	CollapsedButton,
};

// Which of a command's two key bindings.
enum class EMultipleKeyBindingIndex : uint8
{
	Primary = 0,
	Secondary,
	NumChords,
};

// A named group of commands (the command context), with the style set their icons come from.
class SLATE_API FBindingContext : public TSharedFromThis<FBindingContext>
{
public:
	// InStyleSetName must not be None: the context's commands take their icons from it.
	FBindingContext(const FName InContextName, const FText& InContextDesc, const FName InContextParent, const FName InStyleSetName);
	FBindingContext(const FBindingContext& Other);
	virtual ~FBindingContext();

	FName GetContextName() const
	{
		return ContextName;
	}

	FName GetContextParent() const
	{
		return ContextParent;
	}

	const FText& GetContextDesc() const
	{
		return ContextDesc;
	}

	FName GetStyleSetName() const
	{
		return StyleSetName;
	}

	// Broadcast whenever a context's commands are registered or unregistered.
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnCommandsChanged, const FBindingContext&);
	static FOnCommandsChanged CommandsChanged;

private:
	FName ContextName;
	FName ContextParent;
	FText ContextDesc;
	FName StyleSetName;
};

class SLATE_API FUICommandInfo
{
	friend class FInputBindingManager;

public:
	FUICommandInfo(const FName InBindingContext);
	virtual ~FUICommandInfo();

	FUICommandInfo(const FUICommandInfo&) = delete;
	FUICommandInfo& operator=(const FUICommandInfo&) = delete;

	const FText& GetLabel() const
	{
		return Label;
	}

	const FText& GetDescription() const
	{
		return Description;
	}

	const FSlateIcon& GetIcon() const
	{
		return Icon;
	}

	EUserInterfaceActionType GetUserInterfaceType() const
	{
		return UserInterfaceType;
	}

	FName GetCommandName() const
	{
		return CommandName;
	}

	FName GetBindingContext() const
	{
		return BindingContext;
	}

	const FInputChord& GetDefaultChord(const EMultipleKeyBindingIndex InChordIndex) const;

	// The first active chord that is valid; the primary one when neither is.
	const TSharedRef<const FInputChord> GetFirstValidChord() const;

	// Makes a command and registers it with the input binding manager under InContext, which from
	// then on is kept alive by the manager.
	static void MakeCommandInfo(const TSharedRef<FBindingContext>& InContext, TSharedPtr<FUICommandInfo>& OutCommand,
		const FName InCommandName, const FText& InCommandLabel, const FText& InCommandDesc, const FSlateIcon& InIcon,
		const EUserInterfaceActionType InUserInterfaceType, const FInputChord& InDefaultChord,
		const FInputChord& InAlternateDefaultChord = FInputChord(), const FName InBundle = NAME_None);

private:
	FName BindingContext;
	FName CommandName;
	FName Bundle;
	FText Label;
	FText Description;
	FSlateIcon Icon;
	EUserInterfaceActionType UserInterfaceType;
	FInputChord DefaultChords[static_cast<int32>(EMultipleKeyBindingIndex::NumChords)];
	TSharedRef<FInputChord> ActiveChords[static_cast<int32>(EMultipleKeyBindingIndex::NumChords)];
};
