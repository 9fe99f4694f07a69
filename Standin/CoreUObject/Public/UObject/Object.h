// UObject: the base class of every reflected object.

#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"
#include "HAL/UnrealMemory.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectBaseUtility.h"
#include "UObject/UObjectGlobals.h"

struct FAppendToClassSchemaContext
{
};

class COREUOBJECT_API UObject : public UObjectBaseUtility
{
	DECLARE_CLASS(UObject, UObject, CLASS_Abstract | CLASS_Intrinsic | CLASS_MatchedSerializers, CASTCLASS_None, TEXT("/Script/CoreUObject"), COREUOBJECT_API)
	typedef UObject WithinClass;
	static const TCHAR* StaticConfigName()
	{
		return TEXT("Engine");
	}
	static void StaticRegisterNativesUObject()
	{
	}
	static void __DefaultConstructor(const FObjectInitializer& X)
	{
		new ((EInternal*)X.GetObj()) UObject(X);
	}
	static UObject* __VTableCtorCaller(FVTableHelper& Helper);

	UObject();
	UObject(const FObjectInitializer& ObjectInitializer);
	UObject(FVTableHelper& Helper);
	virtual ~UObject();

	/** Runs after the constructor, once the object's properties are set. */
	virtual void PostInitProperties();
	virtual void PostLoad();
	/** First step of destruction, run by ConditionalBeginDestroy; overrides must call the base. */
	virtual void BeginDestroy();
	virtual bool IsReadyForFinishDestroy();
	/** Last step before the destructor; overrides must call the base. */
	virtual void FinishDestroy();
	virtual bool IsEditorOnly() const
	{
		return false;
	}
	virtual bool IsAsset() const;
	virtual FString GetDesc()
	{
		return FString();
	}
	virtual bool Modify(bool bAlwaysMarkDirty = true);

	/**
	 * Calls a reflected function on this object with its parameters in Parms (laid out as the
	 * function's properties say; the return value is written there too). A static function is
	 * called on its class's default object.
	 */
	virtual void ProcessEvent(class UFunction* Function, void* Parms);

	bool ConditionalBeginDestroy();
	bool ConditionalFinishDestroy();
	void ConditionalPostLoad();

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
	static void DeclareCustomVersions(FArchive& Ar, const UClass* SpecificSubclass);
	static void AppendToClassSchema(FAppendToClassSchemaContext& Context);
	static void DeclareConstructClasses(TArray<FTopLevelAssetPath>& OutConstructClasses, const UClass* SpecificSubclass);

	template <class T>
	T* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		return FObjectInitializer::Get().CreateDefaultSubobject<T>(this, SubobjectName, bTransient);
	}
};

/** True when the object exists and is not marked as garbage. */
COREUOBJECT_API bool IsValid(const UObject* Test);

COREUOBJECT_API UClass* Z_Construct_UClass_UObject();
COREUOBJECT_API UClass* Z_Construct_UClass_UObject_NoRegister();

#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Templates/Casts.h"
