// Object pointers that hold a path until they are first read.

#include "UObject/Object.h"

#include "Misc/AssertionMacros.h"
#include "UObject/Class.h"
#include "UObject/LinkerLoad.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"
#include "object_registry.h"
#include "standin/module_events.h"
#include "standin/unsupported.h"

#include <algorithm>
#include <cstring>

using namespace standin::uobject;

FObjectPtr FObjectPtr::MakeUnresolved(const TCHAR* ObjectPath)
{
	// Interned so that the handle stays two plain pointers.
	static std::unordered_set<std::u16string>* Paths = new std::unordered_set<std::u16string>();
	FObjectPtr Result;
	if (ObjectPath && *ObjectPath)
	{
		Result.UnresolvedPath = Paths->insert(std::u16string(ObjectPath)).first->c_str();
	}
	return Result;
}

void FObjectPtr::Resolve() const
{
	const TCHAR* Path = UnresolvedPath;
	UnresolvedPath = nullptr;
	Object = StaticLoadObject(nullptr, nullptr, Path);
}
