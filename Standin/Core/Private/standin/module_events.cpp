// Module lifetime events.

#include "standin/module_events.h"

#include <utility>
#include <vector>

namespace standin
{
	namespace
	{
		struct FSubscriber
		{
			uint64 Handle;
			module_event_callback Callback;
		};

		std::vector<FSubscriber>& Subscribers()
		{
			// Allocated once and never freed, so the list is still usable while other statics are
			// destroyed at process exit.
			static std::vector<FSubscriber>* List = new std::vector<FSubscriber>();
			return *List;
		}
	} // namespace

	uint64 on_module_unloading(module_event_callback Callback)
	{
		// Counting starts at 1, so no subscriber is given handle 0.
		static uint64 NextHandle = 1;
		const uint64 Handle = NextHandle++;
		Subscribers().push_back(FSubscriber{Handle, std::move(Callback)});
		return Handle;
	}

	// Callbacks run in subscription order, and one added during the broadcast first runs at the
	// next.
	void broadcast_module_unloading(const TCHAR* ModuleName)
	{
		// A copy: a callback may add or remove subscribers.
		const std::vector<FSubscriber> List = Subscribers();
		for (const FSubscriber& Subscriber : List)
		{
			Subscriber.Callback(ModuleName);
		}
	}
} // namespace standin
