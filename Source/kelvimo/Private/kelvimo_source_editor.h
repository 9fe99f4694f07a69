// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "kelvimo_source.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/** Reports the port picked in the creation panel when Connect is pressed. */
DECLARE_DELEGATE_OneParam(FOnPortSelected, uint16);

/** The creation panel of the Kelvimo Live Link source: a port field and a Connect button. */
class SKelvimoSourceEditor : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SKelvimoSourceEditor)
		{
		}
		/** Called with the port when Connect is pressed. */
		SLATE_EVENT(FOnPortSelected, OnPortSelected)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	TOptional<uint16> GetPortValue() const;
	void SetPortValue(uint16 InPort);
	FReply OnConnectClicked();

	uint16 Port = FKelvimoSource::default_port;
	FOnPortSelected OnPortSelected;
};
