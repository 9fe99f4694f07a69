/*
 * Checks the life of the single Slate application and its renderer. Tests create the application,
 * reach the renderer through it and destroy it again; Get is fatal outside that span. Texture
 * reloads are counted per application.
 */
#include "framework_fixture.h"

#include "Framework/Application/SlateApplication.h"
#include "Rendering/SlateRenderer.h"

TEST_F(FrameworkTest, ApplicationExistsOnlyBetweenCreateAndDestroy)
{
	EXPECT_FALSE(FSlateApplication::IsInitialized());
	standin::create_slate_application();
	EXPECT_TRUE(FSlateApplication::IsInitialized());
	EXPECT_NE(FSlateApplication::Get().GetRenderer(), nullptr);
	standin::destroy_slate_application();
	EXPECT_FALSE(FSlateApplication::IsInitialized());
}

TEST_F(FrameworkTest, TextureReloadsAreCountedAndTraced)
{
	standin::create_slate_application();
	EXPECT_EQ(standin::texture_reload_count(), 0);

	// Each reload is both counted and traced, with no merging of repeats.
	FSlateApplication::Get().GetRenderer()->ReloadTextureResources();
	FSlateApplication::Get().GetRenderer()->ReloadTextureResources();

	EXPECT_EQ(standin::texture_reload_count(), 2);
	EXPECT_EQ(standin::engine_calls(), (std::vector<std::string>{
										   "FSlateRenderer::ReloadTextureResources",
										   "FSlateRenderer::ReloadTextureResources",
									   }));

	// A new application starts counting afresh.
	standin::destroy_slate_application();
	standin::create_slate_application();
	EXPECT_EQ(standin::texture_reload_count(), 0);
}

using FrameworkDeathTest = FrameworkTest;

TEST_F(FrameworkDeathTest, GetWithoutAnApplicationIsFatal)
{
	EXPECT_DEATH(FSlateApplication::Get(), "without a Slate application");
}

TEST_F(FrameworkDeathTest, RendererOfAnApplicationWithoutOneIsFatal)
{
	// Passing false creates the application without a renderer, so Get succeeds and the fatal
	// check is the one in GetRenderer.
	standin::create_slate_application(false);
	EXPECT_DEATH(FSlateApplication::Get().GetRenderer(), "GetRenderer without a renderer");
}
