// SNumericEntryBox: a field that shows a number and lets the user type it, or drag it when spinning is allowed.

#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Misc/Optional.h"
#include "Types/SlateEnums.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/Text/STextBlock.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

namespace standin
{
	/** Reads a whole text as a decimal number (surrounding blanks allowed); false for anything else. */
	SLATE_API bool parse_number(const std::string& text, double& out_value);

	/** The number as the field shows it. */
	SLATE_API std::string format_number(double value, bool integral);
}

template <typename NumericType>
class SNumericEntryBox : public SCompoundWidget, private standin::widget_driver
{
public:
	/** Text shown when the value is unset (several objects with different values are being edited). */
	static const FText DefaultUndeterminedString;

	/** A new value, typed or dragged. */
	typedef TDelegate<void(NumericType)> FOnValueChanged;
	/** A value the user finished entering, and how the entry ended. */
	typedef TDelegate<void(NumericType, ETextCommit::Type)> FOnValueCommitted;
	typedef TDelegate<void(FText)> FOnUndeterminedValueChanged;
	typedef TDelegate<void(FText, ETextCommit::Type)> FOnUndeterminedValueCommitted;

	SLATE_BEGIN_ARGS(SNumericEntryBox<NumericType>)
		: _Label()
		, _LabelVAlign(VAlign_Fill)
		, _Value()
		, _UndeterminedString(SNumericEntryBox<NumericType>::DefaultUndeterminedString)
		, _AllowSpin(false)
		, _ShiftMouseMovePixelPerDelta(1)
		, _Delta(NumericType(0))
		, _LinearDeltaSensitivity()
		, _SliderExponent(1.0f)
		, _MinValue(TOptional<NumericType>(std::numeric_limits<NumericType>::lowest()))
		, _MaxValue(TOptional<NumericType>(std::numeric_limits<NumericType>::max()))
		, _MinSliderValue(TOptional<NumericType>(NumericType(0)))
		, _MaxSliderValue(TOptional<NumericType>(NumericType(100)))
		, _MinDesiredValueWidth(0.0f)
		{
		}
		/** Shown before the field. */
		SLATE_NAMED_SLOT(FArguments, Label)
		SLATE_ARGUMENT(EVerticalAlignment, LabelVAlign)
		/** The value shown; unset shows UndeterminedString. A binding is read each time the field is shown. */
		SLATE_ATTRIBUTE(TOptional<NumericType>, Value)
		SLATE_ARGUMENT(FText, UndeterminedString)
		/** Whether the value can also be dragged with the mouse, within the slider range. */
		SLATE_ARGUMENT(bool, AllowSpin)
		SLATE_ARGUMENT(int32, ShiftMouseMovePixelPerDelta)
		SLATE_ATTRIBUTE(NumericType, Delta)
		SLATE_ATTRIBUTE(int32, LinearDeltaSensitivity)
		SLATE_ATTRIBUTE(float, SliderExponent)
		/** The smallest and largest values that typing or dragging can give (the type's limits by default). */
		SLATE_ATTRIBUTE(TOptional<NumericType>, MinValue)
		SLATE_ATTRIBUTE(TOptional<NumericType>, MaxValue)
		/** The range a drag covers (0 to 100 by default). */
		SLATE_ATTRIBUTE(TOptional<NumericType>, MinSliderValue)
		SLATE_ATTRIBUTE(TOptional<NumericType>, MaxSliderValue)
		SLATE_ATTRIBUTE(float, MinDesiredValueWidth)
		/** Each new value, typed or dragged. */
		SLATE_EVENT(FOnValueChanged, OnValueChanged)
		/** A value the user finished entering, and how. */
		SLATE_EVENT(FOnValueCommitted, OnValueCommitted)
		SLATE_EVENT(FOnUndeterminedValueChanged, OnUndeterminedValueChanged)
		SLATE_EVENT(FOnUndeterminedValueCommitted, OnUndeterminedValueCommitted)
	SLATE_END_ARGS()

	SNumericEntryBox() = default;

	void Construct(const FArguments& InArgs)
	{
		Args = InArgs;
		// What the field shows is the Value binding, read again on every showing.
		ChildSlot[SNew(STextBlock).Text_Raw(this, &SNumericEntryBox::GetValueAsText)];
	}

	/** The text the field shows now: the value, or the undetermined text when the value is unset. */
	FText GetValueAsText() const
	{
		const TOptional<NumericType> Current = Args._Value.Get(TOptional<NumericType>());
		if (!Current.IsSet())
		{
			return Args._UndeterminedString;
		}
		return FText::FromString(FString(standin::format_number(static_cast<double>(Current.GetValue()), std::is_integral_v<NumericType>).c_str()));
	}

