// Tokenized messages: a severity and a list of tokens (texts, links to objects) that message logs
// such as the compiler results show as one line.

#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Internationalization/Text.h"
#include "Templates/SharedPointer.h"
#include "UObject/NameTypes.h"

namespace EMessageSeverity
{
	// Forward-declarable with ": int", as engine headers do.
	enum Type : int
	{
		CriticalError = 0,
		Error = 1,
		PerformanceWarning = 2,
		Warning = 3,
		Info = 4,
	};
}

namespace EMessageToken
{
	enum Type
	{
		Action,
		Actor,
		AssetName,
		Documentation,
		Image,
		Object,
		Severity,
		Text,
		Tutorial,
		URL,
		EdGraph,
		DynamicText,
		AssetData,
		Fix,
	};
}

/** One piece of a tokenized message. */
class CORE_API IMessageToken : public TSharedFromThis<IMessageToken>
{
public:
	IMessageToken() = default;
	explicit IMessageToken(const FText& InText)
		: CachedText(InText)
	{
	}
	virtual ~IMessageToken();

	/** The kind of token. */
	virtual EMessageToken::Type GetType() const = 0;

	/** What the token shows. */
	virtual const FText& ToText() const
	{
		return CachedText;
	}

protected:
	FText CachedText;
};

/** A token that shows plain text. */
class CORE_API FTextToken : public IMessageToken
{
public:
	static TSharedRef<FTextToken> Create(const FText& InMessage);

	virtual EMessageToken::Type GetType() const override
	{
		return EMessageToken::Text;
	}

	/** Tokens are made through Create only; public for MakeShared. */
	explicit FTextToken(const FText& InMessage)
		: IMessageToken(InMessage)
	{
	}
};

/** A message made of tokens, with a severity and an optional identifier. */
class CORE_API FTokenizedMessage : public TSharedFromThis<FTokenizedMessage>
{
public:
	/** Makes a message; a non-empty text becomes its first token. */
	static TSharedRef<FTokenizedMessage> Create(EMessageSeverity::Type InSeverity, const FText& InMessageText = FText());

	/** Appends a token and returns this message, for chaining. */
	TSharedRef<FTokenizedMessage> AddToken(const TSharedRef<IMessageToken>& InToken);

	/** The tokens' texts joined, in order. */
	FText ToText() const;

	EMessageSeverity::Type GetSeverity() const
	{
		return Severity;
	}
	void SetSeverity(const EMessageSeverity::Type InSeverity)
	{
		Severity = InSeverity;
	}

	const TArray<TSharedRef<IMessageToken>>& GetMessageTokens() const
	{
		return MessageTokens;
	}

	FName GetIdentifier() const
	{
		return Identifier;
	}
	void SetIdentifier(FName InIdentifier)
	{
		Identifier = InIdentifier;
	}

	/** Messages are made through Create only; public for MakeShared. */
	FTokenizedMessage() = default;

private:
	TArray<TSharedRef<IMessageToken>> MessageTokens;
	EMessageSeverity::Type Severity = EMessageSeverity::Info;
	FName Identifier;
};
