// ON_SCOPE_EXIT { ... }; runs the block when the scope ends.

#pragma once

#include "Misc/CoreMiscDefines.h"

#include <utility>

namespace ScopeExitSupport
{
	template <typename FuncType>
	class TScopeGuard
	{
	public:
		// FuncType belongs to the class here, so this takes rvalues only and moves the block into
		// the guard.
		explicit TScopeGuard(FuncType&& InFunc)
			: Func(std::move(InFunc))
		{
		}
		~TScopeGuard()
		{
			Func();
		}
		// With copying deleted, the block runs once; operator+ can still return a guard by value
		// because the result is built in place.
		TScopeGuard(const TScopeGuard&) = delete;
		TScopeGuard& operator=(const TScopeGuard&) = delete;

	private:
		FuncType Func;
	};

	struct FScopeGuardSyntaxSupport
	{
		template <typename FuncType>
		TScopeGuard<FuncType> operator+(FuncType&& InFunc)
		{
			return TScopeGuard<FuncType>(std::forward<FuncType>(InFunc));
		}
	};
}

// The macro stops at the lambda's head, so the braces written after it become the body and need a
// closing semicolon. Captures are by reference, so the block sees values as they stand at scope
// end.
#define ON_SCOPE_EXIT const auto ANONYMOUS_VARIABLE(ScopeGuard_) = ::ScopeExitSupport::FScopeGuardSyntaxSupport() + [&]()
