// What a host of the stand-in (the headless editor, and the tests through their support) does with
// widget trees where the engine offers no public way: walk a tree, find widgets by type, read each
// widget's arguments and each slot's layout, type into a numeric field, drag it, click a button,
// and print a tree.

#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Widgets/SWidget.h"
#include "standin/widget_facts.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin
{
	/** A child of a widget with the layout of the slot that holds it. */
	struct child_slot
	{
		TSharedRef<SWidget> widget;
		slot_layout layout;
	};

	/** The type name a widget was made with in SNew, e.g. "SNumericEntryBox<uint16>". */
	SLATE_API std::string type_of(const SWidget& widget);

	/** The widget's children in slot order (the empty widget of an empty slot included). */
	SLATE_API std::vector<child_slot> children_of(const SWidget& widget);

	/** Every widget of the tree (root first, depth first) whose type name is exactly `type`. */
	SLATE_API std::vector<TSharedRef<SWidget>> find_all(const TSharedRef<SWidget>& root, std::string_view type);

	/** The first widget of that type, depth first; null when there is none. */
	SLATE_API TSharedPtr<SWidget> find_first(const TSharedRef<SWidget>& root, std::string_view type);

	/** The widget's arguments as they stand now; bound ones are read from their bindings at this moment. */
	SLATE_API widget_arguments arguments_of(const SWidget& widget);

	/** One argument by name; nothing when the widget has no such argument. */
	SLATE_API std::optional<widget_argument> argument_of(const SWidget& widget, std::string_view name);

	/** The argument's current value as text; stops loudly when the widget has no such argument. */
	SLATE_API std::string argument_value(const SWidget& widget, std::string_view name);

	/** True when the widget and every widget above it are enabled: only then does it take input. */
	SLATE_API bool is_effectively_enabled(const SWidget& widget);

	/**
	 * Types the text into a numeric entry field and presses Enter. Returns whether the field took it:
	 * false for a text that is not a number and for a disabled field. A number is clamped into the
	 * field's MinValue..MaxValue and reported through OnValueChanged and then OnValueCommitted.
	 */
	SLATE_API bool type_into(SWidget& widget, std::string_view text);
	SLATE_API bool type_into(SWidget& widget, const char* text);
	SLATE_API bool type_into(SWidget& widget, const FString& text);

	/** Drags the field's value to `value` and lets go; false when spinning is not allowed or it is disabled. */
	SLATE_API bool drag_to(SWidget& widget, double value);

	/** Clicks a button; a disabled button (or one inside a disabled widget) does not run its handler and answers unhandled. */
	SLATE_API FReply click(SWidget& widget);

	/**
	 * An indented rendering of the tree, one widget a line: the slot's layout where it differs from
	 * the defaults, the type, and the key arguments with the texts and values shown now.
	 */
	SLATE_API std::string describe_tree(const SWidget& root);
}
