// The style set "kelvimoStyle", as the started module leaves it in the style registry.

#include "editor_module_fixture.h"

#include "Brushes/SlateImageBrush.h"
#include "Styling/ISlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "standin/style_registry_testing.h"

#include <filesystem>

namespace kelvimo_tests
{
	namespace
	{
		// Gives null when the style set is not registered, so callers check the result before they
		// read the brush.
		const FSlateBrush* FindIconBrush()
		{
			const ISlateStyle* Style = FSlateStyleRegistry::FindSlateStyle(TEXT("kelvimoStyle"));
			return Style ? Style->GetBrush(TEXT("kelvimo.OpenPluginWindow")) : nullptr;
		}
	}

	using FStyleTest = FEditorModuleTest;

	TEST_F(FStyleTest, RegistersTheIconAsA20x20VectorBrushFromThePluginResources)
	{
		StartEditor();
		ASSERT_NE(LoadEditorModule(), nullptr);

		const ISlateStyle* Style = FSlateStyleRegistry::FindSlateStyle(TEXT("kelvimoStyle"));
		ASSERT_NE(Style, nullptr);
		EXPECT_EQ(Style->GetStyleSetName(), FName(TEXT("kelvimoStyle")));
		// The expected folder comes from the build's KELVIMO_PLUGIN_DIR and not from the style, so
		// a set rooted elsewhere is caught.
		EXPECT_EQ(standin::to_utf8(Style->GetContentRootDir()), std::string(KELVIMO_PLUGIN_DIR) + "/Resources");

		const FSlateBrush* Brush = FindIconBrush();
		ASSERT_NE(Brush, nullptr);
		const FVector2f Size = Brush->GetImageSize();
		EXPECT_EQ(Size.X, 20.0f);
		EXPECT_EQ(Size.Y, 20.0f);
		EXPECT_EQ(Brush->GetImageType(), ESlateBrushImageType::Vector);
		EXPECT_EQ(Brush->DrawAs, ESlateBrushDrawType::Image);
		EXPECT_EQ(Brush->GetTiling(), ESlateBrushTileType::NoTile);
		EXPECT_EQ(Brush->GetMargin(), FMargin(0.0f));
		// White leaves the icon's own colours as they are when the tint is multiplied in.
		EXPECT_EQ(Brush->TintColor.GetSpecifiedColor(), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));

		const std::string Image = standin::to_utf8(Brush->GetResourceName());
		EXPECT_EQ(Image, std::string(KELVIMO_PLUGIN_DIR) + "/Resources/PlaceholderButtonIcon.svg");
		// A brush only holds a path, so a wrong file name would pass the checks above; this one
		// looks on the disk.
		EXPECT_TRUE(std::filesystem::is_regular_file(Image)) << "the plug-in ships the icon it names";
	}

	TEST_F(FStyleTest, ReloadsTexturesOnlyWhenSlateIsRunning)
	{
		// The second argument says whether Slate is running. With it running, one start-up must
		// ask for exactly one reload.
		StartEditor(EPluginStaging::WithSdk, true);
		ASSERT_NE(LoadEditorModule(), nullptr);
		EXPECT_EQ(standin::texture_reload_count(), 1);
		UnloadEditorModule();
		// The second half needs an editor started without Slate, so the module is unloaded and the
		// framework reset before StartEditor is called again.
		standin::reset_framework();

		// No Slate application (a commandlet, say): nothing to reload, start-up still completes.
		StartEditor(EPluginStaging::WithSdk, false);
		ASSERT_NE(LoadEditorModule(), nullptr);
		EXPECT_NE(FindIconBrush(), nullptr);
	}

	TEST_F(FStyleTest, WithoutThePluginTheSetIsStillRegisteredWithABareIconName)
	{
		StartEditor(EPluginStaging::Unknown);
		ASSERT_NE(LoadEditorModule(), nullptr);

		const FSlateBrush* Brush = FindIconBrush();
		ASSERT_NE(Brush, nullptr);
		// With no plug-in known there is no folder to put in front, so the brush keeps the file
		// name alone, where the first test sees the full path under Resources.
		EXPECT_EQ(standin::to_utf8(Brush->GetResourceName()), "PlaceholderButtonIcon.svg");
	}

	TEST_F(FStyleTest, ShutdownUnregistersAndTheNextStartupBuildsAFreshSet)
	{
		StartEditor();
		ASSERT_NE(LoadEditorModule(), nullptr);
		UnloadEditorModule();
		EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("kelvimoStyle")), nullptr);

		// The module is loaded again in the same running editor, without a reset, so anything the
		// first shutdown left behind would meet the second start-up.
		ASSERT_NE(LoadEditorModule(), nullptr);
		const FSlateBrush* Brush = FindIconBrush();
		ASSERT_NE(Brush, nullptr);
		EXPECT_EQ(standin::to_utf8(Brush->GetResourceName()), std::string(KELVIMO_PLUGIN_DIR) + "/Resources/PlaceholderButtonIcon.svg");
		// A count of one shows that the old set does not stay registered beside the new one.
		EXPECT_EQ(standin::registered_style_names().Num(), 1);
	}
}
