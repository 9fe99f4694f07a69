/*
 * Stores a style set's named values in one list per kind of value, each searched from front to
 * back. Set replaces the entry of that name or appends a new one, and the getters join the
 * property name with the specifier before they search. A missing name gives a fallback, not an
 * error. The set owns its brushes, and the path helpers build file names under the content root.
 */
#include "Styling/SlateStyle.h"

#include "Brushes/SlateNoResource.h"
#include "Styling/StyleDefaults.h"

namespace
{
	// Null means the key is absent. The pointer leads into the vector, so it must not be kept
	// across a SetEntry, which may move the entries.
	template <typename ValueType>
	const ValueType* FindEntry(const std::vector<std::pair<FName, ValueType>>& Entries, const FName Key)
	{
		for (const std::pair<FName, ValueType>& Entry : Entries)
		{
			if (Entry.first == Key)
			{
				return &Entry.second;
			}
		}
		return nullptr;
	}

	// ValueType is deduced from the list and the value together, so the value must be a temporary
	// or moved: a named variable would deduce a reference type and fail to compile. This is why
	// the callers below wrap their arguments, as in float(InFloat).
	template <typename ValueType>
	void SetEntry(std::vector<std::pair<FName, ValueType>>& Entries, const FName Key, ValueType&& Value)
	{
		for (std::pair<FName, ValueType>& Entry : Entries)
		{
			if (Entry.first == Key)
			{
				// For brushes this destroys the old one, so pointers to it handed out earlier
				// become invalid.
				Entry.second = std::move(Value);
				return;
			}
		}
		Entries.emplace_back(Key, std::move(Value));
	}

	FString JoinPath(const FString& Root, const FString& RelativePath, const TCHAR* Extension)
	{
		// The slash operator adds a separator where one is needed. Root "Content", path
		// "Icons/Save" and extension ".png" give "Content/Icons/Save.png"; the extension must
		// bring its own dot.
		FString Result = Root / RelativePath;
		if (Extension != nullptr)
		{
			Result += Extension;
		}
		return Result;
	}
}

FSlateStyleSet::FSlateStyleSet(const FName& InStyleSetName)
	: StyleSetName(InStyleSetName)
{
}

FSlateStyleSet::~FSlateStyleSet() = default;

const FName& FSlateStyleSet::GetStyleSetName() const
{
	return StyleSetName;
}

void FSlateStyleSet::SetContentRoot(const FString& InContentRootDir)
{
	ContentRootDir = InContentRootDir;
}

FString FSlateStyleSet::GetContentRootDir() const
{
	return ContentRootDir;
}

FString FSlateStyleSet::RootToContentDir(const ANSICHAR* RelativePath, const TCHAR* Extension)
{
	// Uses the root as it is now, so call SetContentRoot first; paths already built do not change
	// with it.
	return JoinPath(ContentRootDir, FString(RelativePath), Extension);
}

FString FSlateStyleSet::RootToContentDir(const WIDECHAR* RelativePath, const TCHAR* Extension)
{
	return JoinPath(ContentRootDir, FString(RelativePath), Extension);
}

FString FSlateStyleSet::RootToContentDir(const FString& RelativePath, const TCHAR* Extension)
{
	return JoinPath(ContentRootDir, RelativePath, Extension);
}

FString FSlateStyleSet::RootToContentDir(const ANSICHAR* RelativePath)
{
	return JoinPath(ContentRootDir, FString(RelativePath), nullptr);
}

FString FSlateStyleSet::RootToContentDir(const WIDECHAR* RelativePath)
{
	return JoinPath(ContentRootDir, FString(RelativePath), nullptr);
}

FString FSlateStyleSet::RootToContentDir(const FString& RelativePath)
{
	return JoinPath(ContentRootDir, RelativePath, nullptr);
}

const FMargin& FSlateStyleSet::GetMargin(const FName PropertyName, const ANSICHAR* Specifier, const ISlateStyle*) const
{
	// Static because the function returns a reference, which must outlive the call.
	static const FMargin NoMargin(0.0f);
	const FMargin* Found = FindEntry(MarginValues, Join(PropertyName, Specifier));
	return Found ? *Found : NoMargin;
}

const FSlateBrush* FSlateStyleSet::GetBrush(const FName PropertyName, const ANSICHAR* Specifier, const ISlateStyle*) const
{
	const std::unique_ptr<FSlateBrush>* Found = FindEntry(BrushResources, Join(PropertyName, Specifier));
	return Found ? Found->get() : FStyleDefaults::GetNoBrush();
}

const FSlateBrush* FSlateStyleSet::GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier, const FSlateBrush* const DefaultBrush) const
{
	const std::unique_ptr<FSlateBrush>* Found = FindEntry(BrushResources, Join(PropertyName, Specifier));
	// The caller's default is returned as it is, null included, which lets a caller find out
	// whether the brush exists.
	return Found ? Found->get() : DefaultBrush;
}

void FSlateStyleSet::Set(const FName PropertyName, const float InFloat)
{
	SetEntry(FloatValues, PropertyName, float(InFloat));
}

void FSlateStyleSet::Set(const FName PropertyName, const FVector2D& InVector)
{
	SetEntry(Vector2DValues, PropertyName, FVector2D(InVector));
}

void FSlateStyleSet::Set(const FName PropertyName, const FVector2f& InVector)
{
	// Widened to double so that the vector overloads share one list; a later Set of the same name
	// replaces the value whichever type was used.
	SetEntry(Vector2DValues, PropertyName, FVector2D(static_cast<double>(InVector.X), static_cast<double>(InVector.Y)));
}

void FSlateStyleSet::Set(const FName PropertyName, const UE::Slate::FDeprecateVector2DResult& InVector)
{
	SetEntry(Vector2DValues, PropertyName, FVector2D(static_cast<double>(InVector.X), static_cast<double>(InVector.Y)));
}

void FSlateStyleSet::Set(const FName PropertyName, const FLinearColor& InColor)
{
	SetEntry(ColorValues, PropertyName, FLinearColor(InColor));
}

void FSlateStyleSet::Set(const FName PropertyName, const FSlateColor& InColor)
{
	// Kept apart from the FLinearColor list, so one name can hold a value in both.
	SetEntry(SlateColorValues, PropertyName, FSlateColor(InColor));
}

void FSlateStyleSet::Set(const FName PropertyName, const FMargin& InMargin)
{
	SetEntry(MarginValues, PropertyName, FMargin(InMargin));
}

void FSlateStyleSet::SetBrushInternal(const FName PropertyName, FSlateBrush* InBrush)
{
	// The set takes ownership here: the brush must come from new, and the same pointer must not be
	// set under two names, or it would be deleted twice.
	SetEntry(BrushResources, PropertyName, std::unique_ptr<FSlateBrush>(InBrush));
}

// Appends B exactly as given, so it must bring its own dot: "Button" and ".Hovered" give
// "Button.Hovered". A null B leaves the name unchanged.
FName ISlateStyle::Join(FName A, const ANSICHAR* B)
{
	if (B == nullptr)
	{
		return A;
	}
	return FName(*(A.ToString() + FString(B)));
}
