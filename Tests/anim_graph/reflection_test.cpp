// The reflection records the editor module registers at load, read back from the registry as the
// editor reads them: the package, the node and factory classes, the node's one property.

#include "anim_graph_fixture.h"

#include "UObject/GarbageCollection.h"
#include "UObject/MetaData.h"
#include "UObject/UnrealType.h"
#include "standin/object_testing.h"

#include <algorithm>
#include <cstring>

using namespace kelvimo_tests;

// Exported by the module, as the generated code declares them.
UClass* Z_Construct_UClass_UKelvimoPose();
// The _NoRegister forms give the class object without completing its construction, which lets
// records refer to a class early. The plain forms build it fully. Both must end at the same
// object.
UClass* Z_Construct_UClass_UKelvimoPose_NoRegister();
UClass* Z_Construct_UClass_UKelvimoSourceFactory();
UClass* Z_Construct_UClass_UKelvimoSourceFactory_NoRegister();
UScriptStruct* Z_Construct_UScriptStruct_FKelvimoPoseNode();

namespace
{
	using pair_list = std::vector<std::pair<std::string, std::string>>;

	// The metadata as the editor reads it, sorted by key (the map keeps no order).
	pair_list as_pairs(const TMap<FName, FString>* Map)
	{
		// A null map gives an empty list, so missing metadata appears as a failed comparison and
		// not as a crash.
		pair_list Out;
		if (Map != nullptr)
		{
			for (const TPair<FName, FString>& Pair : *Map)
			{
				Out.emplace_back(standin::to_utf8(Pair.Key.ToString()), standin::to_utf8(Pair.Value));
			}
		}
		std::sort(Out.begin(), Out.end());
		return Out;
	}

	// Gives null when the package is not registered, so tests that read through it assert the
	// result first.
	UPackage* kelvimo_package()
	{
		return FindPackage(nullptr, TEXT("/Script/kelvimo"));
	}

	UClass* factory_class()
	{
		// The registry name drops the C++ prefix: UKelvimoSourceFactory is found as
		// "KelvimoSourceFactory".
		return FindObject<UClass>(kelvimo_package(), TEXT("KelvimoSourceFactory"));
	}
}

TEST(KelvimoReflection, LoadRegistersThePackageThenTheNodeThenTheFactory)
{
	const TArray<standin::FRegistrationCall> Calls = standin::registration_calls(TEXT("/Script/kelvimo"));
	// The exact count also catches an extra registration, and it guards the three indexed reads
	// below.
	ASSERT_EQ(Calls.Num(), 3);

	EXPECT_EQ(Calls[0].Kind, standin::ERegistrationKind::Package);

	EXPECT_EQ(Calls[1].Kind, standin::ERegistrationKind::Types);
	ASSERT_EQ(Calls[1].ClassNames.Num(), 1);
	// Registration calls carry the C++ name with its prefix, unlike the class object, whose
	// GetName() gives "KelvimoPose".
	EXPECT_EQ(standin::to_utf8(Calls[1].ClassNames[0]), "UKelvimoPose");
	EXPECT_EQ(Calls[1].StructNames.Num(), 0);
	ASSERT_EQ(Calls[1].ClassSizes.Num(), 1);
	// Compared with sizeof, so the expected value follows the class when its layout changes.
	EXPECT_EQ(Calls[1].ClassSizes[0], sizeof(UKelvimoPose));

	EXPECT_EQ(Calls[2].Kind, standin::ERegistrationKind::Types);
	ASSERT_EQ(Calls[2].ClassNames.Num(), 1);
	EXPECT_EQ(standin::to_utf8(Calls[2].ClassNames[0]), "UKelvimoSourceFactory");
	EXPECT_EQ(Calls[2].StructNames.Num(), 0);

	// The reload hashes given at registration are the package record's.
	UPackage* Package = kelvimo_package();
	ASSERT_NE(Package, nullptr);
	standin::FPackageRecord Record;
	ASSERT_TRUE(standin::package_record(Package, Record));
	// The hashes are checked against each other, not against fixed numbers, so the test still
	// holds when a declaration changes and both move together.
	EXPECT_EQ(Calls[0].BodyHash, Record.BodyCRC);
	EXPECT_EQ(Calls[0].DeclarationsHash, Record.DeclarationsCRC);
}

