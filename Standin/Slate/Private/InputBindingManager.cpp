/*
 * Keeps UI commands grouped by binding context in one process-wide manager. CreateInputCommand
 * adds a context along with its first command, and the lookups scan the entries by context name
 * and then by command name. Removing a context drops its commands with it.
 */
#include "Framework/Commands/InputBindingManager.h"

FInputBindingManager::FInputBindingManager() = default;

FInputBindingManager& FInputBindingManager::Get()
{
	static FInputBindingManager Manager;
	return Manager;
}

// The result points into Contexts, so it must not be used after its entry is removed.
FInputBindingManager::FContextEntry* FInputBindingManager::FindEntry(const FName InContextName)
{
	for (FContextEntry& Entry : Contexts)
	{
		if (Entry.BindingContext->GetContextName() == InContextName)
		{
			return &Entry;
		}
	}
	return nullptr;
}

const FInputBindingManager::FContextEntry* FInputBindingManager::FindEntry(const FName InContextName) const
{
	// Casting away const only shares the search above; nothing is modified.
	return const_cast<FInputBindingManager*>(this)->FindEntry(InContextName);
}

TSharedPtr<FBindingContext> FInputBindingManager::GetContextByName(const FName InContextName)
{
	FContextEntry* Entry = FindEntry(InContextName);
	return Entry ? Entry->BindingContext : TSharedPtr<FBindingContext>();
}

void FInputBindingManager::RemoveContextByName(const FName InContextName)
{
	for (auto It = Contexts.begin(); It != Contexts.end(); ++It)
	{
		if (It->BindingContext->GetContextName() == InContextName)
		{
			// Move the entry out first: releasing the context may run destructors that look here.
			FContextEntry Removed = std::move(*It);
			Contexts.erase(It);
			// Leaves at once, since erase has invalidated It. Context names are unique here, so no
			// second match is missed.
			return;
		}
	}
}

const TSharedPtr<FUICommandInfo> FInputBindingManager::FindCommandInContext(const FName InBindingContext, const FName CommandName) const
{
	if (const FContextEntry* Entry = FindEntry(InBindingContext))
	{
		for (const TSharedRef<FUICommandInfo>& Command : Entry->Commands)
		{
			if (Command->GetCommandName() == CommandName)
			{
				return Command;
			}
		}
	}
	return TSharedPtr<FUICommandInfo>();
}

void FInputBindingManager::CreateInputCommand(const TSharedRef<FBindingContext>& InBindingContext, TSharedRef<FUICommandInfo> InUICommandInfo)
{
	check(InUICommandInfo->GetBindingContext() == InBindingContext->GetContextName());

	// Matching is by name, so another context object with the same name adds to the first one's
	// entry.
	FContextEntry* Entry = FindEntry(InBindingContext->GetContextName());
	if (Entry == nullptr)
	{
		Contexts.push_back(FContextEntry{InBindingContext, {}});
		Entry = &Contexts.back();
	}

	// A duplicate name is reported and dropped, and the command registered first stays.
	const bool bAlreadyThere = FindCommandInContext(InBindingContext->GetContextName(), InUICommandInfo->GetCommandName()).IsValid();
	ensureMsgf(!bAlreadyThere, TEXT("A command named '%s' already exists in the context '%s'"),
		*InUICommandInfo->GetCommandName().ToString(), *InBindingContext->GetContextName().ToString());
	if (!bAlreadyThere)
	{
		Entry->Commands.push_back(InUICommandInfo);
	}
}
