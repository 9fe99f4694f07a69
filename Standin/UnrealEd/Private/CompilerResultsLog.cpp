/*
 * Collects the messages of a compile and marks the graph nodes they mention. The header's
 * templates cut a format at its markers, turn each argument into a token while gathering source
 * nodes, and pass the finished message to InternalLogMessage. That stores it and, if annotation is
 * on, hands each source node to AnnotateNode. AnnotatedNodes records which nodes this log has
 * already reset, so a log kept for a second compile adds to the old node text instead of replacing
 * it.
 */
#include "Kismet2/CompilerResultsLog.h"

#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphToken.h"

FCompilerResultsLog::FCompilerResultsLog(bool bIsCompatibleWithEvents)
	: NumErrors(0)
	, NumWarnings(0)
	, bSilentMode(false)
	, bLogInfoOnly(false)
	, bAnnotateMentionedNodes(true)
	, bLogDetailedResults(false)
	, EventDisplayThresholdMs(0)
{
	(void)bIsCompatibleWithEvents;
}

FCompilerResultsLog::~FCompilerResultsLog() = default;

// Counts here because such messages bypass Error and Warning, which do their own counting. It
// marks no nodes.
void FCompilerResultsLog::AddTokenizedMessage(TSharedRef<FTokenizedMessage> InMessage)
{
	switch (InMessage->GetSeverity())
	{
	case EMessageSeverity::CriticalError:
	case EMessageSeverity::Error:
		++NumErrors;
		break;
	case EMessageSeverity::PerformanceWarning:
	case EMessageSeverity::Warning:
		++NumWarnings;
		break;
	default:
		break;
	}
	Messages.Add(InMessage);
}

bool FCompilerResultsLog::IsMessageEnabled(FName ID)
{
	// The stand-in has no project settings that switch warnings off.
	(void)ID;
	return true;
}

void FCompilerResultsLog::InternalLogMessage(FName MessageID, const TSharedRef<FTokenizedMessage>& Message, const TArray<UEdGraphNode*>& SourceNodes)
{
	Message->SetIdentifier(MessageID);
	// No counting at this point: Error and Warning have already raised their counters, and a
	// second count would double them.
	Messages.Add(Message);
	if (bAnnotateMentionedNodes)
	{
		for (UEdGraphNode* Node : SourceNodes)
		{
			AnnotateNode(Node, Message);
		}
	}
}

void FCompilerResultsLog::AnnotateNode(UEdGraphNode* Node, const TSharedRef<FTokenizedMessage>& Message)
{
	if (Node == nullptr)
	{
		return;
	}
	// The first message of this compile replaces what an earlier compile left on the node.
	const TWeakObjectPtr<UEdGraphNode> Key(Node);
	if (!AnnotatedNodes.Contains(Key))
	{
		AnnotatedNodes.Add(Key);
		Node->bHasCompilerMessage = false;
		Node->ErrorMsg.Empty();
		// Lower values are more severe, so starting one past Info lets any first message set the
		// type. A warning followed by an error ends as an error, and a later note leaves that
		// unchanged.
		Node->ErrorType = EMessageSeverity::Info + 1;
	}
	const int32 Severity = static_cast<int32>(Message->GetSeverity());
	if (Severity < Node->ErrorType)
	{
		Node->ErrorType = Severity;
	}
	if (!Node->ErrorMsg.IsEmpty())
	{
		Node->ErrorMsg += TEXT("\n");
	}
	Node->ErrorMsg += Message->ToText().ToString();
	Node->bHasCompilerMessage = true;
}

void FCompilerResultsLog::Tokenize(const TCHAR* Text, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes)
{
	(void)OutSourceNodes;
	OutMessage.AddToken(FTextToken::Create(FText::FromString(FString(Text))));
}

const TCHAR* FCompilerResultsLog::FindMarker(const TCHAR* Text)
{
	for (const TCHAR* Cursor = Text; *Cursor != 0; ++Cursor)
	{
		// Reading one character ahead stays within the text, since the current one is not the
		// terminator.
		if (Cursor[0] == TEXT('@') && Cursor[1] == TEXT('@'))
		{
			return Cursor;
		}
	}
	return nullptr;
}

void FCompilerResultsLog::FEdGraphToken_Create(const UObject* InObject, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes)
{
	FEdGraphToken::Create(InObject, this, OutMessage, OutSourceNodes);
}

void FCompilerResultsLog::FEdGraphToken_Create(const UEdGraphPin* InPin, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes)
{
	FEdGraphToken::Create(InPin, this, OutMessage, OutSourceNodes);
}

void FCompilerResultsLog::FEdGraphToken_Create(const TCHAR* String, FTokenizedMessage& OutMessage, TArray<UEdGraphNode*>& OutSourceNodes)
{
	FEdGraphToken::Create(String, this, OutMessage, OutSourceNodes);
}
