// A pin of an editor graph node. Not an object: the owning node keeps it alive.

#pragma once

#include "CoreMinimal.h"

class UEdGraphNode;

class ENGINE_API UEdGraphPin
{
public:
	/** The pin's name on its node. */
	FName PinName;

	/** The value the user typed into the pin when nothing is connected to it. */
	FString DefaultValue;

	UEdGraphNode* GetOwningNode() const
	{
		return OwningNode;
	}

	/** Pins of the stand-in are made by the host with their owner. */
	explicit UEdGraphPin(UEdGraphNode* InOwningNode = nullptr, FName InPinName = NAME_None)
		: PinName(InPinName)
		, OwningNode(InOwningNode)
	{
	}

private:
	UEdGraphNode* OwningNode;
};
