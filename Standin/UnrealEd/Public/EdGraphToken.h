// A message token that links to a graph node or pin; the message log shows the node's title.

#pragma once

#include "CoreMinimal.h"
#include "Logging/TokenizedMessage.h"
#include "UObject/WeakObjectPtr.h"

class FCompilerResultsLog;
class UEdGraphNode;
class UEdGraphPin;
class UObject;

class UNREALED_API FEdGraphToken : public IMessageToken
{
public:
	/** Adds a token for the object to the message; a graph node also becomes a source node. */
	static void Create(const UObject* InObject, FCompilerResultsLog* Log, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes);

	/** Adds a token for the pin; its owning node becomes a source node. */
	static void Create(const UEdGraphPin* InPin, FCompilerResultsLog* Log, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes);

	/** Adds the string as plain text. */
	static void Create(const TCHAR* String, FCompilerResultsLog* Log, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes);

	virtual EMessageToken::Type GetType() const override
	{
		return EMessageToken::EdGraph;
	}

	/** The object linked to, or null once it is gone. */
	const UObject* GetGraphObject() const
	{
		return ObjectBeingReferenced.Get();
	}

	/** Made through Create only; public for MakeShared. */
	FEdGraphToken(const UObject* InObject, const UEdGraphPin* InPin);

private:
	TWeakObjectPtr<const UObject> ObjectBeingReferenced;
};
