/*
 * Builds messages as lists of tokens: Create sets the severity and adds non-empty text as the
 * first token, AddToken appends more, and ToText joins their texts without separators.
 */
#include "Logging/TokenizedMessage.h"

IMessageToken::~IMessageToken() = default;

TSharedRef<FTextToken> FTextToken::Create(const FText& InMessage)
{
	return MakeShared<FTextToken>(InMessage);
}

TSharedRef<FTokenizedMessage> FTokenizedMessage::Create(EMessageSeverity::Type InSeverity, const FText& InMessageText)
{
	TSharedRef<FTokenizedMessage> Message = MakeShared<FTokenizedMessage>();
	Message->SetSeverity(InSeverity);
	if (!InMessageText.IsEmpty())
	{
		Message->AddToken(FTextToken::Create(InMessageText));
	}
	return Message;
}

TSharedRef<FTokenizedMessage> FTokenizedMessage::AddToken(const TSharedRef<IMessageToken>& InToken)
{
	MessageTokens.Add(InToken);
	// Returning the message allows chained calls. AsShared needs an object already held by a
	// shared reference.
	return AsShared();
}

FText FTokenizedMessage::ToText() const
{
	FString Joined;
	for (const TSharedRef<IMessageToken>& Token : MessageTokens)
	{
		Joined += Token->ToText().ToString();
	}
	return FText::FromString(Joined);
}
