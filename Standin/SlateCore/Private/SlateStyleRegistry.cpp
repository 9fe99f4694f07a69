/*
 * Keeps one list of raw style pointers and adds, removes and finds entries by the name each style
 * reports when asked. Registering first checks that the name is set and not yet taken, so a
 * removal can stop at its first match. Each search reads through the stored pointers, which is why
 * a style has to outlive its entry.
 */
#include "Styling/SlateStyleRegistry.h"

#include "Styling/ISlateStyle.h"
#include "standin/call_trace.h"
#include "style_registry_state.h"

namespace standin::styles
{
	std::vector<const ISlateStyle*>& Registered()
	{
		// Built on the first call, so a style registered during another file's static
		// initialisation still meets a constructed list.
		static std::vector<const ISlateStyle*> Styles;
		return Styles;
	}
} // namespace standin::styles

using standin::styles::Registered;

void FSlateStyleRegistry::RegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	const FName& StyleSetName = InSlateStyle.GetStyleSetName();
	check(StyleSetName != NAME_None);
	checkf(FindSlateStyle(StyleSetName) == nullptr, TEXT("A style set named '%s' is already registered"), *StyleSetName.ToString());
	standin::record_engine_call(TEXT("FSlateStyleRegistry::RegisterSlateStyle"), StyleSetName.ToString());
	Registered().push_back(&InSlateStyle);
}

void FSlateStyleRegistry::UnRegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	UnRegisterSlateStyle(InSlateStyle.GetStyleSetName());
}

void FSlateStyleRegistry::UnRegisterSlateStyle(const FName StyleSetName)
{
	standin::record_engine_call(TEXT("FSlateStyleRegistry::UnRegisterSlateStyle"), StyleSetName.ToString());
	std::vector<const ISlateStyle*>& Styles = Registered();
	for (auto It = Styles.begin(); It != Styles.end(); ++It)
	{
		if ((*It)->GetStyleSetName() == StyleSetName)
		{
			// The erase invalidates It, so the loop has to end here; a name that matches nothing
			// leaves the list unchanged.
			Styles.erase(It);
			return;
		}
	}
}

const ISlateStyle* FSlateStyleRegistry::FindSlateStyle(const FName& InSlateStyleName)
{
	for (const ISlateStyle* Style : Registered())
	{
		if (Style->GetStyleSetName() == InSlateStyleName)
		{
			return Style;
		}
	}
	return nullptr;
}
