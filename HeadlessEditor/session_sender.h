// The editor's one VMC sender: every action that streams (stream play, record --play) sends from the
// same socket, as one performer app does, so a source that follows one sender at a time follows all
// of them rather than ignoring each new one for two seconds.

#pragma once

namespace HeadlessEditor
{
	class FVmcSender;

	FVmcSender& SessionVmcSender();
}
