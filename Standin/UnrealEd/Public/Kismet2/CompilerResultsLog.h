// The results of one blueprint compile: its messages, counters, and the nodes they name.

#pragma once

#include "CoreMinimal.h"
#include "Logging/TokenizedMessage.h"
#include "UObject/WeakObjectPtr.h"

class UEdGraphNode;
class UEdGraphPin;
class UObject;

class UNREALED_API FCompilerResultsLog
{
public:
	/** Every message written, in order. */
	TArray<TSharedRef<FTokenizedMessage>> Messages;

	int32 NumErrors;
	int32 NumWarnings;

	/** Keeps messages out of the output log. */
	bool bSilentMode;
	bool bLogInfoOnly;

	/** Marks the nodes a message names, so the graph shows the message on them. */
	bool bAnnotateMentionedNodes;
	bool bLogDetailedResults;
	int EventDisplayThresholdMs;

	/** The nodes this log has marked. */
	TSet<TWeakObjectPtr<UEdGraphNode>> AnnotatedNodes;

	FCompilerResultsLog(bool bIsCompatibleWithEvents = true);
	virtual ~FCompilerResultsLog();

	/**
	 * Writes an error. Each "@@" of the format becomes a link to the next argument (a node, a pin,
	 * an object); the text between them stays plain.
	 */
	template <typename... ArgTypes>
	TSharedRef<FTokenizedMessage> Error(const TCHAR* Format, ArgTypes... Args)
	{
		++NumErrors;
		TSharedRef<FTokenizedMessage> Line = FTokenizedMessage::Create(EMessageSeverity::Error);
		InternalLogMessage(NAME_None, Format, Line, Args...);
		return Line;
	}

	/** Writes a warning, as Error does. */
	template <typename... ArgTypes>
	TSharedRef<FTokenizedMessage> Warning(const TCHAR* Format, ArgTypes... Args)
	{
		++NumWarnings;
		TSharedRef<FTokenizedMessage> Line = FTokenizedMessage::Create(EMessageSeverity::Warning);
		InternalLogMessage(NAME_None, Format, Line, Args...);
		return Line;
	}

	/** Writes a warning with an identifier, unless that warning is switched off. */
	template <typename... ArgTypes>
	void Warning(FName ID, const TCHAR* Format, ArgTypes... Args)
	{
		if (!IsMessageEnabled(ID))
		{
			return;
		}
		++NumWarnings;
		TSharedRef<FTokenizedMessage> Line = FTokenizedMessage::Create(EMessageSeverity::Warning);
		InternalLogMessage(ID, Format, Line, Args...);
	}

	/** Writes a note; notes are not counted. */
	template <typename... ArgTypes>
	TSharedRef<FTokenizedMessage> Note(const TCHAR* Format, ArgTypes... Args)
	{
		TSharedRef<FTokenizedMessage> Line = FTokenizedMessage::Create(EMessageSeverity::Info);
		InternalLogMessage(NAME_None, Format, Line, Args...);
		return Line;
	}

	/** Appends a message made elsewhere, counting it by its severity. */
	void AddTokenizedMessage(TSharedRef<FTokenizedMessage> InMessage);

	/** Whether warnings with this identifier are written. */
	bool IsMessageEnabled(FName ID);

protected:
	template <typename... ArgTypes>
	void InternalLogMessage(FName MessageID, const TCHAR* Format, const TSharedRef<FTokenizedMessage>& Message, ArgTypes... Args)
	{
		TArray<UEdGraphNode*> SourceNodes;
		Tokenize(Format, *Message, SourceNodes, Args...);
		InternalLogMessage(MessageID, Message, SourceNodes);
	}

	/** Appends the message and marks its source nodes. */
	void InternalLogMessage(FName MessageID, const TSharedRef<FTokenizedMessage>& Message, const TArray<UEdGraphNode*>& SourceNodes);

	/** No arguments left: the rest of the format is plain text, "@@" included. */
	void Tokenize(const TCHAR* Text, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes);

	template <typename T, typename... ArgTypes>
	void Tokenize(const TCHAR* Format, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes, T First, ArgTypes... Rest)
	{
		const TCHAR* Marker = FindMarker(Format);
		if (Marker == nullptr)
		{
			// Arguments without a marker left for them are dropped.
			Tokenize(Format, OutMessage, OutSourceNodes);
			return;
		}
		OutMessage.AddToken(FTextToken::Create(FText::FromString(FString(static_cast<int32>(Marker - Format), Format))));
		FEdGraphToken_Create(First, OutMessage, OutSourceNodes);
		const TCHAR* Remainder = Marker + 2;
		if (*Remainder != 0)
		{
			Tokenize(Remainder, OutMessage, OutSourceNodes, Rest...);
		}
	}

	void FEdGraphToken_Create(const UObject* InObject, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes);
	void FEdGraphToken_Create(const UEdGraphPin* InPin, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes);
	void FEdGraphToken_Create(const TCHAR* String, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes);

private:
	/** The first "@@" of the text, or null. */
	static const TCHAR* FindMarker(const TCHAR* Text);

	void AnnotateNode(UEdGraphNode* Node, const TSharedRef<FTokenizedMessage>& Message);
};
