// ILiveLinkClient: the Live Link client a source is given in ReceiveClient.
//
// Only what the stand-in's sources need is declared: the data-publishing calls are left out because
// nothing here publishes data, and a source must not pretend to.

#pragma once

#include "CoreMinimal.h"

class LIVELINKINTERFACE_API ILiveLinkClient
{
public:
	virtual ~ILiveLinkClient()
	{
	}
};
