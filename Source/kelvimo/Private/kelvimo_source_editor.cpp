// Copyright kelvimo. All Rights Reserved.

#include "kelvimo_source_editor.h"

#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SNumericEntryBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

// Builds the panel in which the user picks a port for a new source. The number box reads and
// writes Port through bound methods, so the member is the single copy of the value. Editing only
// stores the number; pressing Connect hands it to the OnPortSelected delegate, and whoever bound
// that delegate makes the source.
#define LOCTEXT_NAMESPACE "KelvimoSourceEditor"

void SKelvimoSourceEditor::Construct(const FArguments& InArgs)
{
	OnPortSelected = InArgs._OnPortSelected;

	// clang-format off
	ChildSlot
	[
		SNew(SBox)
		.WidthOverride(200)
		.HeightOverride(200)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot()
				.HAlign(HAlign_Left)
				.FillWidth(0.3f)
				[
					SNew(STextBlock)
					.Text(LOCTEXT("Port", "Port"))
				]
				+ SHorizontalBox::Slot()
				.HAlign(HAlign_Fill)
				.FillWidth(0.4f)
				[
					SNew(SNumericEntryBox<uint16>)
					.IsEnabled(true)
					.AllowSpin(true)
					.MinSliderValue(0)
					.MaxSliderValue(65535)
					.MinDesiredValueWidth(75)
					.Value(this, &SKelvimoSourceEditor::GetPortValue)
					.OnValueChanged(this, &SKelvimoSourceEditor::SetPortValue)
				]
				+ SHorizontalBox::Slot()
				.HAlign(HAlign_Fill)
				.FillWidth(0.3f)
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot()
					.FillWidth(0.5f)
					[
						SNew(SButton)
						.Text(LOCTEXT("Connect", "Connect"))
						.OnClicked(this, &SKelvimoSourceEditor::OnConnectClicked)
					]
				]
			]
		]
	];
	// clang-format on
}

TOptional<uint16> SKelvimoSourceEditor::GetPortValue() const
{
	return Port;
}

// Runs on each change of the box, also while the value is being dragged. The uint16 type holds
// exactly the slider's range of 0 to 65535, so no clamping is needed.
void SKelvimoSourceEditor::SetPortValue(uint16 InPort)
{
	Port = InPort;
}

FReply SKelvimoSourceEditor::OnConnectClicked()
{
	// With nothing bound the press has no effect. Each further press reports the port again.
	OnPortSelected.ExecuteIfBound(Port);
	return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
