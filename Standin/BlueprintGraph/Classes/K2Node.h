// The base of nodes in blueprint graphs.

#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"

#include "K2Node.generated.h"

UCLASS(Abstract)
class BLUEPRINTGRAPH_API UK2Node : public UEdGraphNode
{
	GENERATED_UCLASS_BODY()

public:
	/** Called before the blueprint compiles, so the node can make the linker load what it needs. */
	virtual void PreloadRequiredAssets();

protected:
};
