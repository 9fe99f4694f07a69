// Reflected types the object-system tests run the header tool on.

#pragma once

#include "UObject/Object.h"
#include "Templates/SubclassOf.h"
#include "uobject_fixture.generated.h"

USTRUCT()
struct FFixtureSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Numbers")
	int32 Count = 0;

	UPROPERTY()
	FName Label;

	UPROPERTY()
	bool bEnabled = false;
};

// Abstract sets CLASS_Abstract on this class but not on its subclasses, which the registry test
// counts as concrete.
UCLASS(Abstract)
class UOBJECT_TESTS_API UFixtureBase : public UObject
{
	GENERATED_BODY()
};

// clang-format on
UCLASS(meta = (Keywords = "Fixture Node"))
class UOBJECT_TESTS_API UFixtureNode : public UFixtureBase
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = Settings)
	FFixtureSettings settings_;

	UPROPERTY()
	TSubclassOf<UFixtureBase> node_class;

	UPROPERTY()
	TObjectPtr<UObject> target;

	UPROPERTY(VisibleAnywhere, Transient)
	UObject* raw_target = nullptr;

	// A fixed-size array of structs is a single property with three elements, unlike a TArray.
	UPROPERTY(EditAnywhere)
	FFixtureSettings history[3];

	// Has no UPROPERTY, so reflection does not see it, nor handle() below.
	int32 handled = 0;
	void handle(int32 Value)
	{
		handled += Value;
	}

protected:
	UPROPERTY()
	float protected_value = 0.0f;

private:
	UPROPERTY()
	int32 private_value = 0;
};

UCLASS()
class UOBJECT_TESTS_API UFixtureOther : public UObject
{
	// This older macro declares the FObjectInitializer constructor itself, so the class must
	// define it in a source file and not declare it again.
	GENERATED_UCLASS_BODY()

	UPROPERTY()
	int32 value;
};
