// FUdpSocketBuilder: makes a UDP socket with the given options, bound where asked.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"

class FSocket;

class NETWORKING_API FUdpSocketBuilder
{
public:
	explicit FUdpSocketBuilder(const FString& InDescription);

	FUdpSocketBuilder& AsNonBlocking();
	FUdpSocketBuilder& BoundToAddress(const FIPv4Address& Address);
	FUdpSocketBuilder& BoundToPort(uint16 Port);
	// Best effort: the system may grant another size. 0 keeps the system's default.
	FUdpSocketBuilder& WithReceiveBufferSize(int32 SizeInBytes);

	// The socket, or nullptr when it could not be made or bound; the reason is then the socket
	// subsystem's last error on this thread. Destroy the socket through the socket subsystem.
	FSocket* Build() const;

private:
	FString Description;
	FIPv4Endpoint BoundEndpoint;
	bool bBlocking = false;
	bool bReusable = false;
	bool bBroadcast = false;
	int32 ReceiveBufferSize = 0;
};
