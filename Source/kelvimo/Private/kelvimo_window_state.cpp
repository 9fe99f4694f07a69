// Copyright kelvimo. All Rights Reserved.

#include "kelvimo_window_state.h"

#include "Logging/LogMacros.h"

TOptional<uint16> FkelvimoWindowState::GetPortValue() const
{
	return Port;
}

void FkelvimoWindowState::SetPortValue(uint16 NewValue)
{
	Port = NewValue;
}

FText FkelvimoWindowState::GetConnectButtonText() const
{
	return FText::FromString(TEXT("Connect"));
}

FReply FkelvimoWindowState::OnConnectClicked()
{
	// "\?" keeps the run of question marks from reading as the trigraph "??!".
	UE_LOG(LogTemp, Display, TEXT("Button Clicked??????\?!"));
	return FReply::Handled();
}

FText FkelvimoWindowState::GetTrailingText() const
{
	return FText::FromString(TEXT(""));
}
