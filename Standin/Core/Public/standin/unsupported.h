// Stops the program when code reaches something the stand-in does not implement.

#pragma once

#include "CoreTypes.h"

namespace standin
{
	[[noreturn]] DLLEXPORT void unsupported_call(const char* What, const char* File, int Line);
}

// Prints "stand-in: unsupported call: <What>" and aborts. What is a narrow string literal.
#define STANDIN_UNSUPPORTED(What) ::standin::unsupported_call(What, __FILE__, __LINE__)
