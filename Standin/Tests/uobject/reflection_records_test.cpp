// The records the header tool writes reach the registry with the values the declarations imply.

#include "uobject_fixture.h"
#include "uobject_private_fixture.h"

#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "standin/object_testing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Declared by hand so that StructPropertyRecordMatchesTheDeclaration can compare this function's
// address with the one stored in a property record. It has to stay at global scope with this exact
// signature, or the test no longer links.
UScriptStruct* Z_Construct_UScriptStruct_FFixtureSettings();

namespace
{
	using FPairs = std::vector<std::pair<std::string, std::string>>;

	// Copies the metadata into standard strings, which gtest can compare and print. The order of
	// metadata_pairs is kept, so comparing two results checks the order of the keys as well as
	// their values.
	template <typename FieldType>
	FPairs Pairs(const FieldType* Field)
	{
		FPairs Result;
		for (const TPair<FString, FString>& Pair : standin::metadata_pairs(Field))
		{
			Result.emplace_back(standin::to_utf8(Pair.Key), standin::to_utf8(Pair.Value));
		}
		return Result;
	}

	// Uses EXPECT_NE because gtest's ASSERT macros return without a value and so cannot be used in
	// a function that returns one. A missing property is therefore reported but still returned as
	// null, and callers must check the result before reading through it.
	FProperty* PropertyOf(UClass* Class, const TCHAR* Name)
	{
		FProperty* Property = Class->FindPropertyByName(FName(Name));
		EXPECT_NE(Property, nullptr) << "no property " << standin::to_utf8(Name);
		return Property;
	}
} // namespace

TEST(ReflectionRecords, ClassFlagsFollowSpecifiersAndExportMacro)
{
	struct FRow
	{
		UClass* Class;
		uint32 Flags;
	};
	// UFixtureNode derives from UFixtureBase, yet its value lacks the lowest bit that the base
	// has: 0x001000A0 against 0x001000A1. UFixturePrivate differs from UFixtureNode only in
	// lacking 0x00100000.
	const FRow Rows[] = {
		{UFixtureNode::StaticClass(), 0x001000A0u},
		{UFixtureBase::StaticClass(), 0x001000A1u},
		{UFixturePrivate::StaticClass(), 0x000000A0u},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(standin::to_utf8(Row.Class->GetName()));
		const UECodeGen_Private::FClassParams* Record = standin::class_record(Row.Class);
		// The lines below read through the record, so a null one ends the whole test, including
		// the rows not yet reached.
		ASSERT_NE(Record, nullptr);
		EXPECT_EQ(Record->ClassFlags, Row.Flags);
		// The record holds no config name of its own, although
		// ClassNamePackageAndRegistrationRecord reads "Engine" from the finished UFixtureNode
		// class.
		EXPECT_EQ(Record->ClassConfigNameUTF8, nullptr);
		EXPECT_EQ(Record->NumDependencySingletons, 2u);
		EXPECT_EQ(Record->NumFunctions, 0u);
		EXPECT_EQ(Record->NumImplementedInterfaces, 0u);
		EXPECT_EQ(Record->CppClassInfo->bIsAbstract, false);
		// The record is compared for equality above, but the live class only has to contain these
		// flags, so it may carry others as well.
		EXPECT_TRUE(Row.Class->HasAllClassFlags((EClassFlags)Row.Flags));
	}
	// These constants are separate from the flags in the record: UFixtureNode has 0x10000000 here
	// and 0x001000A0 there. A change to one set does not imply the same change to the other.
	EXPECT_EQ((uint32)UFixtureNode::StaticClassFlags, 0x10000000u);
	EXPECT_EQ((uint32)UFixtureBase::StaticClassFlags, 0x10000001u);
	EXPECT_EQ((uint64)UFixtureNode::StaticClassCastFlags(), 0u);
	EXPECT_FALSE(UFixtureNode::StaticClass()->HasAnyClassFlags(CLASS_Abstract)) << "Abstract must not be inherited";
}

TEST(ReflectionRecords, DependenciesAreTheSuperClassThenThePackage)
{
	const UECodeGen_Private::FClassParams* Record = standin::class_record(UFixtureNode::StaticClass());
	ASSERT_NE(Record, nullptr);
	// The array holds functions, not objects, so each entry is called and its result compared.
	// Index 0 has to give the super class and index 1 the package.
	EXPECT_EQ(Record->DependencySingletonFuncArray[0](), UFixtureBase::StaticClass());
	EXPECT_EQ(Record->DependencySingletonFuncArray[1](), FindObject<UPackage>(nullptr, TEXT("/Script/uobject_tests")));
}

