// The data a Live Link subject carries: its name and key, the time and meta data of a frame, the
// base static and frame structs every role extends, and the wrappers that hold any of them.

#pragma once

#include "CoreMinimal.h"
#include "HAL/UnrealMemory.h"
#include "Misc/Guid.h"
#include "UObject/Class.h"
#include "UObject/ObjectMacros.h"

#include "LiveLinkTypes.generated.h"

using FLiveLinkFrameIdentifier = int32;

USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkSubjectName
{
	GENERATED_BODY()

	FLiveLinkSubjectName() = default;
	FLiveLinkSubjectName(FName InName)
		: Name(InName)
	{
	}
	FLiveLinkSubjectName(EName InName)
		: Name(InName)
	{
	}

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "LiveLink")
	FName Name;

	bool IsNone() const
	{
		return Name.IsNone();
	}
	FString ToString() const
	{
		return Name.ToString();
	}
	operator FName&()
	{
		return Name;
	}
	operator const FName&() const
	{
		return Name;
	}
	bool operator==(const FLiveLinkSubjectName& Other) const
	{
		return Name == Other.Name;
	}
	friend uint32 GetTypeHash(const FLiveLinkSubjectName& Value)
	{
		return GetTypeHash(Value.Name);
	}
};

// A subject is unique per source and name: two sources may publish the same name.
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkSubjectKey
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "LiveLink")
	FGuid Source;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "LiveLink")
	FLiveLinkSubjectName SubjectName;

	FLiveLinkSubjectKey() = default;
	FLiveLinkSubjectKey(FGuid InSource, FName InSubjectName)
		: Source(InSource)
		, SubjectName(InSubjectName)
	{
	}

	bool operator==(const FLiveLinkSubjectKey& Other) const
	{
		return Source == Other.Source && SubjectName == Other.SubjectName;
	}
	bool operator!=(const FLiveLinkSubjectKey& Other) const
	{
		return !(*this == Other);
	}
	friend uint32 GetTypeHash(const FLiveLinkSubjectKey& Value)
	{
		return HashCombine(GetTypeHash(Value.Source), GetTypeHash(Value.SubjectName));
	}
};

// When a frame was made: the source's clock and its offset to the engine's clock
// (FPlatformTime::Seconds()).
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkWorldTime
{
	GENERATED_BODY()

private:
	UPROPERTY(VisibleAnywhere, Category = "LiveLink")
	double Time;

	UPROPERTY(VisibleAnywhere, Category = "LiveLink")
	double Offset;

public:
	// Now, on the engine's clock.
	FLiveLinkWorldTime()
		: Time(FPlatformTime::Seconds())
		, Offset(0.0)
	{
	}
	// A time on the source's clock; the offset makes it the engine's now.
	FLiveLinkWorldTime(const double InTime)
		: Time(InTime)
		, Offset(FPlatformTime::Seconds() - InTime)
	{
	}
	explicit FLiveLinkWorldTime(const double InTime, const double InOffset)
		: Time(InTime)
		, Offset(InOffset)
	{
	}

	double GetOffsettedTime() const
	{
		return Time + Offset;
	}
	double GetSourceTime() const
	{
		return Time;
	}
};

USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkMetaData
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "LiveLink")
	TMap<FName, FString> StringMetaData;
};

// What stays the same from frame to frame; each role's static struct derives from it.
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkBaseStaticData
{
	GENERATED_BODY()

	// The names of the float values each frame carries in PropertyValues.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "LiveLink")
	TArray<FName> PropertyNames;
};

// One frame; each role's frame struct derives from it.
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkBaseFrameData
{
	GENERATED_BODY()

	UPROPERTY(VisibleAnywhere, Category = "LiveLink")
	FLiveLinkWorldTime WorldTime;

	UPROPERTY(VisibleAnywhere, Category = "LiveLink")
	FLiveLinkMetaData MetaData;

	// One value for each of the static data's PropertyNames, in the same order.
	UPROPERTY(VisibleAnywhere, Category = "LiveLink")
	TArray<float> PropertyValues;

	// Set by the client when it accepts the frame.
	double ArrivalTime = 0.0;

	// Set by the client when it accepts the frame.
	FLiveLinkFrameIdentifier FrameId = INDEX_NONE;
};

/**
 * Owns (or wraps) one instance of a USTRUCT derived from BaseType, made and copied through its
 * UScriptStruct. Move-only: duplicate with InitializeWith.
 */
template <typename BaseType>
class FLiveLinkBaseDataStruct
{
public:
	FLiveLinkBaseDataStruct() = default;

	explicit FLiveLinkBaseDataStruct(const UScriptStruct* InScriptStruct)
	{
		InitializeWith(InScriptStruct, nullptr);
	}

