// A reflected class in a library that the module-unload test opens and closes.

#pragma once

#include "UObject/Object.h"
#include "unload_fixture.generated.h"

UCLASS()
class UNLOAD_FIXTURE_API UUnloadFixture : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 value = 3;
};
