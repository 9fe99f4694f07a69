// FOutputDeviceRedirector: GLog, which hands each line to every registered output device.

#pragma once

#include "CoreTypes.h"
#include "Misc/OutputDevice.h"

#include <mutex>
#include <vector>

class DLLEXPORT FOutputDeviceRedirector : public FOutputDevice
{
public:
	static FOutputDeviceRedirector* Get();

	void AddOutputDevice(FOutputDevice* OutputDevice);
	void RemoveOutputDevice(FOutputDevice* OutputDevice);
	bool IsRedirectingTo(FOutputDevice* OutputDevice);

	// Stamps the line with the time now and hands it on.
	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category, const double Time) override;
	void Flush() override;
	bool CanBeUsedOnAnyThread() const override
	{
		return true;
	}

private:
	std::recursive_mutex Mutex;
	std::vector<FOutputDevice*> OutputDevices;
};
