// A reflected class declared in a private header, without an export macro.

#pragma once

#include "uobject_fixture.h"
#include "uobject_private_fixture.generated.h"

UCLASS()
class UFixturePrivate : public UFixtureBase
{
	GENERATED_BODY()

public:
	UFixturePrivate(const FObjectInitializer& ObjectInitializer);

	bool bConstructed = false;
};
