// The declarative syntax of widgets: SNew / SAssignNew and the argument macros of FArguments.
//
//   SNew(SButton).Text(LOCTEXT("Go", "Go")).OnClicked(this, &SMyPanel::OnGo)
//   SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[ SNew(STextBlock) ]
//
// `.Arg()`, `+` and `[ ]` bind tighter than `<<=`, so they all apply to the FArguments before SNew
// builds the widget: SNew makes the widget inside a shared reference first and then calls
// Construct, so AsShared() works inside Construct.

#pragma once

#include "CoreMinimal.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

#include <tuple>
#include <type_traits>
#include <vector>

/** The content of a slot argument; SNullWidget::NullWidget until something is put in. */
struct TAlwaysValidWidget
{
	// Starting from the shared null widget matters because a TSharedRef has no null state, so the
	// member needs some widget to refer to. Every slot left empty refers to that same instance,
	// and it must not be treated as belonging to one slot.
	TAlwaysValidWidget()
		: Widget(SNullWidget::NullWidget)
	{
	}

	// Can be read without a null check, whether or not the caller filled the slot. Comparing it
	// with SNullWidget::NullWidget tells an unfilled slot from a filled one.
	TSharedRef<SWidget> Widget;
};

/** `.Name()[ Content ]`: puts the content into the named slot argument and returns the arguments. */
template <class DeclarationType>
struct NamedSlotProperty
{
	// Stores two references and copies nothing, so the property must not outlive the arguments. In
	// SLATE_NAMED_SLOT both point into one FArguments object: the object itself and its slot
	// field.
	NamedSlotProperty(DeclarationType& InOwnerDeclaration, TAlwaysValidWidget& ContentToSet)
		: OwnerDeclaration(InOwnerDeclaration)
		, SlotContent(ContentToSet)
	{
	}

	// The brackets are the only way on from `.Name()`. The property has no argument setters, so
	// `.Name().Text(...)` does not compile, while `.Name()[ Child ].Text(...)` does, because the
	// result is the declaration again.
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild)
	{
		// Writes through the reference into the field inside the arguments, at once. Filling the
		// same slot twice keeps the second widget and drops the reference to the first.
		SlotContent.Widget = InChild;
		return OwnerDeclaration;
	}

	// The arguments object that the chain started from, returned by reference so that later
	// setters change that object and not a copy.
	DeclarationType& OwnerDeclaration;
	TAlwaysValidWidget& SlotContent;
};

