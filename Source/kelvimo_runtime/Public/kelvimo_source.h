// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "HAL/Runnable.h"
#include "ILiveLinkSource.h"
#include "LiveLinkTypes.h"
#include "Templates/UniquePtr.h"

#include <atomic>

class FRunnableThread;
class FSocket;
class ILiveLinkClient;

namespace kelvimo_vmc
{
	class FVmcReceiver;
}

/**
 * The Live Link source of the Kelvimo capture stream: body poses sent over the VMC protocol (OSC over
 * UDP) by any VMC sender pointed at its port.
 *
 * Once Live Link hands it a client, it opens a UDP socket on its port and decodes what arrives on a
 * thread of its own. It follows the first app that sends it VMC and counts the others, and pushes one
 * frame for each frame that app's performer made, however the app cuts it into datagrams. The first
 * frame announces one subject, a 24-joint skeleton in the joint order of kelvimo_bones; every later
 * frame is pushed to that subject. Its status text says what it receives, from where and how well,
 * or why it receives nothing.
 * Always made inside a thread-safe shared pointer.
 */
class KELVIMO_RUNTIME_API FKelvimoSource : public ILiveLinkSource, public FRunnable
{
public:
	/**
	 * The port of a new source unless the user types another, and of one re-created from a connection
	 * string without an endpoint.
	 */
	static constexpr uint16 default_port = 7690;

	explicit FKelvimoSource(uint16 InPort);
	virtual ~FKelvimoSource();

	/**
	 * A new source for the port, made by this module's code: whoever drops the last reference runs the
	 * deleter made here, so a source may outlive the module that asked for it (Live Link keeps its
	 * sources after the editor module is gone).
	 */
	static TSharedRef<FKelvimoSource, ESPMode::ThreadSafe> make_source(uint16 InPort);

	/** Makes InInstance the current source of the plug-in, replacing the previous one. */
	static void SetInstance(TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> InInstance);

	/** The source last given to SetInstance. */
	static TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> get_instance();

	/** The port this source listens on: the one it was made for, or the one the system chose for port 0. */
	uint16 get_port() const;

	/**
	 * The Live Link subject this source publishes to ("Kelvimo <port>"). Sources never share a port, so
	 * never a subject. None until Live Link has handed the source a client and the port is open.
	 */
	FLiveLinkSubjectName get_subject_name() const;

	/**
	 * How many datagrams have been read since the socket was opened, VMC or not, from any sender. A
	 * datagram is counted once it has been read in full, so its frame or rejection already shows in
	 * the other counts.
	 */
	uint64 get_datagram_count() const;

	/** How many complete frames have been made (and pushed to Live Link once it handed a client). */
	uint64 get_frame_count() const;

	/** How many datagrams were rejected: not OSC, broken OSC, or values that must not reach the pose. */
	uint64 get_rejected_count() const;

	// ILiveLinkSource
	virtual void ReceiveClient(ILiveLinkClient* InClient, FGuid InSourceGuid) override;
	virtual void InitializeSettings(ULiveLinkSourceSettings* Settings) override;
	virtual bool IsSourceStillValid() const override;
	virtual bool RequestSourceShutdown() override;
	virtual FText GetSourceType() const override;
	virtual FText GetSourceMachineName() const override;
	virtual FText GetSourceStatus() const override;

	/**
	 * The status as of Now, on the clock of FPlatformTime::Seconds (GetSourceStatus gives the status
	 * as of the current time): what arrives, from where and how well, for a source that listens.
	 */
	FText get_status_at(double Now) const;

	// FRunnable
	virtual uint32 Run() override;

private:
	enum class EState : uint8
	{
		// No client yet, so no socket.
		Idle,
		Listening,
		Failed,
		Stopped,
	};

	class FFramesToPush;

	void push_frames(FFramesToPush& Pushes);
	void push_static_data();
	void close_socket();

	const uint16 requested_port_;
	std::atomic<uint16> bound_port_{0};
	ILiveLinkClient* client_ = nullptr;
	FLiveLinkSubjectKey subject_key_;

	FSocket* socket_ = nullptr;
	FRunnableThread* thread_ = nullptr;
	FString failure_text_;

	// What arrives and what it makes: the receiving thread reads into it, the game thread asks it
	// for the status, each with the lock held.
	mutable FCriticalSection receiver_lock_;
	TUniquePtr<kelvimo_vmc::FVmcReceiver> receiver_;

	std::atomic<EState> state_{EState::Idle};
	std::atomic<bool> b_stopping_{false};
	std::atomic<bool> b_run_finished_{false};
	// Set by the receiving thread when it announces the subject; taken back at shut-down, once that
	// thread has finished, to remove the subject.
	std::atomic<bool> b_subject_announced_{false};
	// Counted once a frame has been handed on, not when the receiver makes it: whoever sees the
	// count can tick Live Link and find that frame there.
	std::atomic<uint64> frames_pushed_{0};
};
