// ISocketSubsystem: makes and destroys sockets and addresses.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "SocketTypes.h"
#include "Templates/SharedPointer.h"
#include "UObject/NameTypes.h"

class FInternetAddr;
class FSocket;

// The platform's own subsystem; on Linux the BSD one, which is the only one the stand-in has.
#define PLATFORM_SOCKETSUBSYSTEM FName()

class SOCKETS_API ISocketSubsystem
{
public:
	// The subsystem of that name; NAME_None gives the platform's. The stand-in knows no other and
	// stops on any other name.
	static ISocketSubsystem* Get(const FName& SubsystemName = NAME_None);

	// SocketType is NAME_DGram ("DGram") or NAME_Stream ("Stream"); the stand-in makes datagram
	// sockets only. Returns nullptr when the system refuses a socket (see GetLastErrorCode).
	virtual FSocket* CreateSocket(const FName& SocketType, const FString& SocketDescription, const FName& ProtocolName = NAME_None) = 0;
	virtual void DestroySocket(FSocket* Socket) = 0;

	virtual TSharedRef<FInternetAddr> CreateInternetAddr() = 0;

	// The error of the last failed socket call on the calling thread.
	virtual ESocketErrors GetLastErrorCode() = 0;
	virtual const TCHAR* GetSocketError(ESocketErrors Code = SE_GET_LAST_ERROR_CODE) = 0;

	virtual ~ISocketSubsystem()
	{
	}
};
