// FOutputDevice: a receiver of log lines.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

class DLLEXPORT FOutputDevice
{
public:
	FOutputDevice() = default;
	FOutputDevice(FOutputDevice&&) = default;
	FOutputDevice(const FOutputDevice&) = default;
	FOutputDevice& operator=(FOutputDevice&&) = default;
	FOutputDevice& operator=(const FOutputDevice&) = default;
	virtual ~FOutputDevice();

	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) = 0;
	// Time is the moment of the line, in seconds since the process started (GLog passes it). A device
	// overriding one of the two hides the other's name: add `using FOutputDevice::Serialize;` to call both.
	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category, const double Time)
	{
		(void)Time;
		Serialize(V, Verbosity, Category);
	}
	virtual void Flush()
	{
	}
	virtual void TearDown()
	{
	}
	virtual bool CanBeUsedOnAnyThread() const
	{
		return false;
	}
	virtual bool CanBeUsedOnMultipleThreads() const
	{
		return false;
	}
	virtual bool IsMemoryOnly() const
	{
		return false;
	}

	void Log(const TCHAR* S)
	{
		Serialize(S, ELogVerbosity::Log, NAME_None);
	}
	void Log(const FString& S)
	{
		Serialize(*S, ELogVerbosity::Log, NAME_None);
	}
	void Log(const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* S)
	{
		Serialize(S, Verbosity, Category);
	}
	void Log(ELogVerbosity::Type Verbosity, const TCHAR* S)
	{
		Serialize(S, Verbosity, NAME_None);
	}
	template <typename FmtType, typename... Types>
	void Logf(const FmtType& Fmt, Types... Args)
	{
		Serialize(*FString::Printf(Fmt, Args...), ELogVerbosity::Log, NAME_None);
	}
	template <typename FmtType, typename... Types>
	void Logf(ELogVerbosity::Type Verbosity, const FmtType& Fmt, Types... Args)
	{
		Serialize(*FString::Printf(Fmt, Args...), Verbosity, NAME_None);
	}
};
