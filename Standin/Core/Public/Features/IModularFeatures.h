// IModularFeatures: a registry of implementations of named features, so that one module can use
// what another provides without linking against it (Live Link's client is found this way).

#pragma once

#include "CoreTypes.h"
#include "Features/IModularFeature.h"
#include "Misc/AssertionMacros.h"
#include "UObject/NameTypes.h"

class CORE_API IModularFeatures
{
public:
	static IModularFeatures& Get();

	virtual ~IModularFeatures()
	{
	}

	/** The first implementation of the feature; stops the program when there is none. */
	template <typename TModularFeature>
	TModularFeature& GetModularFeature(const FName Type)
	{
		IModularFeature* Implementation = GetModularFeatureImplementation(Type, 0);
		checkf(Implementation != nullptr, TEXT("No implementation of the modular feature %s is registered"), *Type.ToString());
		return static_cast<TModularFeature&>(*Implementation);
	}

	bool IsModularFeatureAvailable(const FName Type)
	{
		return GetModularFeatureImplementationCount(Type) > 0;
	}

	virtual int32 GetModularFeatureImplementationCount(const FName Type) = 0;

	/** The implementation at Index in registration order, or null. */
	virtual IModularFeature* GetModularFeatureImplementation(const FName Type, const int32 Index) = 0;

	virtual void RegisterModularFeature(const FName Type, IModularFeature* ModularFeature) = 0;
	virtual void UnregisterModularFeature(const FName Type, IModularFeature* ModularFeature) = 0;
};
