/*
 * Looks classes up in the reflection registry, by a typed name or by descent from a base class;
 * nothing is loaded, so the module that defines a class must already be in.
 */
#include "editor/class_lookup.h"

#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectHash.h"
#include "editor/text_conversion.h"

namespace HeadlessEditor
{
	UClass* FindClassByName(const std::string& Name)
	{
		if (Name.empty())
		{
			return nullptr;
		}
		if (Name.front() == '/')
		{
			return FindObject<UClass>(nullptr, *ToFString(Name));
		}
		// The name as typed is tried first, so "Actor" is found before its A could be taken for a
		// prefix.
		if (UClass* Class = FindFirstObject<UClass>(*ToFString(Name)))
		{
			return Class;
		}
		// Users often write the C++ name with its prefix letter ("UKelvimoPose").
		if (Name.size() > 1 && (Name.front() == 'U' || Name.front() == 'A'))
		{
			return FindFirstObject<UClass>(*ToFString(Name.substr(1)));
		}
		return nullptr;
	}

	std::vector<UClass*> FindConcreteSubclasses(UClass* Base)
	{
		TArray<UClass*> Derived;
		GetDerivedClasses(Base, Derived, true);
		std::vector<UClass*> Result;
		for (UClass* Class : Derived)
		{
			if (Class != Base && !Class->HasAnyClassFlags(CLASS_Abstract))
			{
				Result.push_back(Class);
			}
		}
		return Result;
	}
}
