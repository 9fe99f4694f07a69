// What goes when a module's library closes: the module's package, its classes and structs, the
// objects of those classes wherever they are, and whatever sits inside the package, while the
// library's code is still mapped.

#include "UObject/Class.h"
#include "UObject/Package.h"
#include "object_registry.h"
#include "standin/module_events.h"

#include <algorithm>

using namespace standin::uobject;

namespace
{
	void DropPackage(const std::u16string& PackageName)
	{
		FRegistry& R = Registry();
		auto SamePackage = [&PackageName](const std::u16string& Other) {
			return ToLower(FString(Other.c_str())) == ToLower(FString(PackageName.c_str()));
		};
		R.PendingPackages.erase(std::remove_if(R.PendingPackages.begin(), R.PendingPackages.end(),
									[&](const FPackageRegistration& Item) {
			return SamePackage(Item.PackageName);
		}),
			R.PendingPackages.end());
		R.PendingClasses.erase(std::remove_if(R.PendingClasses.begin(), R.PendingClasses.end(),
								   [&](const FClassRegistration& Item) {
			return SamePackage(Item.PackageName);
		}),
			R.PendingClasses.end());
		R.PendingStructs.erase(std::remove_if(R.PendingStructs.begin(), R.PendingStructs.end(),
								   [&](const FStructRegistration& Item) {
			return SamePackage(Item.PackageName);
		}),
			R.PendingStructs.end());

		const FName Name(PackageName.c_str());
		UPackage* Package = nullptr;
		for (const FObjectItem& Item : R.Items)
		{
			if (Item.Object && !R.PendingHeaders.count(Item.Object) && !Item.Object->GetOuter() && Item.Object->GetFName() == Name)
			{
				Package = (UPackage*)Item.Object;
			}
		}
		if (!Package)
		{
			return;
		}
		// Everything whose code lives in the library: the package's classes and structs, the
		// objects of those classes wherever they are, and whatever sits inside the package.
		std::vector<const UStruct*> Types;
		for (const FObjectItem& Item : R.Items)
		{
			if (Item.Object && !R.PendingHeaders.count(Item.Object) && Item.Object->GetOuter() == Package && Item.Object->GetClass() &&
				((UObject*)Item.Object)->IsA(UStruct::StaticClass()))
			{
				Types.push_back((const UStruct*)Item.Object);
			}
		}
		std::vector<UObjectBase*> Doomed;
		for (const FObjectItem& Item : R.Items)
		{
			UObjectBase* Object = Item.Object;
			if (!Object || R.PendingHeaders.count(Object))
			{
				continue;
			}
			bool bGoes = Object == Package || ((UObject*)Object)->IsIn(Package);
			for (const UStruct* Type : Types)
			{
				bGoes = bGoes || (Object->GetClass() && Object->GetClass()->IsChildOf(Type));
			}
			if (bGoes)
			{
				Doomed.push_back(Object);
			}
		}
		for (UObjectBase* Object : Doomed)
		{
			ItemOf(Object)->Flags |= EInternalObjectFlags::Unreachable;
		}
		// Instances go before the types they need.
		std::vector<UObjectBase*> Instances;
		std::vector<UObjectBase*> TypeObjects;
		for (UObjectBase* Object : Doomed)
		{
			(((UObject*)Object)->IsA(UStruct::StaticClass()) || Object == Package ? TypeObjects : Instances).push_back(Object);
		}
		DestroyObjects(Instances);
		DestroyObjects(TypeObjects);
	}

	void DropModulePackage(const TCHAR* ModuleName)
	{
		std::u16string PackageName(u"/Script/");
		PackageName += ModuleName;
		DropPackage(PackageName);
	}

	struct FModuleUnloadSubscription
	{
		FModuleUnloadSubscription()
		{
			standin::on_module_unloading([](const TCHAR* ModuleName) {
				DropModulePackage(ModuleName);
			});
		}
	} GModuleUnloadSubscription;
} // namespace
