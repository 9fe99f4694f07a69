// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/Commands.h"
#include "kelvimoStyle.h"

/** The command context "kelvimo": the command that opens the kelvimo window. */
class FkelvimoCommands : public TCommands<FkelvimoCommands>
{
public:
	FkelvimoCommands()
		: TCommands<FkelvimoCommands>(TEXT("kelvimo"), NSLOCTEXT("Contexts", "kelvimo", "kelvimo Plugin"), NAME_None, FkelvimoStyle::GetStyleSetName())
	{
	}

	virtual void RegisterCommands() override;

public:
	/** Opens the kelvimo window. */
	TSharedPtr<FUICommandInfo> OpenPluginWindow;
};
