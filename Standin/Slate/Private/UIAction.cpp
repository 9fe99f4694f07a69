/*
 * Bundles the callbacks behind a UI command: run it, ask whether it may run, read its check state
 * and ask whether it shows. The constructors only store delegates, and the query methods supply an
 * answer for those left unbound, so a caller need not test them first. Both kinds of check
 * delegate end up in the single GetActionCheckState field.
 */
#include "Framework/Commands/UIAction.h"

namespace
{
	// An unbound input gives an unbound result, so GetCheckState falls back to Unchecked instead
	// of executing an empty delegate.
	FGetActionCheckState CheckStateFrom(const FIsActionChecked& IsChecked)
	{
		if (!IsChecked.IsBound())
		{
			return FGetActionCheckState();
		}
		// IsChecked is captured by value because the constructor argument it came from is gone by
		// the time the lambda runs. The state is asked for anew at each query.
		return FGetActionCheckState::CreateLambda([IsChecked]() {
			return IsChecked.Execute() ? ECheckBoxState::Checked : ECheckBoxState::Unchecked;
		});
	}
}

FUIAction::FUIAction()
	: RepeatMode(EUIActionRepeatMode::RepeatDisabled)
{
}

FUIAction::FUIAction(FExecuteAction InitExecuteAction, EUIActionRepeatMode InitRepeatMode)
	: ExecuteAction(InitExecuteAction)
	, RepeatMode(InitRepeatMode)
{
}

FUIAction::FUIAction(FExecuteAction InitExecuteAction, FCanExecuteAction InitCanExecuteAction, EUIActionRepeatMode InitRepeatMode)
	: ExecuteAction(InitExecuteAction)
	, CanExecuteAction(InitCanExecuteAction)
	, RepeatMode(InitRepeatMode)
{
}

FUIAction::FUIAction(FExecuteAction InitExecuteAction, FCanExecuteAction InitCanExecuteAction, FIsActionChecked InitIsCheckedDelegate,
	EUIActionRepeatMode InitRepeatMode)
	: ExecuteAction(InitExecuteAction)
	, CanExecuteAction(InitCanExecuteAction)
	, GetActionCheckState(CheckStateFrom(InitIsCheckedDelegate))
	, RepeatMode(InitRepeatMode)
{
}

// Takes the three-state delegate as it is; the bool form can only yield Checked or Unchecked.
FUIAction::FUIAction(FExecuteAction InitExecuteAction, FCanExecuteAction InitCanExecuteAction,
	FGetActionCheckState InitGetActionCheckStateDelegate, EUIActionRepeatMode InitRepeatMode)
	: ExecuteAction(InitExecuteAction)
	, CanExecuteAction(InitCanExecuteAction)
	, GetActionCheckState(InitGetActionCheckStateDelegate)
	, RepeatMode(InitRepeatMode)
{
}

FUIAction::FUIAction(FExecuteAction InitExecuteAction, FCanExecuteAction InitCanExecuteAction, FIsActionChecked InitIsCheckedDelegate,
	FIsActionButtonVisible InitIsActionVisibleDelegate, EUIActionRepeatMode InitRepeatMode)
	: ExecuteAction(InitExecuteAction)
	, CanExecuteAction(InitCanExecuteAction)
	, GetActionCheckState(CheckStateFrom(InitIsCheckedDelegate))
	, IsActionVisibleDelegate(InitIsActionVisibleDelegate)
	, RepeatMode(InitRepeatMode)
{
}

FUIAction::FUIAction(FExecuteAction InitExecuteAction, FCanExecuteAction InitCanExecuteAction,
	FGetActionCheckState InitGetActionCheckStateDelegate, FIsActionButtonVisible InitIsActionVisibleDelegate,
	EUIActionRepeatMode InitRepeatMode)
	: ExecuteAction(InitExecuteAction)
	, CanExecuteAction(InitCanExecuteAction)
	, GetActionCheckState(InitGetActionCheckStateDelegate)
	, IsActionVisibleDelegate(InitIsActionVisibleDelegate)
	, RepeatMode(InitRepeatMode)
{
}

bool FUIAction::CanExecute() const
{
	// With no condition bound, the action may run.
	return !CanExecuteAction.IsBound() || CanExecuteAction.Execute();
}

// Does not consult CanExecute; a caller that wants the condition honoured asks first, as
// FUICommandList::TryExecuteAction does. The result says whether a callback was bound and run, not
// whether it achieved anything.
bool FUIAction::Execute() const
{
	if (!ExecuteAction.IsBound())
	{
		return false;
	}
	ExecuteAction.Execute();
	return true;
}

ECheckBoxState FUIAction::GetCheckState() const
{
	return GetActionCheckState.IsBound() ? GetActionCheckState.Execute() : ECheckBoxState::Unchecked;
}

bool FUIAction::IsVisible() const
{
	return !IsActionVisibleDelegate.IsBound() || IsActionVisibleDelegate.Execute();
}