	// Wraps memory the caller keeps; nothing is freed by this wrapper.
	FLiveLinkBaseDataStruct(const UScriptStruct* InScriptStruct, BaseType* InData)
		: ScriptStruct(InScriptStruct)
		, Memory((uint8*)InData)
		, bOwnsMemory(false)
	{
		check(InScriptStruct == nullptr || InScriptStruct->IsChildOf(BaseType::StaticStruct()));
	}

	FLiveLinkBaseDataStruct(FLiveLinkBaseDataStruct&& Other)
		: ScriptStruct(Other.ScriptStruct)
		, Memory(Other.Memory)
		, bOwnsMemory(Other.bOwnsMemory)
	{
		Other.ScriptStruct = nullptr;
		Other.Memory = nullptr;
		Other.bOwnsMemory = false;
	}

	FLiveLinkBaseDataStruct& operator=(FLiveLinkBaseDataStruct&& Other)
	{
		if (this != &Other)
		{
			Reset();
			ScriptStruct = Other.ScriptStruct;
			Memory = Other.Memory;
			bOwnsMemory = Other.bOwnsMemory;
			Other.ScriptStruct = nullptr;
			Other.Memory = nullptr;
			Other.bOwnsMemory = false;
		}
		return *this;
	}

	FLiveLinkBaseDataStruct(const FLiveLinkBaseDataStruct&) = delete;
	FLiveLinkBaseDataStruct& operator=(const FLiveLinkBaseDataStruct&) = delete;

	~FLiveLinkBaseDataStruct()
	{
		Reset();
	}

	void InitializeWith(const FLiveLinkBaseDataStruct& CopyFrom)
	{
		if (&CopyFrom == this)
		{
			return;
		}
		if (CopyFrom.IsValid())
		{
			InitializeWith(CopyFrom.ScriptStruct, CopyFrom.GetBaseData());
		}
		else
		{
			Reset();
		}
	}

	// A new instance of InScriptStruct, a copy of InBaseData when given (which must be of that type).
	void InitializeWith(const UScriptStruct* InScriptStruct, const BaseType* InBaseData)
	{
		Reset();
		if (InScriptStruct == nullptr)
		{
			return;
		}
		checkf(InScriptStruct->IsChildOf(BaseType::StaticStruct()), TEXT("%s does not derive from %s"), *InScriptStruct->GetName(),
			*BaseType::StaticStruct()->GetName());
		Memory = (uint8*)FMemory::Malloc((SIZE_T)InScriptStruct->GetStructureSize(), (uint32)InScriptStruct->GetMinAlignment());
		InScriptStruct->InitializeStruct(Memory);
		if (InBaseData != nullptr)
		{
			InScriptStruct->CopyScriptStruct(Memory, InBaseData);
		}
		ScriptStruct = InScriptStruct;
		bOwnsMemory = true;
	}

	template <typename DataType>
	void InitializeWith(const DataType* InData)
	{
		InitializeWith(DataType::StaticStruct(), InData);
	}

	bool IsValid() const
	{
		return ScriptStruct != nullptr && Memory != nullptr;
	}

	void Reset()
	{
		if (bOwnsMemory && Memory != nullptr)
		{
			ScriptStruct->DestroyStruct(Memory);
			FMemory::Free(Memory);
		}
		ScriptStruct = nullptr;
		Memory = nullptr;
		bOwnsMemory = false;
	}

	const UScriptStruct* GetStruct() const
	{
		return ScriptStruct;
	}

	BaseType* GetBaseData()
	{
		return (BaseType*)Memory;
	}
	const BaseType* GetBaseData() const
	{
		return (const BaseType*)Memory;
	}

	// The instance as a Type, or null when it holds nothing or a struct that is not a Type.
	template <typename Type>
	Type* Cast()
	{
		return IsValid() && ScriptStruct->IsChildOf(Type::StaticStruct()) ? (Type*)Memory : nullptr;
	}
	template <typename Type>
	const Type* Cast() const
	{
		return IsValid() && ScriptStruct->IsChildOf(Type::StaticStruct()) ? (const Type*)Memory : nullptr;
	}

private:
	const UScriptStruct* ScriptStruct = nullptr;
	uint8* Memory = nullptr;
	bool bOwnsMemory = false;
};

using FLiveLinkStaticDataStruct = FLiveLinkBaseDataStruct<FLiveLinkBaseStaticData>;
using FLiveLinkFrameDataStruct = FLiveLinkBaseDataStruct<FLiveLinkBaseFrameData>;

// What an evaluation hands out: copies of a subject's static data and of the chosen frame.
struct FLiveLinkSubjectFrameData
{
	FLiveLinkStaticDataStruct StaticData;
	FLiveLinkFrameDataStruct FrameData;
};
