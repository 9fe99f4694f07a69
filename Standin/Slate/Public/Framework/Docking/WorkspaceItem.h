// An item of the Window menu's tree: a group, or a tab spawner.

#pragma once

#include "CoreMinimal.h"
#include "Textures/SlateIcon.h"

#include <vector>

struct FTabSpawnerEntry;

class SLATE_API FWorkspaceItem : public TSharedFromThis<FWorkspaceItem>
{
public:
	virtual ~FWorkspaceItem() = default;

	static TSharedRef<FWorkspaceItem> NewGroup(const FText& DisplayName, const FSlateIcon& Icon = FSlateIcon(), const bool bSortChildren = false);
	static TSharedRef<FWorkspaceItem> NewGroup(const FText& DisplayName, const FText& TooltipText, const FSlateIcon& Icon = FSlateIcon(), const bool bSortChildren = false);

	TSharedRef<FWorkspaceItem> AddGroup(const FText& InDisplayName, const FSlateIcon& InIcon = FSlateIcon(), const bool InSortChildren = false);
	void AddItem(const TSharedRef<FWorkspaceItem>& ItemToAdd);
	void RemoveItem(const TSharedRef<FWorkspaceItem>& ItemToRemove);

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

	TArray<TSharedRef<FWorkspaceItem>> GetChildItems() const;

	TSharedPtr<FWorkspaceItem> GetParent() const
	{
		return ParentItem.Pin();
	}

	virtual TSharedPtr<FTabSpawnerEntry> AsSpawnerEntry()
	{
		return nullptr;
	}

protected:
	FWorkspaceItem(const FText& InDisplayName, const FSlateIcon& InIcon, const bool bInSortChildren);
	FWorkspaceItem(const FText& InDisplayName, const FText& InTooltipText, const FSlateIcon& InIcon, const bool bInSortChildren);

	FText DisplayName;
	FText TooltipText;
	FSlateIcon Icon;
	bool bSortChildren;
	std::vector<TSharedRef<FWorkspaceItem>> ChildItems;
	TWeakPtr<FWorkspaceItem> ParentItem;
};
