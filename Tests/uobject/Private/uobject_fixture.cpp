// Constructors the fixture headers declare.

#include "uobject_fixture.h"
#include "uobject_private_fixture.h"

// Super is built from the initializer before value becomes 7.
UFixtureOther::UFixtureOther(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
	, value(7)
{
}

// bConstructed is set after Super's constructor returns.
UFixturePrivate::UFixturePrivate(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
	, bConstructed(true)
{
}