// Setters of an attribute argument: a value or TAttribute, a const getter of a shared object
// (bound through AsShared, so it is held weakly), _Raw (not tracked), _Lambda, _Static, _UObject.
#define SLATE_PRIVATE_ATTRIBUTE_FUNCTION(AttrType, AttrName)                                                                                                                \
	WidgetArgsType& AttrName(const TAttribute<AttrType>& InAttribute)                                                                                                       \
	{                                                                                                                                                                       \
		_##AttrName = InAttribute;                                                                                                                                          \
		return static_cast<WidgetArgsType*>(this)->Me();                                                                                                                    \
	}                                                                                                                                                                       \
	template <typename... VarTypes>                                                                                                                                         \
	WidgetArgsType& AttrName##_Static(std::type_identity_t<AttrType (*)(VarTypes...)> InFunc, VarTypes... Vars)                                                             \
	{                                                                                                                                                                       \
		_##AttrName = TAttribute<AttrType>::Create(TAttribute<AttrType>::FGetter::CreateStatic(InFunc, Vars...));                                                           \
		return static_cast<WidgetArgsType*>(this)->Me();                                                                                                                    \
	}                                                                                                                                                                       \
	template <typename FunctorType>                                                                                                                                         \
	WidgetArgsType& AttrName##_Lambda(FunctorType&& InFunctor)                                                                                                              \
	{                                                                                                                                                                       \
		_##AttrName = TAttribute<AttrType>::Create(TAttribute<AttrType>::FGetter::CreateLambda(Forward<FunctorType>(InFunctor)));                                           \
		return static_cast<WidgetArgsType*>(this)->Me();                                                                                                                    \
	}                                                                                                                                                                       \
	template <class UserClass, typename... VarTypes>                                                                                                                        \
	WidgetArgsType& AttrName##_Raw(const UserClass* InUserObject, std::type_identity_t<AttrType (UserClass::*)(VarTypes...) const> InFunc, VarTypes... Vars)                \
	{                                                                                                                                                                       \
		_##AttrName = TAttribute<AttrType>::Create(TAttribute<AttrType>::FGetter::CreateRaw(const_cast<UserClass*>(InUserObject), InFunc, Vars...));                        \
		return static_cast<WidgetArgsType*>(this)->Me();                                                                                                                    \
	}                                                                                                                                                                       \
	template <class UserClass, ESPMode Mode, typename... VarTypes>                                                                                                          \
	WidgetArgsType& AttrName(const TSharedRef<UserClass, Mode>& InUserObjectRef, std::type_identity_t<AttrType (UserClass::*)(VarTypes...) const> InFunc, VarTypes... Vars) \
	{                                                                                                                                                                       \
		_##AttrName = TAttribute<AttrType>::Create(TAttribute<AttrType>::FGetter::CreateSP(InUserObjectRef, InFunc, Vars...));                                              \
		return static_cast<WidgetArgsType*>(this)->Me();                                                                                                                    \
	}                                                                                                                                                                       \
	template <class UserClass, typename... VarTypes>                                                                                                                        \
	WidgetArgsType& AttrName(UserClass* InUserObject, std::type_identity_t<AttrType (UserClass::*)(VarTypes...) const> InFunc, VarTypes... Vars)                            \
	{                                                                                                                                                                       \
		_##AttrName = TAttribute<AttrType>::Create(TAttribute<AttrType>::FGetter::CreateSP(InUserObject, InFunc, Vars...));                                                 \
		return static_cast<WidgetArgsType*>(this)->Me();                                                                                                                    \
	}                                                                                                                                                                       \
	template <class UserClass, typename... VarTypes>                                                                                                                        \
	WidgetArgsType& AttrName##_UObject(UserClass* InUserObject, std::type_identity_t<AttrType (UserClass::*)(VarTypes...) const> InFunc, VarTypes... Vars)                  \
	{                                                                                                                                                                       \
		_##AttrName = TAttribute<AttrType>::Create(TAttribute<AttrType>::FGetter::CreateUObject(InUserObject, InFunc, Vars...));                                            \
		return static_cast<WidgetArgsType*>(this)->Me();                                                                                                                    \
	}

/** The arguments every widget takes. */
struct SLATECORE_API FSlateBaseNamedArgs
{
	// These defaults are the first of three layers. The constructor body of a widget's FArguments
	// runs next and may replace them, as the boxes do with `_Visibility =
	// EVisibility::SelfHitTestInvisible`, and the caller's chained setters run last and win. A
	// widget has to do this in the body, since a constructor's initialiser list cannot name
	// members of a base class.
	FSlateBaseNamedArgs()
		: _ToolTipText()
		, _IsEnabled(true)
		, _Visibility(EVisibility::Visible)
		, _Tag()
		, _RenderOpacity(1.0f)
		, _ForceVolatile(false)
	{
	}

	// Default-constructed, so it starts as an unset attribute, which is not the same as one
	// holding an empty text.
	TAttribute<FText> _ToolTipText;
	// Being an attribute, it holds either a constant or a getter. `.IsEnabled(false)` stores the
	// constant, while `.IsEnabled(this, &SMe::CanRun)` stores a binding that is asked for its
	// value when the attribute is read.
	TAttribute<bool> _IsEnabled;
	TAttribute<EVisibility> _Visibility;
	// The tag and the two fields after it are plain values and not attributes, so they cannot be
	// bound to a getter; what is stored here when the widget is built is what it is given.
	FName _Tag;
	float _RenderOpacity;
	bool _ForceVolatile;
};

