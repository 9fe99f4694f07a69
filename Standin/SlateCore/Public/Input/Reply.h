// FReply: what a widget's event handler answers, handled or not.

#pragma once

#include "CoreMinimal.h"

template <typename ReplyType>
class TReplyBase
{
public:
	TReplyBase(bool bIsHandled)
		: bEventHandled(bIsHandled)
	{
	}

	/** True when the handler dealt with the event, so it goes no further. */
	bool IsEventHandled() const
	{
		return bEventHandled;
	}

protected:
	ReplyType& Me()
	{
		return static_cast<ReplyType&>(*this);
	}

	bool bEventHandled;
};

class FReply : public TReplyBase<FReply>
{
public:
	/** The event was dealt with. */
	static FReply Handled()
	{
		return FReply(true);
	}

	/** The event was not dealt with; it travels on to other widgets. */
	static FReply Unhandled()
	{
		return FReply(false);
	}

private:
	explicit FReply(bool bIsHandled)
		: TReplyBase<FReply>(bIsHandled)
	{
	}
};
