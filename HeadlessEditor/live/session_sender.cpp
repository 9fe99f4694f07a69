/*
 * Gives each caller the same VMC sender, built on the first call.
 */
#include "live/session_sender.h"

#include "live/vmc_sender.h"

namespace HeadlessEditor
{
	FVmcSender& SessionVmcSender()
	{
		static FVmcSender Sender;
		return Sender;
	}
}