TEST(KelvimoReflection, PackageIsCompiledInAndUncookedOnly)
{
	UPackage* Package = kelvimo_package();
	ASSERT_NE(Package, nullptr);
	standin::FPackageRecord Record;
	ASSERT_TRUE(standin::package_record(Package, Record));
	// The value has just two bits set, 0x100 and 0x10, one for each flag named in the last check.
	// Exact equality also rules out any further flag.
	EXPECT_EQ(Record.PackageFlags, 0x00000110u);
	EXPECT_EQ(Record.NumMetaData, 0);
	EXPECT_TRUE(Package->HasAllPackageFlags(PKG_CompiledIn | PKG_UncookedOnly));
}

TEST(KelvimoReflection, ConstructFunctionsBuildOnceAndAgreeOnTheNodeClass)
{
	UClass* const First = Z_Construct_UClass_UKelvimoPose();
	// A second call must return the object built by the first. The other routes to the class are
	// then compared with that same pointer.
	EXPECT_EQ(Z_Construct_UClass_UKelvimoPose(), First);
	EXPECT_EQ(UKelvimoPose::StaticClass(), First);
	EXPECT_EQ(StaticClass<UKelvimoPose>(), First);
	EXPECT_EQ(Z_Construct_UClass_UKelvimoPose_NoRegister(), First);

	UClass* const Factory = Z_Construct_UClass_UKelvimoSourceFactory();
	EXPECT_EQ(Z_Construct_UClass_UKelvimoSourceFactory(), Factory);
	EXPECT_EQ(Z_Construct_UClass_UKelvimoSourceFactory_NoRegister(), Factory);
	EXPECT_EQ(factory_class(), Factory);

	// Two calls in one comparison: building the struct twice would give two addresses and fail.
	EXPECT_EQ(Z_Construct_UScriptStruct_FKelvimoPoseNode(), Z_Construct_UScriptStruct_FKelvimoPoseNode());
}

TEST(KelvimoReflection, NodeClassRecord)
{
	UClass* const Class = UKelvimoPose::StaticClass();
	EXPECT_EQ(standin::to_utf8(Class->GetName()), "KelvimoPose");
	EXPECT_EQ(Class->GetOuter(), kelvimo_package());
	EXPECT_EQ(Class->GetSuperClass(), UAnimGraphNode_SkeletalControlBase::StaticClass());
	EXPECT_EQ(standin::to_utf8(FString(UKelvimoPose::StaticPackage())), "/Script/kelvimo");
	// This is the constant compiled into the C++ class. It is separate from the flags in the
	// registration record, which are checked further down.
	EXPECT_EQ(UKelvimoPose::StaticClassFlags, CLASS_Intrinsic);
	EXPECT_EQ(UKelvimoPose::StaticClassCastFlags(), CASTCLASS_None);

	const UECodeGen_Private::FClassParams* Record = standin::class_record(Class);
	ASSERT_NE(Record, nullptr);
	// The record stores functions, not objects, so the class is reached by calling the stored one.
	EXPECT_EQ(Record->ClassNoRegisterFunc(), Class);
	EXPECT_EQ(Record->ClassConfigNameUTF8, nullptr);
	ASSERT_NE(Record->CppClassInfo, nullptr);
	EXPECT_FALSE(Record->CppClassInfo->bIsAbstract);
	// The dependencies are what must exist before this class is built: the parent class at index 0
	// and the owning package at index 1. The count is asserted because both are called by index.
	ASSERT_EQ(Record->NumDependencySingletons, 2u);
	EXPECT_EQ(Record->DependencySingletonFuncArray[0](), UAnimGraphNode_SkeletalControlBase::StaticClass());
	EXPECT_EQ(Record->DependencySingletonFuncArray[1](), kelvimo_package());
	EXPECT_EQ(Record->NumFunctions, 0u);
	EXPECT_EQ(Record->NumProperties, 1u);
	EXPECT_EQ(Record->NumImplementedInterfaces, 0u);
	// Three bits are set: 0x00100000, 0x80 and 0x20, matching the three flags tested on the live
	// class in the next line. The live class may hold more flags than its record, so there only
	// their presence is required.
	EXPECT_EQ(Record->ClassFlags, 0x001000A0u);
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Native | CLASS_MatchedSerializers | CLASS_RequiredAPI));
	EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Abstract));

	// Written in key order because as_pairs sorts its result. The whole list is compared, so an
	// added entry fails as well as a lost one.
	const pair_list Expected = {
		{"Comment", "// clang-format on\n"},
		{"IncludePath", "kelvimo_pose.h"},
		{"Keywords", "Kelvimo Pose"},
		{"ModuleRelativePath", "Public/kelvimo_pose.h"},
		{"ToolTip", "clang-format on"},
	};
	EXPECT_EQ(as_pairs(UMetaData::GetMapForObject(Class)), Expected);
	EXPECT_EQ(standin::to_utf8(Class->GetMetaData(TEXT("Keywords"))), "Kelvimo Pose");
}

