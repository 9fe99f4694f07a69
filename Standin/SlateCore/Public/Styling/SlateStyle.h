// A named, writable style set: brushes, colours, sizes and margins under keys.

#pragma once

#include "CoreMinimal.h"
#include "Styling/ISlateStyle.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Layout/Margin.h"
#include "Types/SlateVector2.h"

#include <memory>
#include <utility>
#include <vector>

class SLATECORE_API FSlateStyleSet : public ISlateStyle
{
public:
	FSlateStyleSet(const FName& InStyleSetName);

	// Deletes every brush handed over with Set(Name, BrushType*).
	virtual ~FSlateStyleSet() override;

	FSlateStyleSet(const FSlateStyleSet&) = delete;
	FSlateStyleSet& operator=(const FSlateStyleSet&) = delete;

	virtual const FName& GetStyleSetName() const override;

	virtual void SetContentRoot(const FString& InContentRootDir);
	virtual FString GetContentRootDir() const override;

	// The content root joined with RelativePath (one separator between them), then Extension.
	virtual FString RootToContentDir(const ANSICHAR* RelativePath, const TCHAR* Extension);
	virtual FString RootToContentDir(const WIDECHAR* RelativePath, const TCHAR* Extension);
	virtual FString RootToContentDir(const FString& RelativePath, const TCHAR* Extension);
	virtual FString RootToContentDir(const ANSICHAR* RelativePath);
	virtual FString RootToContentDir(const WIDECHAR* RelativePath);
	virtual FString RootToContentDir(const FString& RelativePath);

	virtual const FMargin& GetMargin(const FName PropertyName, const ANSICHAR* Specifier = nullptr, const ISlateStyle* RequestingStyle = nullptr) const override;
	virtual const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr, const ISlateStyle* RequestingStyle = nullptr) const override;
	virtual const FSlateBrush* GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr, const FSlateBrush* const DefaultBrush = FStyleDefaults::GetNoBrush()) const override;

	FORCENOINLINE void Set(const FName PropertyName, const float InFloat);
	FORCENOINLINE void Set(const FName PropertyName, const FVector2D& InVector);
	FORCENOINLINE void Set(const FName PropertyName, const FVector2f& InVector);
	FORCENOINLINE void Set(const FName PropertyName, const UE::Slate::FDeprecateVector2DResult& InVector);
	FORCENOINLINE void Set(const FName PropertyName, const FLinearColor& InColor);
	FORCENOINLINE void Set(const FName PropertyName, const FSlateColor& InColor);
	FORCENOINLINE void Set(const FName PropertyName, const FMargin& InMargin);

	// Takes ownership of a brush made with new; the set deletes it when it is destroyed or when
	// another brush replaces it under the same name.
	template <typename BrushType>
	FORCENOINLINE void Set(const FName PropertyName, BrushType* InBrush)
	{
		SetBrushInternal(PropertyName, static_cast<FSlateBrush*>(InBrush));
	}

protected:
	void SetBrushInternal(const FName PropertyName, FSlateBrush* InBrush);

	FName StyleSetName;
	FString ContentRootDir;
	FString CoreContentRootDir;

private:
	template <typename ValueType>
	using FEntries = std::vector<std::pair<FName, ValueType>>;

	FEntries<float> FloatValues;
	FEntries<FVector2D> Vector2DValues;
	FEntries<FLinearColor> ColorValues;
	FEntries<FSlateColor> SlateColorValues;
	FEntries<FMargin> MarginValues;
	FEntries<std::unique_ptr<FSlateBrush>> BrushResources;
};
