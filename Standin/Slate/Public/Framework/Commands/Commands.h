// Command contexts defined once per module: TCommands<T> and UI_COMMAND.

#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Framework/Commands/InputChord.h"
#include "Framework/Commands/UICommandInfo.h"
#include "standin/call_trace.h"

// Makes one command of a context. The label and description are localisable texts in
// InSubNamespace under the keys InCommandName and InCommandNameUnderscoreTooltip; the icon is the
// brush "<Context><DotCommandName>" of the context's style set. Use UI_COMMAND instead.
SLATE_API void MakeUICommand_InternalUseOnly(FBindingContext* This, TSharedPtr<FUICommandInfo>& OutCommand,
	const TCHAR* InSubNamespace, const TCHAR* InCommandName, const TCHAR* InCommandNameUnderscoreTooltip,
	const ANSICHAR* DotCommandName, const TCHAR* FriendlyName, const TCHAR* InDescription,
	const EUserInterfaceActionType CommandType, const FInputChord& InDefaultChord,
	const FInputChord& InAlternateDefaultChord = FInputChord());

// Inside RegisterCommands of a TCommands subclass, with LOCTEXT_NAMESPACE defined.
#define UI_COMMAND(CommandId, FriendlyName, InDescription, CommandType, InDefaultChord, ...)                     \
	MakeUICommand_InternalUseOnly(this, CommandId, TEXT(LOCTEXT_NAMESPACE), TEXT(#CommandId),                    \
		TEXT(#CommandId) TEXT("_ToolTip"), "." #CommandId, TEXT(FriendlyName), TEXT(InDescription), CommandType, \
		InDefaultChord __VA_OPT__(, ) __VA_ARGS__);

// One command context per type, kept alive by the input binding manager while registered.
template <typename CommandContextType>
class TCommands : public FBindingContext
{
public:
	// Creates the context and its commands once. When the input binding manager already knows a
	// context of the same name, that one is taken over and RegisterCommands is not called.
	static void Register()
	{
		if (Instance.IsValid())
		{
			return;
		}

		TSharedRef<CommandContextType> NewInstance = MakeShareable(new CommandContextType());
		const FName ContextName = NewInstance->GetContextName();
		standin::record_engine_call(TEXT("TCommands::Register"), ContextName.ToString());

		TSharedPtr<FBindingContext> ExistingContext = FInputBindingManager::Get().GetContextByName(ContextName);
		if (ExistingContext.IsValid())
		{
			Instance = StaticCastSharedPtr<CommandContextType>(ExistingContext);
			return;
		}

		// The manager takes its strong reference when the first command registers; until then
		// this local reference keeps the instance alive.
		Instance = NewInstance;
		NewInstance->RegisterCommands();
		CommandsChanged.Broadcast(*NewInstance);
	}

	// Removes the context from the input binding manager and releases it. Nothing else may still
	// hold it. Does nothing when the context is not registered.
	static void Unregister()
	{
		TSharedPtr<CommandContextType> Pinned = Instance.Pin();
		if (!Pinned.IsValid())
		{
			return;
		}

		standin::record_engine_call(TEXT("TCommands::Unregister"), Pinned->GetContextName().ToString());
		FInputBindingManager::Get().RemoveContextByName(Pinned->GetContextName());
		CommandsChanged.Broadcast(*Pinned);
		check(Pinned.IsUnique());
		Instance.Reset();
	}

	static bool IsRegistered()
	{
		return Instance.IsValid();
	}

	// The registered instance. Calling it before Register is a fatal error.
	static const CommandContextType& Get()
	{
		TSharedPtr<CommandContextType> Pinned = Instance.Pin();
		checkf(Pinned.IsValid(), TEXT("TCommands::Get() called for a command context that is not registered"));
		return *Pinned;
	}

	static const FBindingContext& GetContext()
	{
		TSharedPtr<CommandContextType> Pinned = Instance.Pin();
		check(Pinned.IsValid());
		return *Pinned;
	}

	virtual ~TCommands()
	{
	}

	// Creates the context's commands (with UI_COMMAND).
	virtual void RegisterCommands() = 0;

protected:
	TCommands(const FName InContextName, const FText& InContextDesc, const FName InContextParent, const FName InStyleSetName)
		: FBindingContext(InContextName, InContextDesc, InContextParent, InStyleSetName)
	{
	}

	static TWeakPtr<CommandContextType> Instance;
};

template <typename CommandContextType>
TWeakPtr<CommandContextType> TCommands<CommandContextType>::Instance;