TEST(ReflectionRecords, ClassMetadataIsSortedAndCarriesCommentAndPaths)
{
	// The vectors are compared element by element, so the keys must be listed in sorted order. The
	// Comment value keeps its slashes and line break, while ToolTip is the same text with both
	// removed.
	const FPairs Expected = {
		{"Comment", "// clang-format on\n"},
		{"IncludePath", "uobject_fixture.h"},
		{"Keywords", "Fixture Node"},
		{"ModuleRelativePath", "Public/uobject_fixture.h"},
		{"ToolTip", "clang-format on"},
	};
	EXPECT_EQ(Pairs(UFixtureNode::StaticClass()), Expected);
	EXPECT_EQ(standin::class_record(UFixtureNode::StaticClass())->NumMetaData, 5);

	// This class has neither Comment nor ToolTip, which leaves two pairs. The HasMetaData check
	// below confirms that the missing key is absent, not merely empty.
	const FPairs PrivateExpected = {
		{"IncludePath", "uobject_private_fixture.h"},
		{"ModuleRelativePath", "Private/uobject_private_fixture.h"},
	};
	EXPECT_EQ(Pairs(UFixturePrivate::StaticClass()), PrivateExpected);
	EXPECT_EQ(UFixtureNode::StaticClass()->GetMetaData(TEXT("ToolTip")), FString(TEXT("clang-format on")));
	EXPECT_FALSE(UFixturePrivate::StaticClass()->HasMetaData(TEXT("ToolTip")));
}

TEST(ReflectionRecords, StructPropertyRecordMatchesTheDeclaration)
{
	UClass* Class = UFixtureNode::StaticClass();
	const UECodeGen_Private::FClassParams* Record = standin::class_record(Class);
	ASSERT_NE(Record, nullptr);
	// Guards the read of PropertyArray[0] below, which would run past the end if the class had no
	// reflected properties.
	ASSERT_GE(Record->NumProperties, 1u);
	// The cast is valid only while settings_, a struct member, is the first reflected property of
	// UFixtureNode. Putting a property of another kind before it would make the following reads
	// interpret the wrong record type.
	const auto* Params = (const UECodeGen_Private::FStructPropertyParams*)Record->PropertyArray[0];
	EXPECT_STREQ(Params->NameUTF8, "settings_");
	EXPECT_EQ(Params->RepNotifyFuncUTF8, nullptr);
	EXPECT_EQ((uint64)Params->PropertyFlags, 0x0010000000000001ull);
	EXPECT_EQ((uint32)Params->Flags, 0x19u);
	EXPECT_EQ((uint32)Params->ObjectFlags, 0x45u);
	EXPECT_EQ(Params->SetterFunc, nullptr);
	EXPECT_EQ(Params->GetterFunc, nullptr);
	EXPECT_EQ(Params->ArrayDim, 1);
	UFixtureNode* Node = NewObject<UFixtureNode>();
	// The offset is measured on a real object as the distance in bytes from its start to the
	// member, so the expected value follows any change in the fixture's layout.
	const int32 Offset = (int32)((uint8*)&Node->settings_ - (uint8*)Node);
	EXPECT_EQ(Params->Offset, Offset);
	// Only the function's address is compared; it is not called here.
	EXPECT_EQ(Params->ScriptStructFunc, &Z_Construct_UScriptStruct_FFixtureSettings);
	EXPECT_EQ(Params->NumMetaData, 2);

	// The second half checks the live property built for the class, which must agree with the
	// record on struct and offset. CastField gives null for a property of another kind, hence the
	// check before use.
	FStructProperty* Property = CastField<FStructProperty>(PropertyOf(Class, TEXT("settings_")));
	ASSERT_NE(Property, nullptr);
	EXPECT_EQ(Property->Struct, FFixtureSettings::StaticStruct());
	EXPECT_EQ(Property->GetOffset_ForInternal(), Offset);
	const FPairs Expected = {{"Category", "Settings"}, {"ModuleRelativePath", "Public/uobject_fixture.h"}};
	// FField is named explicitly so that the property pointer converts to its base type instead of
	// the template being deduced for FStructProperty.
	EXPECT_EQ(Pairs<FField>(Property), Expected);
}

