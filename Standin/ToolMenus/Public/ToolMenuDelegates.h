// The action behind a menu entry that is not a command.

#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UIAction.h"

// An entry's action. Implicit from FUIAction, as in the engine.
struct TOOLMENUS_API FToolUIActionChoice
{
	FToolUIActionChoice()
		: bHasAction(false)
	{
	}

	FToolUIActionChoice(const FUIAction& InAction)
		: Action(InAction)
		, bHasAction(true)
	{
	}

	FToolUIActionChoice(const FExecuteAction& InExecuteAction)
		: Action(InExecuteAction)
		, bHasAction(true)
	{
	}

	const FUIAction* GetUIAction() const
	{
		return bHasAction ? &Action : nullptr;
	}

private:
	FUIAction Action;
	bool bHasAction;
};
