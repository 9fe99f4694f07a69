// FRunnable: the work a thread of its own runs.

#pragma once

#include "CoreTypes.h"

class FSingleThreadRunnable;

// The owning FRunnableThread calls Init on the new thread, then Run only if Init returned true, then
// Exit. Stop may be called from any other thread to ask Run to finish early.
class CORE_API FRunnable
{
public:
	virtual bool Init()
	{
		return true;
	}

	virtual uint32 Run() = 0;

	virtual void Stop()
	{
	}

	virtual void Exit()
	{
	}

	// Only for platforms without threads; a stand-in thread always exists, so none is offered here.
	virtual FSingleThreadRunnable* GetSingleThreadInterface()
	{
		return nullptr;
	}

	virtual ~FRunnable()
	{
	}
};
