// A list that maps commands to the actions they run.

#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UIAction.h"
#include "Framework/Commands/UICommandInfo.h"

#include <utility>
#include <vector>

class SLATE_API FUICommandList : public TSharedFromThis<FUICommandList>
{
public:
	FUICommandList() = default;
	virtual ~FUICommandList() = default;

	FUICommandList(const FUICommandList&) = delete;
	FUICommandList& operator=(const FUICommandList&) = delete;

	// Every form fills the delegates it does not take with unbound ones and maps through the
	// FUIAction form. Mapping a command again replaces its action.
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
		EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction,
		EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction,
		FIsActionChecked IsCheckedDelegate, EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction,
		FGetActionCheckState GetActionCheckState, EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction,
		FIsActionChecked IsCheckedDelegate, FIsActionButtonVisible IsVisibleDelegate,
		EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction,
		FGetActionCheckState GetActionCheckState, FIsActionButtonVisible IsVisibleDelegate,
		EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	virtual void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, const FUIAction& InUIAction);

	// Lets this list also find the actions of another one.
	void Append(const TSharedRef<FUICommandList>& InCommandsToAppend);

	void UnmapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo);

	// Runs the mapped action without asking CanExecute (callers ask first); false when the command
	// is not mapped or its action has nothing bound.
	bool ExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;

	// False for a command that is not mapped.
	bool CanExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;

	// Runs the action only when it can execute; reports whether it ran.
	bool TryExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;

	ECheckBoxState GetCheckState(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;

	bool IsActionMapped(const TSharedPtr<const FUICommandInfo> InUICommandInfo) const;

	const FUIAction* GetActionForCommand(TSharedPtr<const FUICommandInfo> Command) const;

private:
	const FUIAction* FindAction(const FUICommandInfo* Command) const;

	std::vector<std::pair<TSharedPtr<const FUICommandInfo>, FUIAction>> Bindings;
	std::vector<TWeakPtr<FUICommandList>> ChildLists;
};
