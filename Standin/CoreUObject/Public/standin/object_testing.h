// Test support for the object system: what the engine offers no public way to see.
//
// - the RegisterCompiledInInfo calls made at load, in order;
// - a class's record as the generated code gave it (flags, metadata pairs in order), and the
//   package record's flags and hashes;
// - objects that still need load, with a linker whose Preload calls can be counted;
// - a full garbage collection.

#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/Tuple.h"
#include "UObject/Class.h"
#include "UObject/LinkerLoad.h"
#include "UObject/ObjectPtr.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace standin
{
	enum class ERegistrationKind
	{
		Package,
		Types
	};

	/** One RegisterCompiledInInfo call: a package, or the classes and structs of one header. */
	struct FRegistrationCall
	{
		ERegistrationKind Kind = ERegistrationKind::Package;
		FString PackageName;
		/** Record names as registered: classes with their prefix ("UKelvimoPose"), structs without. */
		TArray<FString> ClassNames;
		TArray<FString> StructNames;
		/** Package calls: the reload hashes given. */
		uint32 BodyHash = 0;
		uint32 DeclarationsHash = 0;
		/** Class calls: the version info of each class record. */
		TArray<SIZE_T> ClassSizes;
		TArray<uint32> ClassHashes;
	};

	/** Every registration call made so far in this process, oldest first. */
	COREUOBJECT_API TArray<FRegistrationCall> registration_calls();
	/** The registration calls that named this package. */
	COREUOBJECT_API TArray<FRegistrationCall> registration_calls(const TCHAR* PackageName);

	/** The package record as ConstructUPackage received it. */
	struct FPackageRecord
	{
		uint32 PackageFlags = 0;
		uint32 BodyCRC = 0;
		uint32 DeclarationsCRC = 0;
		int32 NumMetaData = 0;
	};
	/** The record of a package built from generated code; false when the package has none. */
	COREUOBJECT_API bool package_record(const UPackage* Package, FPackageRecord& OutRecord);

	/** The class record as ConstructUClass received it, or null for classes not built from one. */
	COREUOBJECT_API const UECodeGen_Private::FClassParams* class_record(const UClass* Class);

	/** Metadata pairs (key, value) in the order the record gave them. */
	COREUOBJECT_API TArray<TPair<FString, FString>> metadata_pairs(const UField* Field);
	COREUOBJECT_API TArray<TPair<FString, FString>> metadata_pairs(const FField* Field);

	/** A linker that records its Preload calls; the object system's Preload runs as usual. */
	class COREUOBJECT_API FRecordingLinker : public FLinkerLoad
	{
	public:
		virtual void Preload(UObject* Object) override;

		/** How many times Preload was called with this object. */
		int32 preload_count(const UObject* Object) const;
		/** Every Preload call, oldest first. */
		const TArray<const UObject*>& preload_calls() const
		{
			return Calls;
		}
		void clear()
		{
			Calls.Empty();
		}

	private:
		TArray<const UObject*> Calls;
	};

	/** Flags the object RF_NeedLoad and makes Linker its linker (GetLinker returns it). */
	COREUOBJECT_API void mark_needs_load(UObject* Object, FLinkerLoad* Linker);
	/** Detaches the object from its linker. */
	COREUOBJECT_API void clear_linker(UObject* Object);

	/** A reference to the object at that path, resolved on its first read. */
	template <typename T>
	TObjectPtr<T> make_unresolved_object_ptr(const TCHAR* ObjectPath)
	{
		return TObjectPtr<T>(FObjectPtr::MakeUnresolved(ObjectPath));
	}

	/** A full, purging garbage collection keeping nothing by flags. */
	COREUOBJECT_API void collect_all_garbage();

	/** Whether this pointer is a live object (safe on any pointer, including freed ones). */
	COREUOBJECT_API bool is_live_object(const void* Pointer);
} // namespace standin
