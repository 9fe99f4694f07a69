// The log's process-wide pieces: the categories by name with the verbosities set by name, and the
// console device. Kept by Logging.cpp; reached by name through standin/log_inspection.h and
// standin/log_testing.h.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Logging/LogCategory.h"
#include "Misc/OutputDevice.h"

#include <map>
#include <mutex>
#include <string>

namespace standin::logging
{
	struct FCategoryRegistry
	{
		std::mutex Mutex;
		std::multimap<std::u16string, FLogCategoryBase*> Categories;
		// Verbosities set by name, also applied to categories that register later.
		std::map<std::u16string, ELogVerbosity::Type> Overrides;

		// Never destroyed: categories in other libraries unregister during process exit.
		static FCategoryRegistry& Get()
		{
			static FCategoryRegistry* Registry = new FCategoryRegistry();
			return *Registry;
		}
		static std::u16string Key(const FString& Name)
		{
			return Name.ToLower().GetStdString();
		}
	};

	// Prints "Category: Verbosity: text" (no verbosity word for Log), as the editor's console does.
	class FConsoleOutputDevice final : public FOutputDevice
	{
	public:
		using FOutputDevice::Serialize;
		void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
		bool CanBeUsedOnAnyThread() const override
		{
			return true;
		}
		bool bEnabled = true;
	};

	FConsoleOutputDevice& GetConsoleDevice();
} // namespace standin::logging
