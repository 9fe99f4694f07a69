// The object system's test support (standin/object_testing.h).

#include "standin/object_testing.h"

#include "UObject/GarbageCollection.h"
#include "object_registry.h"

using namespace standin::uobject;

namespace standin
{
	// Gives tests a view into the shared registry and a few ways to change it. The readers copy
	// out registration calls, package records and metadata pairs, or hand back the stored class
	// record pointer. The rest set up or undo a load state, record preloads, run a collection and
	// ask whether an address holds a live object.
	TArray<FRegistrationCall> registration_calls()
	{
		TArray<FRegistrationCall> Result;
		for (const FRegistrationCall& Call : Registry().Calls)
		{
			Result.Add(Call);
		}
		return Result;
	}

	TArray<FRegistrationCall> registration_calls(const TCHAR* PackageName)
	{
		TArray<FRegistrationCall> Result;
		for (const FRegistrationCall& Call : Registry().Calls)
		{
			if (Call.PackageName == FString(PackageName))
			{
				Result.Add(Call);
			}
		}
		return Result;
	}

	bool package_record(const UPackage* Package, FPackageRecord& OutRecord)
	{
		// OutRecord is left untouched when the package has no record, so callers must test the
		// result first.
		auto Found = Registry().PackageRecords.find(Package);
		if (Found == Registry().PackageRecords.end())
		{
			return false;
		}
		OutRecord = Found->second;
		return true;
	}

	const UECodeGen_Private::FClassParams* class_record(const UClass* Class)
	{
		auto Found = Registry().ClassRecords.find(Class);
		return Found == Registry().ClassRecords.end() ? nullptr : Found->second;
	}

	TArray<TPair<FString, FString>> metadata_pairs(const UField* Field)
	{
		TArray<TPair<FString, FString>> Result;
		// Reads the ordered pairs instead of the lookup map, so tests can compare the order as
		// well as the contents.
		for (const TPair<FName, FString>& Pair : FObjectRegistryAccess::MetaDataPairs(Field))
		{
			Result.Add(TPair<FString, FString>(Pair.Key.ToString(), FString(Pair.Value)));
		}
		return Result;
	}

	TArray<TPair<FString, FString>> metadata_pairs(const FField* Field)
	{
		TArray<TPair<FString, FString>> Result;
		for (const TPair<FName, FString>& Pair : FObjectRegistryAccess::MetaDataPairs(Field))
		{
			Result.Add(TPair<FString, FString>(Pair.Key.ToString(), FString(Pair.Value)));
		}
		return Result;
	}

	void FRecordingLinker::Preload(UObject* Object)
	{
		// Recorded before the base call, so an outer object precedes any that its own preload
		// brings in.
		Calls.Add(Object);
		FLinkerLoad::Preload(Object);
	}

	int32 FRecordingLinker::preload_count(const UObject* Object) const
	{
		int32 Count = 0;
		for (const UObject* Called : Calls)
		{
			// Repeated preloads of one object each count, so a list of A, B, A gives 2 for A.
			Count += Called == Object ? 1 : 0;
		}
		return Count;
	}

	void mark_needs_load(UObject* Object, FLinkerLoad* Linker)
	{
		check(Object != nullptr);
		Object->SetFlags(RF_NeedLoad);
		// A second call for the same object replaces its linker. The map holds a plain pointer, so
		// the linker must outlive the entry.
		Registry().Linkers[Object] = Linker;
	}

	void clear_linker(UObject* Object)
	{
		// Only the map entry goes; RF_NeedLoad stays set on the object. Erasing an object with no
		// entry does nothing.
		Registry().Linkers.erase(Object);
	}

	void collect_all_garbage()
	{
		// With no keep flags, no object survives merely because of the flags it carries.
		CollectGarbage(RF_NoFlags, true);
	}

	bool is_live_object(const void* Pointer)
	{
		// The address is only looked up, not dereferenced, so a pointer to a destroyed object may
		// be passed. If a new object has since taken that address, the answer is true.
		return Pointer && Registry().Live.count((const UObjectBase*)Pointer) && !Registry().PendingHeaders.count(Pointer);
	}
} // namespace standin