TEST(KelvimoReflection, NodePropertyIsThePublicEditablePoseNode)
{
	UClass* const Class = UKelvimoPose::StaticClass();
	FStructProperty* const Property = FindFProperty<FStructProperty>(Class, TEXT("node_"));
	ASSERT_NE(Property, nullptr);
	EXPECT_EQ(Property->Struct, Z_Construct_UScriptStruct_FKelvimoPoseNode());
	// The same value is expected in the generated record below, so the flags must pass from record
	// to live property unchanged.
	EXPECT_EQ(static_cast<uint64>(Property->PropertyFlags), 0x0010000000000001ull);
	EXPECT_EQ(Property->ArrayDim, 1);
	EXPECT_EQ(Property->GetFlags(), RF_Public | RF_MarkAsNative | RF_Transient);

	UKelvimoPose* const Node = new_node();
	// The offset is measured in bytes on a real object. The live property and the generated record
	// are both held to this one figure.
	const intptr_t Offset = reinterpret_cast<const uint8*>(&Node->node_) - reinterpret_cast<const uint8*>(Node);
	EXPECT_EQ(Property->GetOffset_ForInternal(), Offset);
	// Adding the offset to the object's address must land exactly on the member; this is how the
	// editor reaches the value without knowing the C++ type.
	EXPECT_EQ(Property->ContainerPtrToValuePtr<FKelvimoPoseNode>(Node), &Node->node_);

	const pair_list Expected = {
		{"Category", "Settings"},
		{"ModuleRelativePath", "Public/kelvimo_pose.h"},
	};
	EXPECT_EQ(as_pairs(Property->GetMetaDataMap()), Expected);

	// The record as generated, before the registry built the property from it.
	const UECodeGen_Private::FClassParams* Record = standin::class_record(Class);
	ASSERT_NE(Record, nullptr);
	ASSERT_EQ(Record->NumProperties, 1u);
	// The array holds pointers to a common record type, so the cast is valid only while entry 0
	// describes a struct property.
	const auto* PropertyRecord = reinterpret_cast<const UECodeGen_Private::FStructPropertyParams*>(Record->PropertyArray[0]);
	EXPECT_STREQ(PropertyRecord->NameUTF8, "node_");
	EXPECT_EQ(PropertyRecord->RepNotifyFuncUTF8, nullptr);
	EXPECT_EQ(static_cast<uint64>(PropertyRecord->PropertyFlags), 0x0010000000000001ull);
	EXPECT_EQ(PropertyRecord->ArrayDim, 1);
	EXPECT_EQ(PropertyRecord->Offset, Offset);
	EXPECT_EQ(static_cast<uint32>(PropertyRecord->Flags), 0x19u);
	// 0x45 is 0x40 + 0x04 + 0x01, the transient, native and public flags that the live property
	// showed above.
	EXPECT_EQ(static_cast<uint32>(PropertyRecord->ObjectFlags), 0x45u);
	EXPECT_EQ(PropertyRecord->SetterFunc, nullptr);
	EXPECT_EQ(PropertyRecord->GetterFunc, nullptr);
	// Compares the function's address without calling it; the live property's struct was compared
	// with its result earlier.
	EXPECT_EQ(PropertyRecord->ScriptStructFunc, &Z_Construct_UScriptStruct_FKelvimoPoseNode);
	// One for each pair in the expected list: the category and the header path.
	EXPECT_EQ(PropertyRecord->NumMetaData, 2);
}