	virtual void StandinDescribe(standin::widget_arguments& OutArguments) const override
	{
		SCompoundWidget::StandinDescribe(OutArguments);
		OutArguments.push_back(standin::describe_attribute("Value", Args._Value, &RenderOptional));
		OutArguments.push_back({"ShownText", standin::to_utf8(GetValueAsText()), Args._Value.IsBound()});
		OutArguments.push_back({"AllowSpin", Args._AllowSpin ? "true" : "false", false});
		OutArguments.push_back(standin::describe_attribute("MinValue", Args._MinValue, &RenderOptional));
		OutArguments.push_back(standin::describe_attribute("MaxValue", Args._MaxValue, &RenderOptional));
		OutArguments.push_back(standin::describe_attribute("MinSliderValue", Args._MinSliderValue, &RenderOptional));
		OutArguments.push_back(standin::describe_attribute("MaxSliderValue", Args._MaxSliderValue, &RenderOptional));
		OutArguments.push_back(standin::describe_attribute("MinDesiredValueWidth", Args._MinDesiredValueWidth, &RenderFloat));
		OutArguments.push_back(standin::describe_attribute("Delta", Args._Delta, &RenderValue));
		OutArguments.push_back({"UndeterminedString", standin::quoted(standin::to_utf8(Args._UndeterminedString)), false});
		OutArguments.push_back({"OnValueChanged", Args._OnValueChanged.IsBound() ? "bound" : "unbound", Args._OnValueChanged.IsBound()});
		OutArguments.push_back({"OnValueCommitted", Args._OnValueCommitted.IsBound() ? "bound" : "unbound", Args._OnValueCommitted.IsBound()});
	}

	virtual standin::widget_driver* StandinDriver() override
	{
		return this;
	}

private:
	static std::string RenderValue(const NumericType& InValue)
	{
		return standin::format_number(static_cast<double>(InValue), std::is_integral_v<NumericType>);
	}

	static std::string RenderOptional(const TOptional<NumericType>& InValue)
	{
		return InValue.IsSet() ? RenderValue(InValue.GetValue()) : std::string("<none>");
	}

	static std::string RenderFloat(const float& InValue)
	{
		return standin::format_number(InValue, false);
	}

	/** The range a value may take: MinValue..MaxValue, each falling back to the type's limit when unset. */
	void GetValueRange(double& OutMin, double& OutMax) const
	{
		OutMin = static_cast<double>(Args._MinValue.Get(TOptional<NumericType>()).Get(std::numeric_limits<NumericType>::lowest()));
		OutMax = static_cast<double>(Args._MaxValue.Get(TOptional<NumericType>()).Get(std::numeric_limits<NumericType>::max()));
	}

	static NumericType ToNumeric(double InValue)
	{
		if constexpr (std::is_integral_v<NumericType>)
		{
			return static_cast<NumericType>(std::trunc(InValue));
		}
		else
		{
			return static_cast<NumericType>(InValue);
		}
	}

	void Report(NumericType NewValue)
	{
		// Copies: a handler may rebuild the widget that owns these delegates.
		const FOnValueChanged Changed = Args._OnValueChanged;
		const FOnValueCommitted Committed = Args._OnValueCommitted;
		Changed.ExecuteIfBound(NewValue);
		Committed.ExecuteIfBound(NewValue, ETextCommit::OnEnter);
	}

	/** Typing: a number is clamped into MinValue..MaxValue and reported; anything else is refused. */
	virtual bool type_text(const std::string& text) override
	{
		double Parsed = 0.0;
		if (!standin::parse_number(text, Parsed))
		{
			return false;
		}
		double MinAllowed = 0.0;
		double MaxAllowed = 0.0;
		GetValueRange(MinAllowed, MaxAllowed);
		Parsed = std::fmin(std::fmax(Parsed, MinAllowed), MaxAllowed);
		Report(ToNumeric(Parsed));
		return true;
	}

	/** Dragging: only with AllowSpin; the value stays within the slider range and MinValue..MaxValue. */
	virtual bool drag_to(double value) override
	{
		if (!Args._AllowSpin || std::isnan(value))
		{
			return false;
		}
		double MinAllowed = 0.0;
		double MaxAllowed = 0.0;
		GetValueRange(MinAllowed, MaxAllowed);
		const double SliderMin = Args._MinSliderValue.Get(TOptional<NumericType>()).IsSet()
			? static_cast<double>(Args._MinSliderValue.Get().GetValue())
			: MinAllowed;
		const double SliderMax = Args._MaxSliderValue.Get(TOptional<NumericType>()).IsSet()
			? static_cast<double>(Args._MaxSliderValue.Get().GetValue())
			: MaxAllowed;
		double Dragged = std::fmin(std::fmax(value, SliderMin), SliderMax);
		Dragged = std::fmin(std::fmax(Dragged, MinAllowed), MaxAllowed);
		Report(ToNumeric(Dragged));
		return true;
	}

	FArguments Args;
};

template <typename NumericType>
const FText SNumericEntryBox<NumericType>::DefaultUndeterminedString = FText::FromString(FString(TEXT("Multiple Values")));
