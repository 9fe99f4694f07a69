/*
 * Collects socket options through chained setters, each returning the builder, and applies them in
 * Build. Build leaves the builder unchanged, so every call tries to make another socket from the
 * same options.
 */
#include "Common/UdpSocketBuilder.h"

#include "IPAddress.h"
#include "SocketSubsystem.h"
#include "Sockets.h"

FUdpSocketBuilder::FUdpSocketBuilder(const FString& InDescription)
	: Description(InDescription)
	, BoundEndpoint(FIPv4Endpoint::Any)
{
}

FUdpSocketBuilder& FUdpSocketBuilder::AsNonBlocking()
{
	bBlocking = false;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::BoundToAddress(const FIPv4Address& Address)
{
	BoundEndpoint.Address = Address;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::BoundToPort(uint16 Port)
{
	BoundEndpoint.Port = Port;
	return *this;
}

FUdpSocketBuilder& FUdpSocketBuilder::WithReceiveBufferSize(int32 SizeInBytes)
{
	ReceiveBufferSize = SizeInBytes;
	return *this;
}

FSocket* FUdpSocketBuilder::Build() const
{
	ISocketSubsystem* const Subsystem = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
	FSocket* const Socket = Subsystem->CreateSocket(FName(TEXT("DGram")), Description);
	if (!Socket)
	{
		return nullptr;
	}

	// From here bOk carries the outcome: the first failed step skips the later ones and leads to
	// DestroySocket.
	bool bOk = Socket->SetNonBlocking(!bBlocking);
	// Address reuse must be set before Bind to have an effect on it.
	if (bOk && bReusable)
	{
		bOk = Socket->SetReuseAddr(true);
	}
	if (bOk && bBroadcast)
	{
		bOk = Socket->SetBroadcast(true);
	}
	if (bOk)
	{
		const TSharedRef<FInternetAddr> Addr = Subsystem->CreateInternetAddr();
		Addr->SetIp(BoundEndpoint.Address.Value);
		Addr->SetPort(BoundEndpoint.Port);
		// Port 0, the default, lets the system pick a free port.
		bOk = Socket->Bind(*Addr);
	}
	if (bOk && ReceiveBufferSize > 0)
	{
		int32 GrantedSize = 0;
		// The result does not reach bOk, so a refused size still returns the bound socket.
		Socket->SetReceiveBufferSize(ReceiveBufferSize, GrantedSize);
	}
	if (!bOk)
	{
		Subsystem->DestroySocket(Socket);
		return nullptr;
	}
	return Socket;
}