/** The setters of the common arguments, returning the widget's own FArguments so chains continue. */
template <typename WidgetType>
struct TSlateBaseNamedArgs : public FSlateBaseNamedArgs
{
	// Can be named here although FArguments is still incomplete: its name is declared before its
	// base clause brings in this template. Only references and pointers to it may appear in the
	// declarations, while member function bodies may use it fully, as they are instantiated later.
	typedef typename WidgetType::FArguments WidgetArgsType;

	// Only setters are made here, because the fields live in FSlateBaseNamedArgs; SLATE_ATTRIBUTE
	// adds the field as well. std::type_identity_t keeps the getter out of template deduction, so
	// the class comes from the object and the extra types from the extra values. For example
	// `.IsEnabled(this, &SMe::CanUse, 3)` deduces `int` and then needs a const method taking
	// exactly `int`; one taking `float` does not match. A getter inherited from a base class still
	// converts.
	SLATE_PRIVATE_ATTRIBUTE_FUNCTION(FText, ToolTipText)
	SLATE_PRIVATE_ATTRIBUTE_FUNCTION(bool, IsEnabled)
	SLATE_PRIVATE_ATTRIBUTE_FUNCTION(EVisibility, Visibility)

	WidgetArgsType& Tag(FName InTag)
	{
		_Tag = InTag;
		return Me();
	}

	// The number is stored as given, with no clamping to the range 0 to 1.
	WidgetArgsType& RenderOpacity(float InRenderOpacity)
	{
		_RenderOpacity = InRenderOpacity;
		return Me();
	}

	/** The arguments as the widget's own FArguments type. */
	WidgetArgsType& Me()
	{
		// The downcast is unchecked. It holds because this template is used as the base of the
		// same widget's FArguments, which SLATE_BEGIN_ARGS ensures by passing one widget type to
		// both. Deriving from it with another widget's type would compile and give undefined
		// behaviour.
		return *(static_cast<WidgetArgsType*>(this));
	}
};

/** Opens a widget's FArguments; the constructor's initialiser list (or `{}`) follows at once. */
#define SLATE_BEGIN_ARGS(InWidgetType)                           \
public:                                                          \
	struct FArguments : public TSlateBaseNamedArgs<InWidgetType> \
	{                                                            \
		typedef FArguments WidgetArgsType;                       \
		typedef InWidgetType WidgetType;                         \
		FArguments()

// Closes the struct that SLATE_BEGIN_ARGS left open, semicolon included. The argument macros
// belong between the two, since they rely on the WidgetArgsType typedef made there. Fields of
// built-in or pointer type declared by SLATE_ARGUMENT and SLATE_STYLE_ARGUMENT have no value until
// the FArguments constructor or a setter gives one. Access stays public after this line until the
// class changes it.
#define SLATE_END_ARGS() \
	}                    \
	;

