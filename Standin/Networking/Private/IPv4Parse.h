// Reading decimal numbers the way FCString::Atoi does, without its overflow behaviour.

#pragma once

#include "CoreTypes.h"

namespace UE::Networking::Private
{
	// Reads [Begin, End) like Atoi: leading blanks, an optional sign, then digits up to the first
	// other character; no digits reads as 0. Values beyond the int64 range saturate, so a huge number
	// can never wrap into a valid port or address byte.
	int64 ReadDecimalLikeAtoi(const TCHAR* Begin, const TCHAR* End);
}
