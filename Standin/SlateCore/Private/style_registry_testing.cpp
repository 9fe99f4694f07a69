// What tests look at in the style registry (standin/style_registry_testing.h).

#include "standin/style_registry_testing.h"

#include "Styling/ISlateStyle.h"
#include "style_registry_state.h"

namespace standin
{
	TArray<FName> registered_style_names()
	{
		TArray<FName> Names;
		for (const ISlateStyle* Style : styles::Registered())
		{
			Names.Add(Style->GetStyleSetName());
		}
		return Names;
	}

	void reset_style_registry()
	{
		styles::Registered().clear();
	}
}
