// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "kelvimo_source.h"

/** What the kelvimo window shows and edits. The module owns it; the window's bindings hold it weakly, so a window kept after the module shut down shows nothing and does nothing. */
class FkelvimoWindowState
{
public:
	TOptional<uint16> GetPortValue() const;
	void SetPortValue(uint16 NewValue);
	FText GetConnectButtonText() const;
	FReply OnConnectClicked();
	FText GetTrailingText() const;

private:
	uint16 Port = FKelvimoSource::DefaultPort;
};
