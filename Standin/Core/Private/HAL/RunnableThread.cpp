// FRunnableThread over std::thread.

#include "HAL/RunnableThread.h"

#include "HAL/Runnable.h"
#include "Containers/UnrealString.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
	// Runs an FRunnable on a std::thread. Create starts the thread and blocks until the runnable's
	// Init has returned there; Main then calls Run and Exit if Init succeeded. Kill calls Stop and
	// can wait for the end, and the destructor does both if the thread has not been joined yet.
	// The runnable is held by plain pointer and must outlive the thread's use of it.
	std::string NarrowThreadName(const TCHAR* ThreadName)
	{
		std::string Result = standin::to_utf8(ThreadName);
		// Linux keeps at most 15 bytes of a thread's name; cut before a character that would not fit whole.
		if (Result.size() > 15)
		{
			std::size_t Cut = 15;
			// Result[Cut] is the first byte dropped, and 10xxxxxx marks a UTF-8 continuation byte.
			// With a three-byte character at bytes 13 to 15, Cut steps from 15 to 13 and the whole
			// character goes.
			while (Cut > 0 && (static_cast<unsigned char>(Result[Cut]) & 0xC0) == 0x80)
			{
				--Cut;
			}
			Result.resize(Cut);
		}
		return Result;
	}

	class FRunnableThreadStd final : public FRunnableThread
	{
	public:
		bool Start(FRunnable* InRunnable, const TCHAR* ThreadName)
		{
			Runnable = InRunnable;
			Name = NarrowThreadName(ThreadName);
			try
			{
				// Runnable and Name are set before this line because Main reads them without a
				// lock.
				Thread = std::thread(&FRunnableThreadStd::Main, this);
			}
			catch (const std::system_error&)
			{
				return false;
			}
			std::unique_lock<std::mutex> Lock(InitMutex);
			// The predicate covers a notification sent before the wait began, as well as spurious
			// wake-ups.
			InitDone.wait(Lock, [this] {
				return bInitCompleted;
			});
			// This reports that the thread started, not that Init succeeded; after a failed Init
			// the thread ends without Run or Exit.
			return true;
		}

		virtual bool Kill(bool bShouldWait) override
		{
			if (Runnable)
			{
				Runnable->Stop();
			}
			if (bShouldWait)
			{
				Join();
			}
			return true;
		}

		virtual void WaitForCompletion() override
		{
			Join();
		}

		virtual ~FRunnableThreadStd() override
		{
			// After a join or a failed start there is nothing to join, and Stop is not called
			// again.
			if (Thread.joinable())
			{
				Kill(true);
			}
		}

	private:
		void Main()
		{
			if (!Name.empty())
			{
				pthread_setname_np(pthread_self(), Name.c_str());
			}
			ThreadID = static_cast<uint32>(syscall(SYS_gettid));
			const bool bInitOk = Runnable->Init();
			{
				std::lock_guard<std::mutex> Lock(InitMutex);
				bInitCompleted = true;
			}
			InitDone.notify_all();
			if (bInitOk)
			{
				Runnable->Run();
				Runnable->Exit();
			}
		}

		void Join()
		{
			std::lock_guard<std::mutex> Lock(JoinMutex);
			// A runnable that waits for its own thread would deadlock; there is nothing to wait for.
			if (Thread.joinable() && Thread.get_id() != std::this_thread::get_id())
			{
				Thread.join();
			}
		}

		std::string Name;
		std::thread Thread;
		std::mutex InitMutex;
		std::condition_variable InitDone;
		bool bInitCompleted = false;
		std::mutex JoinMutex;
	};
}

FRunnableThread::FRunnableThread() = default;

FRunnableThread::~FRunnableThread() = default;

FRunnableThread* FRunnableThread::Create(
	FRunnable* InRunnable,
	const TCHAR* ThreadName,
	uint32 /*InStackSize*/,
	EThreadPriority /*InThreadPri*/,
	uint64 /*InThreadAffinityMask*/,
	EThreadCreateFlags /*InCreateFlags*/)
{
	if (!InRunnable)
	{
		return nullptr;
	}
	FRunnableThreadStd* Thread = new FRunnableThreadStd();
	if (!Thread->Start(InRunnable, ThreadName))
	{
		delete Thread;
		return nullptr;
	}
	return Thread;
}