TEST(ReflectionRecords, AccessSectionsGiveTheNativeAccessFlags)
{
	struct FRow
	{
		const TCHAR* Name;
		EPropertyFlags Access;
	};
	const FRow Rows[] = {
		{TEXT("settings_"), CPF_NativeAccessSpecifierPublic},
		{TEXT("protected_value"), CPF_NativeAccessSpecifierProtected},
		{TEXT("private_value"), CPF_NativeAccessSpecifierPrivate},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(standin::to_utf8(Row.Name).c_str());
		FProperty* Property = PropertyOf(UFixtureNode::StaticClass(), Row.Name);
		ASSERT_NE(Property, nullptr);
		// The mask drops every flag except the access bits, so edit or transient specifiers on a
		// member cannot affect the result.
		EXPECT_EQ(Property->PropertyFlags & CPF_NativeAccessSpecifiers, Row.Access);
	}
	// GENERATED_UCLASS_BODY leaves the class body public.
	FProperty* Legacy = PropertyOf(UFixtureOther::StaticClass(), TEXT("value"));
	ASSERT_NE(Legacy, nullptr);
	EXPECT_EQ(Legacy->PropertyFlags & CPF_NativeAccessSpecifiers, CPF_NativeAccessSpecifierPublic);
}

TEST(ReflectionRecords, PropertyKindsFollowTheMemberTypes)
{
	UClass* Class = UFixtureNode::StaticClass();
	FClassProperty* ClassProperty = CastField<FClassProperty>(PropertyOf(Class, TEXT("node_class")));
	ASSERT_NE(ClassProperty, nullptr);
	// MetaClass is the class that limits what the property may hold. PropertyClass is UClass
	// itself, because the stored value is a class object.
	EXPECT_EQ(ClassProperty->MetaClass, UFixtureBase::StaticClass());
	EXPECT_EQ(ClassProperty->PropertyClass, UClass::StaticClass());

	FObjectProperty* Wrapped = CastField<FObjectProperty>(PropertyOf(Class, TEXT("target")));
	ASSERT_NE(Wrapped, nullptr);
	EXPECT_EQ(Wrapped->PropertyClass, UObject::StaticClass());
	EXPECT_TRUE(Wrapped->HasAnyPropertyFlags(CPF_UObjectWrapper));
	// FClassProperty derives from FObjectProperty, so the cast above would succeed for a class
	// property too. This line rules that out.
	EXPECT_EQ(CastField<FClassProperty>(Wrapped), nullptr);

	FObjectProperty* Raw = CastField<FObjectProperty>(PropertyOf(Class, TEXT("raw_target")));
	ASSERT_NE(Raw, nullptr);
	EXPECT_TRUE(Raw->HasAllPropertyFlags(CPF_Edit | CPF_EditConst | CPF_Transient));

	FStructProperty* Array = CastField<FStructProperty>(PropertyOf(Class, TEXT("history")));
	ASSERT_NE(Array, nullptr);
	// A fixed-size array member is a single property with a dimension of 3, not three properties.
	// Its size therefore has to equal the whole member, all three elements together.
	EXPECT_EQ(Array->ArrayDim, 3);
	EXPECT_EQ(Array->GetSize(), (int32)sizeof(UFixtureNode::history));

	UScriptStruct* Struct = FFixtureSettings::StaticStruct();
	EXPECT_NE(CastField<FIntProperty>(Struct->FindPropertyByName(TEXT("Count"))), nullptr);
	EXPECT_NE(CastField<FNameProperty>(Struct->FindPropertyByName(TEXT("Label"))), nullptr);
	FBoolProperty* Flag = CastField<FBoolProperty>(Struct->FindPropertyByName(TEXT("bEnabled")));
	ASSERT_NE(Flag, nullptr);
	FFixtureSettings Settings;
	// Writes through reflection and reads the native member back, which fails if the property
	// addresses the wrong place in the struct.
	Flag->SetPropertyValue_InContainer(&Settings, true);
	EXPECT_TRUE(Settings.bEnabled);
	EXPECT_EQ(Struct->FindPropertyByName(TEXT("Count"))->GetMetaData(TEXT("Category")), FString(TEXT("Numbers")));
}

TEST(ReflectionRecords, PropertiesIterateInDeclarationOrderThenSuper)
{
	std::vector<std::string> Names;
	for (TFieldIterator<FProperty> It(UFixtureNode::StaticClass()); It; ++It)
	{
		Names.push_back(standin::to_utf8(It->GetName()));
	}
	// The list is complete, so adding, removing or reordering a reflected member of the fixture
	// means changing it too. Access sections do not regroup anything: the names follow the
	// declarations.
	const std::vector<std::string> Expected = {"settings_", "node_class", "target", "raw_target", "history", "protected_value", "private_value"};
	EXPECT_EQ(Names, Expected);
}

