// A module's package, classes and objects go before its library closes, and come back with it.

#include "UObject/Object.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "standin/module_events.h"
#include "standin/object_testing.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{
	// Loads a small library, uses the class it registers, announces its unloading and closes it,
	// then does it all again. The lookup helper goes by path, package before the dot and class
	// after it, so it holds no pointer that could outlast the library. The announcement has to
	// come before dlclose, while the code behind the classes is still mapped.
	UClass* FindFixtureClass()
	{
		return FindObject<UClass>(nullptr, TEXT("/Script/unload_fixture.UnloadFixture"));
	}
} // namespace

TEST(ModuleUnload, PackageClassesAndObjectsGoAndComeBackWithTheLibrary)
{
	void* Library = dlopen(UNLOAD_FIXTURE_PATH, RTLD_NOW | RTLD_LOCAL);
	ASSERT_NE(Library, nullptr) << dlerror();

	UClass* Class = FindFixtureClass();
	ASSERT_NE(Class, nullptr) << "registered at load, built on the first lookup";
	EXPECT_EQ(Class->GetName(), FString(TEXT("UnloadFixture")));
	UObject* Object = NewObject<UObject>(GetTransientPackage(), Class);
	// Rooted on purpose: an ordinary collection would spare this object, so its disappearance
	// below must come from the unloading.
	Object->AddToRoot();
	const TWeakObjectPtr<UObject> WeakObject(Object);
	const TWeakObjectPtr<UClass> WeakClass(Class);
	const TWeakObjectPtr<UPackage> WeakPackage(FindObject<UPackage>(nullptr, TEXT("/Script/unload_fixture")));
	ASSERT_TRUE(WeakPackage.IsValid());

	standin::broadcast_module_unloading(TEXT("unload_fixture"));
	// With true, an object merely marked as garbage would still count as valid, so false means
	// that it is really gone.
	EXPECT_FALSE(WeakObject.IsValid(true)) << "objects of the module's classes go, even rooted ones";
	EXPECT_FALSE(WeakClass.IsValid(true));
	EXPECT_FALSE(WeakPackage.IsValid(true));
	EXPECT_EQ(FindFixtureClass(), nullptr);
	TArray<UClass*> Derived;
	// The class must also have left the hierarchy lists, where a stale entry would point into the
	// closed library.
	GetDerivedClasses(UObject::StaticClass(), Derived);
	for (UClass* Remaining : Derived)
	{
		EXPECT_NE(Remaining->GetName(), FString(TEXT("UnloadFixture")));
	}
	ASSERT_EQ(dlclose(Library), 0);

	Library = dlopen(UNLOAD_FIXTURE_PATH, RTLD_NOW | RTLD_LOCAL);
	ASSERT_NE(Library, nullptr) << dlerror();
	UClass* Reloaded = FindFixtureClass();
	ASSERT_NE(Reloaded, nullptr) << "a re-load registers again";
	UObject* Again = NewObject<UObject>(GetTransientPackage(), Reloaded);
	EXPECT_TRUE(IsValid(Again));
	const TArray<standin::FRegistrationCall> Calls = standin::registration_calls(TEXT("/Script/unload_fixture"));
	// Two loads with one package and one class each make 2 x 2 = 4 calls; the record is kept
	// across the unload.
	EXPECT_EQ(Calls.Num(), 4) << "package and class, twice";

	standin::broadcast_module_unloading(TEXT("unload_fixture"));
	EXPECT_EQ(FindFixtureClass(), nullptr);
	EXPECT_EQ(dlclose(Library), 0);
}

TEST(ModuleUnload, UnloadingAModuleWithoutPackageChangesNothing)
{
	UClass* ObjectClass = UObject::StaticClass();
	// No module of this name has a package, so the core classes must come through with the same
	// pointers.
	standin::broadcast_module_unloading(TEXT("never_loaded_module"));
	EXPECT_EQ(UObject::StaticClass(), ObjectClass);
	EXPECT_NE(FindObject<UClass>(nullptr, TEXT("/Script/CoreUObject.Object")), nullptr);
}
