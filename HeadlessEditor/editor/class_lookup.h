// Finding classes in the reflection registry by the names users write.

#pragma once

#include <string>
#include <vector>

class UClass;

namespace HeadlessEditor
{
	// The class named "KelvimoPose", "UKelvimoPose" or by its path "/Script/kelvimo.KelvimoPose";
	// null when the registry knows none.
	UClass* FindClassByName(const std::string& Name);

	// Every class that derives from Base (Base excluded) and is not abstract, in registry order.
	std::vector<UClass*> FindConcreteSubclasses(UClass* Base);
}
