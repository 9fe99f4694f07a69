// FRunnableThread: a thread of its own that runs an FRunnable.

#pragma once

#include "CoreTypes.h"
#include "HAL/PlatformAffinity.h"

class FRunnable;

class CORE_API FRunnableThread
{
public:
	// Starts a thread running InRunnable and returns once its Init has completed, so the caller can
	// rely on whatever Init set up. Returns nullptr when no thread could be started. The caller owns
	// the result; deleting it kills the thread and waits for it.
	static FRunnableThread* Create(
		FRunnable* InRunnable,
		const TCHAR* ThreadName,
		uint32 InStackSize = 0,
		EThreadPriority InThreadPri = TPri_Normal,
		uint64 InThreadAffinityMask = FPlatformAffinity::GetNoAffinityMask(),
		EThreadCreateFlags InCreateFlags = EThreadCreateFlags::None);

	// Asks the runnable to stop (FRunnable::Stop) and, when bShouldWait, waits for the thread to end.
	virtual bool Kill(bool bShouldWait = true) = 0;

	// Waits until the thread has ended, without asking it to stop.
	virtual void WaitForCompletion() = 0;

	virtual ~FRunnableThread();

protected:
	FRunnableThread();

	FRunnable* Runnable = nullptr;
	uint32 ThreadID = 0;
};
