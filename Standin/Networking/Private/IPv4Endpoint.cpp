/*
 * Formats and parses an IPv4 endpoint: Parse finds the single colon, leaves the text before it to
 * FIPv4Address::Parse and reads the rest as the port.
 */
#include "Interfaces/IPv4/IPv4Endpoint.h"

#include "IPv4Parse.h"

// Built from literal zeros rather than FIPv4Address::Any, because statics in different source
// files have no fixed order of initialisation.
const FIPv4Endpoint FIPv4Endpoint::Any(FIPv4Address(0, 0, 0, 0), 0);

FString FIPv4Endpoint::ToString() const
{
	return FString::Printf(TEXT("%s:%d"), *Address.ToString(), int32(Port));
}

bool FIPv4Endpoint::Parse(const FString& EndpointString, FIPv4Endpoint& OutEndpoint)
{
	const TCHAR* const Begin = *EndpointString;
	const TCHAR* const End = Begin + EndpointString.Len();

	const TCHAR* Colon = nullptr;
	for (const TCHAR* Char = Begin; Char < End; ++Char)
	{
		if (*Char == TEXT(':'))
		{
			if (Colon)
			{
				// A third part: neither "a:b:c" nor an IPv6 address is an IPv4 endpoint.
				return false;
			}
			Colon = Char;
		}
	}
	if (!Colon)
	{
		return false;
	}

	if (!FIPv4Address::Parse(FString(static_cast<int32>(Colon - Begin), Begin), OutEndpoint.Address))
	{
		return false;
	}
	const int64 PortValue = UE::Networking::Private::ReadDecimalLikeAtoi(Colon + 1, End);
	if (PortValue < 0 || PortValue > 65535)
	{
		return false;
	}
	OutEndpoint.Port = static_cast<uint16>(PortValue);
	return true;
}