/** A plain argument: `.Name(Value)`. */
#define SLATE_ARGUMENT(ArgType, ArgName)                 \
	ArgType _##ArgName;                                  \
	WidgetArgsType& ArgName(ArgType InArg)               \
	{                                                    \
		_##ArgName = InArg;                              \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	}

/** A plain argument kept as a style pointer: `.Name(&Style)`. */
#define SLATE_STYLE_ARGUMENT(ArgType, ArgName)           \
	const ArgType* _##ArgName;                           \
	WidgetArgsType& ArgName(const ArgType* InArg)        \
	{                                                    \
		_##ArgName = InArg;                              \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	}

/** An argument that is a value or a binding: `.Name(Value)`, `.Name(this, &SMe::Getter)`, `.Name_Raw(...)`, `.Name_Lambda(...)`. */
#define SLATE_ATTRIBUTE(AttrType, AttrName) \
	TAttribute<AttrType> _##AttrName;       \
	SLATE_PRIVATE_ATTRIBUTE_FUNCTION(AttrType, AttrName)

/** A delegate argument: `.Name(Delegate)`, `.Name(this, &SMe::Handler)` (shared, held weakly), `_Raw`, `_Lambda`, `_Static`, `_UObject`. */
#define SLATE_EVENT(DelegateName, EventName)                                                                           \
	DelegateName _##EventName;                                                                                         \
	WidgetArgsType& EventName(const DelegateName& InDelegate)                                                          \
	{                                                                                                                  \
		_##EventName = InDelegate;                                                                                     \
		return static_cast<WidgetArgsType*>(this)->Me();                                                               \
	}                                                                                                                  \
	template <typename StaticFuncPtr, typename... VarTypes>                                                            \
	WidgetArgsType& EventName##_Static(StaticFuncPtr InFunc, VarTypes... Vars)                                         \
	{                                                                                                                  \
		_##EventName = DelegateName::CreateStatic(InFunc, Vars...);                                                    \
		return static_cast<WidgetArgsType*>(this)->Me();                                                               \
	}                                                                                                                  \
	template <typename FunctorType, typename... VarTypes>                                                              \
	WidgetArgsType& EventName##_Lambda(FunctorType&& InFunctor, VarTypes... Vars)                                      \
	{                                                                                                                  \
		_##EventName = DelegateName::CreateLambda(Forward<FunctorType>(InFunctor), Vars...);                           \
		return static_cast<WidgetArgsType*>(this)->Me();                                                               \
	}                                                                                                                  \
	template <class UserClass, typename MethodType, typename... VarTypes>                                              \
	WidgetArgsType& EventName##_Raw(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars)                      \
	{                                                                                                                  \
		_##EventName = DelegateName::CreateRaw(InUserObject, InFunc, Vars...);                                         \
		return static_cast<WidgetArgsType*>(this)->Me();                                                               \
	}                                                                                                                  \
	template <class UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>                                \
	WidgetArgsType& EventName(const TSharedRef<UserClass, Mode>& InUserObjectRef, MethodType InFunc, VarTypes... Vars) \
	{                                                                                                                  \
		_##EventName = DelegateName::CreateSP(InUserObjectRef, InFunc, Vars...);                                       \
		return static_cast<WidgetArgsType*>(this)->Me();                                                               \
	}                                                                                                                  \
	template <class UserClass, typename MethodType, typename... VarTypes>                                              \
	WidgetArgsType& EventName(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars)                            \
	{                                                                                                                  \
		_##EventName = DelegateName::CreateSP(InUserObject, InFunc, Vars...);                                          \
		return static_cast<WidgetArgsType*>(this)->Me();                                                               \
	}                                                                                                                  \
	template <class UserClass, typename MethodType, typename... VarTypes>                                              \
	WidgetArgsType& EventName##_UObject(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars)                  \
	{                                                                                                                  \
		_##EventName = DelegateName::CreateUObject(InUserObject, InFunc, Vars...);                                     \
		return static_cast<WidgetArgsType*>(this)->Me();                                                               \
	}

/** A named content slot: `.Name()[ SNew(...) ]`. */
#define SLATE_NAMED_SLOT(DeclarationType, SlotName)                    \
	NamedSlotProperty<DeclarationType> SlotName()                      \
	{                                                                  \
		return NamedSlotProperty<DeclarationType>(*this, _##SlotName); \
	}                                                                  \
	TAlwaysValidWidget _##SlotName;

/** The default content slot: `SNew(SBox)[ SNew(...) ]`, also reachable by its name. */
#define SLATE_DEFAULT_SLOT(DeclarationType, SlotName)               \
	SLATE_NAMED_SLOT(DeclarationType, SlotName)                     \
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild) \
	{                                                               \
		_##SlotName.Widget = InChild;                               \
		return static_cast<WidgetArgsType*>(this)->Me();            \
	}

/** Slots added with `+ SMyPanel::Slot()...`; kept in the order given. */
#define SLATE_SLOT_ARGUMENT(SlotType, SlotName)                              \
	std::vector<typename SlotType::FSlotArguments> _##SlotName;              \
	WidgetArgsType& operator+(typename SlotType::FSlotArguments& SlotToAdd)  \
	{                                                                        \
		_##SlotName.push_back(MoveTemp(SlotToAdd));                          \
		return static_cast<WidgetArgsType*>(this)->Me();                     \
	}                                                                        \
	WidgetArgsType& operator+(typename SlotType::FSlotArguments&& SlotToAdd) \
	{                                                                        \
		_##SlotName.push_back(MoveTemp(SlotToAdd));                          \
		return static_cast<WidgetArgsType*>(this)->Me();                     \
	}

namespace RequiredArgs
{
	/** The positional arguments of SNew(WidgetType, Args...), passed after FArguments to Construct. */
	template <typename... ArgTypes>
	struct TRequiredArgs
	{
		// Holds references, not copies. With an `int Count`, `SNew(SFoo, Count, 5)` deduces `int&`
		// and `int`, and the tuple becomes `std::tuple<int&, int&&>`. The temporary 5 lives until
		// the end of the full expression, so the tuple must be used up before then.
		std::tuple<ArgTypes&&...> Args;

		// Construct is looked up on the concrete widget type, not through a virtual call, so each
		// widget can declare its own parameters. Positional arguments of the wrong number or type
		// fail to compile inside this call.
		template <class WidgetType>
		void CallConstruct(WidgetType& OnWidget, const typename WidgetType::FArguments& WithNamedArgs)
		{
			// The tuple is unpacked as an rvalue, so an element of type `T&&` comes out as an
			// rvalue and a move-only argument can reach Construct. Elements of type `T&` still
			// come out as lvalues and are not moved from. An empty tuple leads to a plain
			// `Construct(WithNamedArgs)`.
			std::apply([&OnWidget, &WithNamedArgs](auto&&... InArgs) {
				// Inside the lambda each named parameter is an lvalue, so the cast is needed to
				// give back the value category it arrived with.
				OnWidget.Construct(WithNamedArgs, static_cast<decltype(InArgs)&&>(InArgs)...);
			},
				MoveTemp(Args));
		}
	};

	// The forwarding references record in ArgTypes whether each argument was an lvalue, and the
	// payload type keeps that. `SNew(SFoo)` with nothing after the type calls this with no
	// arguments and gets an empty payload.
	template <typename... ArgTypes>
	TRequiredArgs<ArgTypes...> MakeRequiredArgs(ArgTypes&&... InArgs)
	{
		// std::forward_as_tuple yields exactly the type of `Args`, so the references pass straight
		// into the aggregate without being bound to new temporaries.
		return TRequiredArgs<ArgTypes...>{std::forward_as_tuple(Forward<ArgTypes>(InArgs)...)};
	}
}

/** A widget under declaration: made and owned already, constructed by `<<=` with its arguments. */
template <class WidgetType, typename RequiredArgsPayloadType>
struct TSlateDecl
{
	// The widget is default-constructed here, so its constructor sees none of the arguments; setup
	// that depends on them belongs in Construct. Moving the payload moves only the references, and
	// the objects they name are untouched.
	TSlateDecl(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, RequiredArgsPayloadType&& InRequiredArgs)
		: _Widget(MakeShared<WidgetType>())
		, _RequiredArgs(MoveTemp(InRequiredArgs))
	{
		// Done before Construct, so the information is already there while Construct runs. The
		// size is taken here because the concrete type is known at this point. The type name and
		// file come from literals in the macros, so the pointers stay valid.
		_Widget->SetDebugInfo(InType, InFile, OnLine, sizeof(WidgetType));
	}

	/** SAssignNew: hands the widget out before it is constructed. */
	template <class ExposeAsWidgetType>
	TSlateDecl&& Expose(TSharedPtr<ExposeAsWidgetType>& OutVarToInit)
	{
		// Set before Construct, so code that Construct runs can already use the variable. The
		// argument chain cannot: the right side of `<<=` is evaluated before the left, so in
		// `SAssignNew(Box, SFoo)[ ... ]` an expression in the brackets still sees the old value of
		// `Box`. The variable may be of a base widget type.
		OutVarToInit = _Widget;
		// MoveTemp is only a cast here. The returned reference names this same temporary, so `<<=`
		// goes on with the widget that was just handed out.
		return MoveTemp(*this);
	}

	// A TSharedRef is never empty, so the caller's variable must already refer to some widget,
	// which this replaces.
	template <class ExposeAsWidgetType>
	TSlateDecl&& Expose(TSharedRef<ExposeAsWidgetType>& OutVarToInit)
	{
		OutVarToInit = _Widget;
		return MoveTemp(*this);
	}

	// A weak pointer does not keep the widget alive. If the result of SAssignNew is dropped and
	// nothing else holds a reference, the variable has expired once the full expression ends.
	template <class ExposeAsWidgetType>
	TSlateDecl&& Expose(TWeakPtr<ExposeAsWidgetType>& OutVarToInit)
	{
		OutVarToInit = _Widget;
		return MoveTemp(*this);
	}

	/** Takes the common arguments, calls Construct once, and returns the finished widget. */
	TSharedRef<WidgetType> operator<<=(const typename WidgetType::FArguments& InArgs)
	{
		// Runs before the widget's own Construct, so Construct can build on the common arguments
		// or override them.
		_Widget->SWidgetConstruct(InArgs);
		// May happen only once for each declaration, because rvalue arguments can be moved out of
		// the payload by this call. The `template` keyword is required since the payload's type
		// depends on a template parameter.
		_RequiredArgs.template CallConstruct<WidgetType>(_Widget.Get(), InArgs);
		// Comes after Construct has returned, so the widget is not yet marked while its own
		// Construct is running.
		_Widget->StandinMarkConstructed();
		// Returns another shared reference to the same widget. The declaration and its own
		// reference go away at the end of the full expression, and the caller's reference is what
		// keeps the widget alive from then on.
		return _Widget;
	}

	// Owns the widget from the start, so shared and weak references to it can be made during
	// Construct even when nobody else holds it yet. Being const, it names the same widget in
	// Expose and in `<<=`.
	const TSharedRef<WidgetType> _Widget;
	// Refers to the arguments written in the SNew expression. A declaration kept in a local
	// variable and completed in a later statement would use dead temporaries.
	RequiredArgsPayloadType _RequiredArgs;
};

// Lets the macros name only the widget type and have the payload type deduced. Because `<<=`
// evaluates its right side first, this runs after the whole argument chain: widgets nested in the
// chain are fully constructed before their parent exists.
template <typename WidgetType, typename RequiredArgsPayloadType>
TSlateDecl<WidgetType, RequiredArgsPayloadType> MakeTDecl(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, RequiredArgsPayloadType&& InRequiredArgs)
{
	// The declaration is built directly in the caller's temporary, with no extra copy or move, so
	// one widget is made for each SNew.
	return TSlateDecl<WidgetType, RequiredArgsPayloadType>(InType, InFile, OnLine, Forward<RequiredArgsPayloadType>(InRequiredArgs));
}

/** Makes a widget: `SNew(SButton).Text(...)`; the result is a TSharedRef to the constructed widget. */
#define SNew(WidgetType, ...) \
	MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs(__VA_ARGS__)) <<= typename WidgetType::FArguments()

/** Like SNew, also storing the widget into ExposeAs (a TSharedPtr, TSharedRef or TWeakPtr). */
#define SAssignNew(ExposeAs, WidgetType, ...) \
	MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs(__VA_ARGS__)).Expose(ExposeAs) <<= typename WidgetType::FArguments()
