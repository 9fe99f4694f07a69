// Copyright kelvimo. All Rights Reserved.

#include "kelvimo_source.h"

#include "Common/UdpSocketBuilder.h"
#include "HAL/RunnableThread.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"
#include "SocketSubsystem.h"
#include "Sockets.h"

#define LOCTEXT_NAMESPACE "KelvimoSource"

namespace
{
	// Largest UDP payload; a datagram that does not fit would be cut short.
	constexpr int32 MaxDatagramSize = 65536;

	// How long the receiving thread sleeps on the socket before it looks at the stop flag again;
	// this bounds how long a shutdown request waits.
	constexpr double ReceiveWaitMilliseconds = 50.0;

	// Set and read on the game thread only, like every other call Live Link makes on a source.
	TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe>& CurrentInstance()
	{
		static TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Instance;
		return Instance;
	}
}

FKelvimoSource::FKelvimoSource(uint16 InPort)
	: Port(InPort)
{
}

FKelvimoSource::~FKelvimoSource()
{
	bStopping = true;
	if (Thread)
	{
		Thread->Kill(true);
		delete Thread;
		Thread = nullptr;
	}
	CloseSocket();
}

void FKelvimoSource::SetInstance(TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> InInstance)
{
	CurrentInstance() = MoveTemp(InInstance);
}

TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> FKelvimoSource::GetInstance()
{
	return CurrentInstance();
}

uint16 FKelvimoSource::GetPort() const
{
	return Port;
}

uint64 FKelvimoSource::GetPacketCount() const
{
	return PacketCount.load();
}

void FKelvimoSource::ReceiveClient(ILiveLinkClient* InClient, FGuid InSourceGuid)
{
	Client = InClient;
	SourceGuid = InSourceGuid;
	if (State.load() != EState::Idle)
	{
		return;
	}

	// Not reusable: a second source on a port already taken must fail and say so, rather than
	// silently share the stream.
	Socket = FUdpSocketBuilder(TEXT("KelvimoSource"))
		.AsNonBlocking()
		.BoundToAddress(FIPv4Address::Any)
		.BoundToPort(Port)
		.WithReceiveBufferSize(2 * MaxDatagramSize)
		.Build();
	if (!Socket)
	{
		FailureReason = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->GetSocketError(SE_GET_LAST_ERROR_CODE);
		State = EState::Failed;
		return;
	}
	BoundPort = Socket->GetPortNo();

	State = EState::Listening;
	Thread = FRunnableThread::Create(this, TEXT("KelvimoSourceReceiver"));
	if (!Thread)
	{
		CloseSocket();
		FailureReason = TEXT("no receiving thread could be started");
		State = EState::Failed;
	}
}

void FKelvimoSource::InitializeSettings(ULiveLinkSourceSettings* /*Settings*/)
{
	// The port is fixed when the source is made; nothing in the settings changes how it receives.
}

bool FKelvimoSource::IsSourceStillValid() const
{
	const EState Current = State.load();
	return Current == EState::Idle || Current == EState::Listening;
}

bool FKelvimoSource::RequestSourceShutdown()
{
	bStopping = true;
	if (Thread)
	{
		// Live Link asks again until this returns true, so never block the game thread here.
		if (!bRunFinished.load())
		{
			return false;
		}
		Thread->WaitForCompletion();
		delete Thread;
		Thread = nullptr;
	}
	CloseSocket();
	if (State.load() != EState::Failed)
	{
		State = EState::Stopped;
	}
	return true;
}

FText FKelvimoSource::GetSourceType() const
{
	return LOCTEXT("SourceType", "Kelvimo");
}

FText FKelvimoSource::GetSourceMachineName() const
{
	return FText::FromString(FIPv4Endpoint(FIPv4Address::Any, Port).ToString());
}

FText FKelvimoSource::GetSourceStatus() const
{
	switch (State.load())
	{
	case EState::Idle:
		return FText::FromString(FString::Printf(TEXT("Not listening yet on UDP port %d"), int32(Port)));
	case EState::Listening:
	{
		const uint64 Packets = PacketCount.load();
		if (Packets == 0)
		{
			return FText::FromString(FString::Printf(TEXT("Listening on UDP port %d"), BoundPort));
		}
		return FText::FromString(FString::Printf(TEXT("Receiving on UDP port %d (%lld %s)"), BoundPort, static_cast<long long>(Packets), Packets == 1 ? TEXT("packet") : TEXT("packets")));
	}
	case EState::Failed:
		return FText::FromString(FString::Printf(TEXT("Could not open UDP port %d: %s"), int32(Port), *FailureReason));
	case EState::Stopped:
	default:
		return FText::FromString(FString::Printf(TEXT("Stopped (UDP port %d)"), int32(Port)));
	}
}

uint32 FKelvimoSource::Run()
{
	TArray<uint8> Buffer;
	Buffer.SetNumUninitialized(MaxDatagramSize);
	while (!bStopping.load())
	{
		if (!Socket->Wait(ESocketWaitConditions::WaitForRead, FTimespan::FromMilliseconds(ReceiveWaitMilliseconds)))
		{
			continue;
		}
		int32 BytesRead = 0;
		while (!bStopping.load() && Socket->Recv(Buffer.GetData(), Buffer.Num(), BytesRead))
		{
			// The stream's content is not decoded yet; counting it is all this source claims to do.
			++PacketCount;
		}
	}
	bRunFinished = true;
	return 0;
}

void FKelvimoSource::CloseSocket()
{
	if (Socket)
	{
		Socket->Close();
		ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->DestroySocket(Socket);
		Socket = nullptr;
	}
}

#undef LOCTEXT_NAMESPACE