TEST(KelvimoReflection, FactoryClassRecordHasOnlyItsPaths)
{
	UClass* const Class = factory_class();
	ASSERT_NE(Class, nullptr);
	EXPECT_EQ(Class->GetOuter(), kelvimo_package());

	const UECodeGen_Private::FClassParams* Record = standin::class_record(Class);
	ASSERT_NE(Record, nullptr);
	// The node's flags without the 0x00100000 bit, so this class is not marked as exported in full
	// from its module.
	EXPECT_EQ(Record->ClassFlags, 0x000000A0u);
	EXPECT_EQ(Record->NumProperties, 0u);
	EXPECT_EQ(Record->NumFunctions, 0u);
	ASSERT_EQ(Record->NumDependencySingletons, 2u);
	EXPECT_EQ(Record->DependencySingletonFuncArray[1](), kelvimo_package());

	int32 OwnProperties = 0;
	// Inherited properties are skipped; with them the count would include whatever the parent
	// classes declare.
	for (TFieldIterator<FProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		++OwnProperties;
	}
	EXPECT_EQ(OwnProperties, 0);

	const pair_list Expected = {
		{"IncludePath", "kelvimo_source_factory.h"},
		{"ModuleRelativePath", "Private/kelvimo_source_factory.h"},
	};
	EXPECT_EQ(as_pairs(UMetaData::GetMapForObject(Class)), Expected);
}

TEST(KelvimoReflection, StaticClassBodyOfBothClasses)
{
	// The getter is a function because the two classes are reached differently: the node through
	// its C++ type, the factory by name in the registry.
	struct class_case
	{
		const char* name;
		UClass* (*get)();
		FUObjectCppClassStaticFunctions::AddReferencedObjectsType add_referenced_objects;
		FUObjectCppClassStaticFunctions::DeclareCustomVersionsType declare_custom_versions;
	};
	// The first two hooks depend on the nearest base that supplies them: the graph node class for
	// the node, the root object class for the factory. The remaining two hooks are the root's for
	// both and are checked in the loop.
	const std::vector<class_case> Cases = {
		{"node", &UKelvimoPose::StaticClass, &UEdGraphNode::AddReferencedObjects, &UEdGraphNode::DeclareCustomVersions},
		{"factory", &factory_class, &UObject::AddReferencedObjects, &UObject::DeclareCustomVersions},
	};
	for (const class_case& Case : Cases)
	{
		SCOPED_TRACE(Case.name);
		UClass* const Class = Case.get();
		ASSERT_NE(Class, nullptr);
		// The node's record has no config name of its own, so "Engine" is the inherited one.
		EXPECT_EQ(standin::to_utf8(Class->GetConfigName()), "Engine");
		// The root class here means that objects of either class may be created inside any kind of
		// outer object.
		EXPECT_EQ(Class->ClassWithin, UObject::StaticClass());
		EXPECT_NE(Class->ClassConstructor, nullptr);
		EXPECT_NE(Class->ClassVTableHelperCtorCaller, nullptr);
		EXPECT_EQ(Class->CppClassStaticFunctions.GetAddReferencedObjects(), Case.add_referenced_objects);
		EXPECT_EQ(Class->CppClassStaticFunctions.GetDeclareCustomVersions(), Case.declare_custom_versions);
		EXPECT_EQ(Class->CppClassStaticFunctions.GetAppendToClassSchema(), &UObject::AppendToClassSchema);
		EXPECT_EQ(Class->CppClassStaticFunctions.GetDeclareConstructClasses(), &UObject::DeclareConstructClasses);
	}
}

TEST(KelvimoReflection, VTableConstructionMakesANodeWithDefaultPoseNode)
{
	UClass* const Class = UKelvimoPose::StaticClass();
	FVTableHelper Helper;
	// This route calls the constructor meant for reading virtual tables and bypasses NewObject, so
	// package, flags and member defaults are all checked separately from new_node().
	UObject* const Made = Class->ClassVTableHelperCtorCaller(Helper);
	ASSERT_NE(Made, nullptr);
	EXPECT_EQ(Made->GetClass(), Class);
	EXPECT_EQ(Made->GetOuter(), GetTransientPackage());
	EXPECT_TRUE(Made->HasAllFlags(RF_NeedLoad | RF_TagGarbageTemp | RF_ClassDefaultObject));

	const UKelvimoPose* const Node = static_cast<const UKelvimoPose*>(Made);
	// The pose node must hold its defaults on this path too: no bone names and no remap class or
	// instance.
	for (int32 Index = 0; Index < kelvimo_bones::joint_count; ++Index)
	{
		EXPECT_TRUE(Node->node_.bone_map[Index].BoneName.IsNone()) << "joint " << Index;
	}
	EXPECT_EQ(Node->node_.current_retarget_asset, nullptr);
	EXPECT_EQ(Node->node_.retarget_asset.Get(), nullptr);

	// Made with the default-object flag, it would stay as default objects do.
	Made->MarkAsGarbage();
	// Must stay last: once the object is collected, Made and Node point to freed memory.
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
}
