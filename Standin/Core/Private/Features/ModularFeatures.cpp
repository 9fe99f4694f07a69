/*
 * Keeps one process-wide table from a feature type to the implementations registered under it, in
 * registration order. Registration, removal and lookup take the same mutex. The table holds plain
 * pointers and deletes none of them, so a feature has to stay alive until it has been
 * unregistered.
 */
#include "Features/IModularFeatures.h"

#include "HAL/CriticalSection.h"
#include "Misc/ScopeLock.h"

#include <map>
#include <vector>

namespace
{
	// Features are registered from module start-up and looked up from any thread.
	class FModularFeatures final : public IModularFeatures
	{
	public:
		virtual int32 GetModularFeatureImplementationCount(const FName Type) override
		{
			FScopeLock Lock(&Mutex);
			const auto Found = Implementations.find(Type);
			return Found == Implementations.end() ? 0 : (int32)Found->second.size();
		}

		virtual IModularFeature* GetModularFeatureImplementation(const FName Type, const int32 Index) override
		{
			FScopeLock Lock(&Mutex);
			const auto Found = Implementations.find(Type);
			// The range is checked under this call's own lock. A count fetched earlier may be out
			// of date by now, so callers must be ready for null.
			if (Found == Implementations.end() || Index < 0 || Index >= (int32)Found->second.size())
			{
				return nullptr;
			}
			return Found->second[Index];
		}

		virtual void RegisterModularFeature(const FName Type, IModularFeature* ModularFeature) override
		{
			check(ModularFeature != nullptr);
			FScopeLock Lock(&Mutex);
			Implementations[Type].push_back(ModularFeature);
		}

		virtual void UnregisterModularFeature(const FName Type, IModularFeature* ModularFeature) override
		{
			FScopeLock Lock(&Mutex);
			const auto Found = Implementations.find(Type);
			if (Found == Implementations.end())
			{
				return;
			}
			std::vector<IModularFeature*>& List = Found->second;
			for (auto It = List.begin(); It != List.end(); ++It)
			{
				if (*It == ModularFeature)
				{
					// One call removes one entry: a feature registered twice needs two calls. The
					// loop must stop here because erase invalidates the iterator.
					List.erase(It);
					break;
				}
			}
			if (List.empty())
			{
				// Dropping the empty list is harmless to later registrations, since operator[]
				// creates it again.
				Implementations.erase(Found);
			}
		}

	private:
		struct FNameLess
		{
			bool operator()(const FName& A, const FName& B) const
			{
				return A.FastLess(B);
			}
		};

		FCriticalSection Mutex;
		std::map<FName, std::vector<IModularFeature*>, FNameLess> Implementations;
	};
}

IModularFeatures& IModularFeatures::Get()
{
	// Never destroyed: modules unregister from their shut-down, which may run during process exit.
	static FModularFeatures* Features = new FModularFeatures();
	return *Features;
}
