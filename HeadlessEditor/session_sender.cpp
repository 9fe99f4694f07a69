/*
 * Keeps one function-local static sender, constructed on the first call.
 */
#include "session_sender.h"

#include "vmc_sender.h"

namespace HeadlessEditor
{
	FVmcSender& SessionVmcSender()
	{
		static FVmcSender Sender;
		return Sender;
	}
}