TEST(ReflectionRecords, ClassNamePackageAndRegistrationRecord)
{
	UClass* Class = UFixtureNode::StaticClass();
	// The reflected name drops the U prefix, so UFixtureNode becomes FixtureNode. The path below
	// joins the package name and this name with a dot.
	EXPECT_EQ(Class->GetName(), FString(TEXT("FixtureNode")));
	EXPECT_EQ(Class->GetOuter()->GetName(), FString(TEXT("/Script/uobject_tests")));
	EXPECT_EQ(Class->GetPathName(), FString(TEXT("/Script/uobject_tests.FixtureNode")));
	EXPECT_EQ(FString(UFixtureNode::StaticPackage()), FString(TEXT("/Script/uobject_tests")));
	EXPECT_EQ(Class->GetConfigName(), FString(TEXT("Engine")));
	EXPECT_EQ(Class->ClassWithin, UObject::StaticClass());
	EXPECT_EQ(Class->GetSuperClass(), UFixtureBase::StaticClass());
	EXPECT_EQ(Class->GetPropertiesSize(), (int32)sizeof(UFixtureNode));
}

TEST(ReflectionRecords, PackageRecordCarriesTheFlagsAsPassed)
{
	UPackage* Package = FindObject<UPackage>(nullptr, TEXT("/Script/uobject_tests"));
	ASSERT_NE(Package, nullptr);
	standin::FPackageRecord Record;
	ASSERT_TRUE(standin::package_record(Package, Record));
	// The record must match this value exactly, while the live package further down only has to
	// contain the two named flags.
	EXPECT_EQ(Record.PackageFlags, 0x110u);
	EXPECT_EQ(Record.NumMetaData, 0);
	EXPECT_TRUE(Package->HasAllPackageFlags(PKG_CompiledIn | PKG_UncookedOnly));
}

TEST(ReflectionRecords, RegistrationCallsArePackageThenHeadersInFileNameOrder)
{
	const TArray<standin::FRegistrationCall> Calls = standin::registration_calls(TEXT("/Script/uobject_tests"));
	// One package call plus one call for each of three headers. A further reflected header in this
	// module would raise the count and could shift the indices used below.
	ASSERT_EQ(Calls.Num(), 4);
	EXPECT_EQ(Calls[0].Kind, standin::ERegistrationKind::Package);
	EXPECT_EQ(Calls[1].Kind, standin::ERegistrationKind::Types);
	EXPECT_EQ(Calls[2].Kind, standin::ERegistrationKind::Types);
	EXPECT_EQ(Calls[3].Kind, standin::ERegistrationKind::Types);

	UPackage* Package = FindObject<UPackage>(nullptr, TEXT("/Script/uobject_tests"));
	standin::FPackageRecord Record;
	ASSERT_TRUE(standin::package_record(Package, Record));
	// The package call must carry the same two hashes as the package's own record, which ties the
	// two sources together without fixing the hash values in the test.
	EXPECT_EQ(Calls[0].BodyHash, Record.BodyCRC);
	EXPECT_EQ(Calls[0].DeclarationsHash, Record.DeclarationsCRC);

	// gc_fixture.h, uobject_fixture.h, then uobject_private_fixture.h, whatever their folders.
	ASSERT_EQ(Calls[1].ClassNames.Num(), 4);
	EXPECT_EQ(Calls[1].ClassNames[0], FString(TEXT("UGcHolder")));
	ASSERT_EQ(Calls[2].ClassNames.Num(), 3);
	EXPECT_EQ(Calls[2].ClassNames[0], FString(TEXT("UFixtureBase")));
	EXPECT_EQ(Calls[2].ClassNames[1], FString(TEXT("UFixtureNode")));
	EXPECT_EQ(Calls[2].ClassNames[2], FString(TEXT("UFixtureOther")));
	ASSERT_EQ(Calls[2].StructNames.Num(), 1);
	// Structs are recorded without their F prefix, whereas the class names above keep their U.
	EXPECT_EQ(Calls[2].StructNames[0], FString(TEXT("FixtureSettings")));
	// ClassSizes runs parallel to ClassNames, so index 1 is the size of UFixtureNode.
	EXPECT_EQ(Calls[2].ClassSizes[1], sizeof(UFixtureNode));
	ASSERT_EQ(Calls[3].ClassNames.Num(), 1);
	EXPECT_EQ(Calls[3].ClassNames[0], FString(TEXT("UFixturePrivate")));
}
