// The base of the editor nodes of animation graphs.

#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

#include "AnimGraphNode_Base.generated.h"

class FCompilerResultsLog;
class UEdGraphPin;
class USkeleton;
struct FAnimNode_Base;

UCLASS(Abstract, BlueprintType)
class ANIMGRAPH_API UAnimGraphNode_Base : public UK2Node
{
	GENERATED_UCLASS_BODY()

public:
	/** The node's last check while its blueprint compiles, before the runtime node is harvested. */
	virtual void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog);

	/** Called after the user edited a pin's default value. */
	virtual void CopyPinDefaultsToNodeData(UEdGraphPin* /*InPin*/)
	{
	}

	/** Called so the node can pass its edited data to the runtime node of the editor's preview. */
	virtual void CopyNodeDataToPreviewNode(FAnimNode_Base* /*InPreviewNode*/)
	{
	}
};
