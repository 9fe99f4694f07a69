/*
 * Maps commands to the actions that carry them out, and runs or queries an action through its
 * command. The MapAction overloads all wrap their delegates in an FUIAction and end in the last
 * one, which writes to Bindings. Queries go through FindAction, which looks in this list first and
 * then in the appended lists. Commands are matched by object identity, not by name.
 */
#include "Framework/Commands/UICommandList.h"

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
	EUIActionRepeatMode RepeatMode)
{
	// The empty FCanExecuteAction makes the command executable at any time.
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, FCanExecuteAction(), RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
	FCanExecuteAction CanExecuteAction, EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, CanExecuteAction, RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
	FCanExecuteAction CanExecuteAction, FIsActionChecked IsCheckedDelegate, EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, CanExecuteAction, IsCheckedDelegate, RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
	FCanExecuteAction CanExecuteAction, FGetActionCheckState GetActionCheckState, EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, CanExecuteAction, GetActionCheckState, RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
	FCanExecuteAction CanExecuteAction, FIsActionChecked IsCheckedDelegate, FIsActionButtonVisible IsVisibleDelegate,
	EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, CanExecuteAction, IsCheckedDelegate, IsVisibleDelegate, RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
	FCanExecuteAction CanExecuteAction, FGetActionCheckState GetActionCheckState, FIsActionButtonVisible IsVisibleDelegate,
	EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, CanExecuteAction, GetActionCheckState, IsVisibleDelegate, RepeatMode));
}

// Mapping a command again replaces its action in place, so a list holds at most one binding per
// command.
void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, const FUIAction& InUIAction)
{
	check(InUICommandInfo.IsValid());
	for (auto& Binding : Bindings)
	{
		if (Binding.first == InUICommandInfo)
		{
			Binding.second = InUIAction;
			return;
		}
	}
	Bindings.emplace_back(InUICommandInfo, InUIAction);
}

void FUICommandList::Append(const TSharedRef<FUICommandList>& InCommandsToAppend)
{
	// A list inside itself would make FindAction recurse without end. The check covers this list
	// only, so callers must also keep longer loops from forming.
	check(&InCommandsToAppend.Get() != this);
	ChildLists.push_back(InCommandsToAppend);
}

// Removes this list's own binding only. If an appended list also maps the command, that action is
// found from then on.
void FUICommandList::UnmapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo)
{
	for (auto It = Bindings.begin(); It != Bindings.end(); ++It)
	{
		if (It->first == InUICommandInfo)
		{
			Bindings.erase(It);
			return;
		}
	}
}

// Own bindings win over appended lists, which are searched depth first in the order they were
// appended. The pointer refers into the list that holds the binding, so use it at once and do not
// keep it across mapping changes.
const FUIAction* FUICommandList::FindAction(const FUICommandInfo* Command) const
{
	for (const auto& Binding : Bindings)
	{
		if (Binding.first.Get() == Command)
		{
			return &Binding.second;
		}
	}
	for (const TWeakPtr<FUICommandList>& Child : ChildLists)
	{
		// Children are held weakly: appending does not keep a list alive, and one that has been
		// destroyed is skipped.
		if (TSharedPtr<FUICommandList> Pinned = Child.Pin())
		{
			if (const FUIAction* Found = Pinned->FindAction(Command))
			{
				return Found;
			}
		}
	}
	return nullptr;
}

// Runs the action without asking its condition; TryExecuteAction is the variant that asks. False
// means the command is unmapped or has no execute callback.
bool FUICommandList::ExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = FindAction(&InUICommandInfo.Get());
	return Action != nullptr && Action->Execute();
}

bool FUICommandList::CanExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = FindAction(&InUICommandInfo.Get());
	// An unmapped command cannot execute, whereas a mapped one without a condition can.
	return Action != nullptr && Action->CanExecute();
}

bool FUICommandList::TryExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = FindAction(&InUICommandInfo.Get());
	if (Action == nullptr || !Action->CanExecute())
	{
		return false;
	}
	return Action->Execute();
}

ECheckBoxState FUICommandList::GetCheckState(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = FindAction(&InUICommandInfo.Get());
	return Action != nullptr ? Action->GetCheckState() : ECheckBoxState::Unchecked;
}

bool FUICommandList::IsActionMapped(const TSharedPtr<const FUICommandInfo> InUICommandInfo) const
{
	return InUICommandInfo.IsValid() && FindAction(InUICommandInfo.Get()) != nullptr;
}

const FUIAction* FUICommandList::GetActionForCommand(TSharedPtr<const FUICommandInfo> Command) const
{
	return Command.IsValid() ? FindAction(Command.Get()) : nullptr;
}
