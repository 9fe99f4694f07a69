// The registry of command contexts and their commands, by name.

#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandInfo.h"

#include <vector>

namespace standin
{
	struct framework_access;
}

class SLATE_API FInputBindingManager
{
public:
	static FInputBindingManager& Get();

	FInputBindingManager(const FInputBindingManager&) = delete;
	FInputBindingManager& operator=(const FInputBindingManager&) = delete;

	// The registered context of that name, or null. A context is registered when its first command is.
	TSharedPtr<FBindingContext> GetContextByName(const FName InContextName);

	// Forgets the context and its commands; the manager's reference to the context goes with it.
	void RemoveContextByName(const FName InContextName);

	const TSharedPtr<FUICommandInfo> FindCommandInContext(const FName InBindingContext, const FName CommandName) const;

	// Registers a command under its context; the first command of a context registers the context.
	void CreateInputCommand(const TSharedRef<FBindingContext>& InBindingContext, TSharedRef<FUICommandInfo> InUICommandInfo);

private:
	FInputBindingManager();
	friend struct standin::framework_access;

	struct FContextEntry
	{
		TSharedPtr<FBindingContext> BindingContext;
		std::vector<TSharedRef<FUICommandInfo>> Commands;
	};

	FContextEntry* FindEntry(const FName InContextName);
	const FContextEntry* FindEntry(const FName InContextName) const;

	std::vector<FContextEntry> Contexts;
};
