// A node of an editor graph (blueprint graphs, animation graphs).

#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "EdGraphNode.generated.h"

class FArchive;
class FReferenceCollector;

namespace ENodeTitleType
{
	enum Type
	{
		/** The full title, may be several lines. */
		FullTitle,
		/** A short single line for lists. */
		ListView,
		/** The text the user edits when renaming. */
		EditableTitle,
		/** The title in context menus. */
		MenuTitle,
		MAX_TitleTypes,
	};
}

UCLASS()
class ENGINE_API UEdGraphNode : public UObject
{
	GENERATED_UCLASS_BODY()

public:
	/** Set when a compile wrote a message that names this node. */
	uint8 bHasCompilerMessage : 1;

	/** The most severe message severity written for this node (EMessageSeverity values). */
	int32 ErrorType;

	/** The texts of the compile messages that name this node, one a line. */
	FString ErrorMsg;

	virtual FText GetNodeTitle(ENodeTitleType::Type TitleType) const;
	virtual FText GetTooltipText() const;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
	static void DeclareCustomVersions(FArchive& Ar, const UClass* SpecificSubclass);
};
