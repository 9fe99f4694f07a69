// Graph nodes for the tests: one whose title differs by title type, to see which title a message
// link shows; one holding bone references in the ways the compile's base check must find them.

#pragma once

#include "AnimGraphNode_Base.h"
#include "Animation/BoneReference.h"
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

/** Bone references held the ways a node's properties hold them: alone, in a struct, in fixed arrays. */
USTRUCT()
struct FTestBoneHolder
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = Bones)
	FBoneReference Inner;

	UPROPERTY(EditAnywhere, Category = Bones)
	FBoneReference Pair[2];
};

/** A graph node with bone references at every depth the compile's base check walks, and one it must not. */
UCLASS()
class UTestBoneReferenceNode : public UAnimGraphNode_Base
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = Bones)
	FBoneReference Direct;

	UPROPERTY(EditAnywhere, Category = Bones)
	FTestBoneHolder Nested;

	UPROPERTY(EditAnywhere, Category = Bones)
	FTestBoneHolder Many[2];

	/** Not a property: the engine cannot see it, so it is never checked. */
	FBoneReference Hidden;
};
