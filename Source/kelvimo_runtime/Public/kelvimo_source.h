// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "CoreMinimal.h"
#include "HAL/Runnable.h"
#include "ILiveLinkSource.h"

#include <atomic>

class FRunnableThread;
class FSocket;
class ILiveLinkClient;

/**
 * The Live Link source of the Kelvimo capture stream.
 *
 * Once Live Link hands it a client, it opens a UDP socket on its port and counts the datagrams that
 * arrive there on a thread of its own; its status text says what it is doing or why it cannot.
 * It decodes no pose yet and publishes nothing to Live Link.
 * Always made inside a thread-safe shared pointer.
 */
class KELVIMO_RUNTIME_API FKelvimoSource : public ILiveLinkSource, public FRunnable
{
public:
	explicit FKelvimoSource(uint16 InPort);
	virtual ~FKelvimoSource();

	/** Makes InInstance the current source of the plug-in, replacing the previous one. */
	static void SetInstance(TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> InInstance);

	/** The source last given to SetInstance. */
	static TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> GetInstance();

	/** The port this source was made for. */
	uint16 GetPort() const;

	/** How many datagrams have arrived since the socket was opened. */
	uint64 GetPacketCount() const;

	// ILiveLinkSource
	virtual void ReceiveClient(ILiveLinkClient* InClient, FGuid InSourceGuid) override;
	virtual void InitializeSettings(ULiveLinkSourceSettings* Settings) override;
	virtual bool IsSourceStillValid() const override;
	virtual bool RequestSourceShutdown() override;
	virtual FText GetSourceType() const override;
	virtual FText GetSourceMachineName() const override;
	virtual FText GetSourceStatus() const override;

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

	void CloseSocket();

	const uint16 Port;
	ILiveLinkClient* Client = nullptr;
	FGuid SourceGuid;

	FSocket* Socket = nullptr;
	FRunnableThread* Thread = nullptr;
	FString FailureReason;
	int32 BoundPort = 0;

	std::atomic<EState> State{EState::Idle};
	std::atomic<bool> bStopping{false};
	std::atomic<bool> bRunFinished{false};
	std::atomic<uint64> PacketCount{0};
};
