// A graph node whose title differs by title type, to see which title a message link shows.

#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"

#include "test_graph_nodes.generated.h"

UCLASS()
class UTestTitledNode : public UEdGraphNode
{
	GENERATED_BODY()

public:
	virtual FText GetNodeTitle(ENodeTitleType::Type TitleType) const override
	{
		return FText::FromString(TitleType == ENodeTitleType::ListView ? TEXT("List Title") : TEXT("Other Title"));
	}
};
