/*
 * Builds the tokens that stand for objects, pins and plain strings in a compile message. Each
 * Create overload appends one token, and those for objects and pins also report the graph node
 * concerned, which the results log later annotates.
 */
#include "EdGraphToken.h"

#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "Kismet2/CompilerResultsLog.h"

FEdGraphToken::FEdGraphToken(const UObject* InObject, const UEdGraphPin* InPin)
	: ObjectBeingReferenced(InObject)
{
	// The pin is tested first because InObject is then its owning node, whose title would
	// otherwise be shown. The text is fixed here, so it remains readable after the object is gone.
	if (InPin != nullptr)
	{
		CachedText = FText::FromName(InPin->PinName);
	}
	else if (const UEdGraphNode* Node = Cast<const UEdGraphNode>(InObject))
	{
		CachedText = Node->GetNodeTitle(ENodeTitleType::ListView);
	}
	else if (InObject != nullptr)
	{
		CachedText = FText::FromString(InObject->GetName());
	}
	else
	{
		CachedText = FText::FromString(TEXT("(null)"));
	}
}

void FEdGraphToken::Create(const UObject* InObject, FCompilerResultsLog* Log, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes)
{
	(void)Log;
	OutMessage.AddToken(MakeShared<FEdGraphToken>(InObject, nullptr));
	if (const UEdGraphNode* Node = Cast<const UEdGraphNode>(InObject))
	{
		// The const is cast away because annotating writes to the node.
		OutSourceNodes.Add(const_cast<UEdGraphNode*>(Node));
	}
}

void FEdGraphToken::Create(const UEdGraphPin* InPin, FCompilerResultsLog* Log, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes)
{
	(void)Log;
	// A null pin yields a "(null)" token and no source node.
	UEdGraphNode* Owner = InPin ? InPin->GetOwningNode() : nullptr;
	OutMessage.AddToken(MakeShared<FEdGraphToken>(Owner, InPin));
	if (Owner != nullptr)
	{
		OutSourceNodes.Add(Owner);
	}
}

void FEdGraphToken::Create(const TCHAR* String, FCompilerResultsLog* Log, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes)
{
	(void)Log;
	(void)OutSourceNodes;
	OutMessage.AddToken(FTextToken::Create(FText::FromString(FString(String))));
}
