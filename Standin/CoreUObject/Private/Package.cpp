// UPackage: a package is made and destroyed as an object; its generated record goes with it.

#include "UObject/Package.h"

#include "object_registry.h"

using namespace standin::uobject;

UPackage::UPackage(const FObjectInitializer& ObjectInitializer)
	: UObject(ObjectInitializer)
{
}
UPackage::UPackage(FVTableHelper& Helper)
	: UObject(Helper)
{
}
UPackage::~UPackage()
{
	Registry().PackageRecords.erase(this);
}
