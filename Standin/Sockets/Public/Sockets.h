// FSocket: one socket of the platform's socket subsystem.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/Timespan.h"
#include "SocketTypes.h"
#include "UObject/NameTypes.h"

class FInternetAddr;

// Made and destroyed only through ISocketSubsystem (CreateSocket / DestroySocket).
class SOCKETS_API FSocket
{
public:
	FSocket(ESocketType InSocketType, const FString& InSocketDescription, const FName& InSocketProtocol);
	virtual ~FSocket();

	virtual bool Close() = 0;
	virtual bool Bind(const FInternetAddr& Addr) = 0;

	virtual bool RecvFrom(uint8* Data, int32 BufferSize, int32& BytesRead, FInternetAddr& Source, ESocketReceiveFlags::Type Flags = ESocketReceiveFlags::None) = 0;
	virtual bool SendTo(const uint8* Data, int32 Count, int32& BytesSent, const FInternetAddr& Destination) = 0;

	// Waits at most WaitTime for the condition; true when it holds.
	virtual bool Wait(ESocketWaitConditions::Type Condition, FTimespan WaitTime) = 0;

	virtual bool SetNonBlocking(bool bIsNonBlocking = true) = 0;
	virtual bool SetReuseAddr(bool bAllowReuse = true) = 0;
	virtual bool SetBroadcast(bool bAllowBroadcast = true) = 0;
	virtual bool SetReceiveBufferSize(int32 Size, int32& NewSize) = 0;

	// The local port the socket is bound to (the one the system picked when bound to port 0).
	virtual int32 GetPortNo() = 0;

	const FString& GetDescription() const
	{
		return SocketDescription;
	}

protected:
	const ESocketType SocketType;
	FString SocketDescription;
	FName SocketProtocol;
};
