// An item of the Window menu's tree: a group, or a tab spawner.

#pragma once

#include "CoreMinimal.h"
#include "Textures/SlateIcon.h"

#include <vector>

// Holds the text, icon and tree links that menu entries share; the protected constructors leave
// creation to derived types such as FTabSpawnerEntry.
struct FTabSpawnerEntry;

class SLATE_API FWorkspaceItem : public TSharedFromThis<FWorkspaceItem>
{
public:
	virtual ~FWorkspaceItem() = default;

	const FText& GetDisplayName() const
	{
		return DisplayName;
	}

	const FText& GetTooltipText() const
	{
		return TooltipText;
	}

	const FSlateIcon& GetIcon() const
	{
		return Icon;
	}

protected:
	FWorkspaceItem(const FText& InDisplayName, const FSlateIcon& InIcon, const bool bInSortChildren);
	FWorkspaceItem(const FText& InDisplayName, const FText& InTooltipText, const FSlateIcon& InIcon, const bool bInSortChildren);

	FText DisplayName;
	FText TooltipText;
	FSlateIcon Icon;
	bool bSortChildren;
	std::vector<TSharedRef<FWorkspaceItem>> ChildItems;
	// Weak because ChildItems holds strong references: a strong link back would form a cycle that
	// keeps parent and child alive forever.
	TWeakPtr<FWorkspaceItem> ParentItem;
};
