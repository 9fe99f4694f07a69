/*
 * Gives graph nodes their default behaviour: the class name serves as both title and tooltip,
 * whatever title type is asked for, and a new node starts without a compiler message. Reference
 * collection and custom versions go straight to the base class.
 */
#include "EdGraph/EdGraphNode.h"

#include "Logging/TokenizedMessage.h"

UEdGraphNode::UEdGraphNode(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
	, bHasCompilerMessage(false)
	, ErrorType(EMessageSeverity::Info)
{
}

FText UEdGraphNode::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	(void)TitleType;
	return FText::FromString(GetClass()->GetName());
}

FText UEdGraphNode::GetTooltipText() const
{
	return FText::FromString(GetClass()->GetName());
}

void UEdGraphNode::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
}

void UEdGraphNode::DeclareCustomVersions(FArchive& Ar, const UClass* SpecificSubclass)
{
	Super::DeclareCustomVersions(Ar, SpecificSubclass);
}
