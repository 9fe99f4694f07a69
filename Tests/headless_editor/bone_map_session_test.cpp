// bonemap suggest in a session: the table a person reads, and a blueprint written from it that
// compiles with no warning on a real capture and on the example mannequin.

#include "editor_run.h"

#include <gtest/gtest.h>

#include <filesystem>

// Both commands run in one session: the first writes the blueprint and the second compiles that
// same file, so a map that looks right in the table but names a wrong bone still fails at the
// compile.
TEST(BoneMapSession, ASuggestedMapCompilesWithNoWarning)
{
	struct FCase
	{
		std::string Model;
		// The naming scheme as the output calls it, found from the bone names of the model.
		std::string Scheme;
		// A row of the table: joint, bone, how sure.
		std::string Row;
		// The bones that no joint took. The mannequin has 25 bones and 24 joints are set, which
		// leaves one, root.
		std::string LeftOver;
	};
	const std::vector<FCase> Cases = {
		{"/usr/share/assimp/models/BVH/01_01.bvh", "CMU (BVH)", "  l_collar    LeftShoulder     sure\n",
			"Bones left over (7): LHipJoint, RHipJoint, Neck1, LFingers, LThumb, RFingers, RThumb\n"},
		{std::string(KELVIMO_SOURCE_DIR) + "/Examples/mannequin.gltf", "engine mannequin", "  l_hand      middle_01_l  sure\n", "Bones left over (1): root\n"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Model);
		if (!std::filesystem::exists(Case.Model))
		{
			GTEST_SKIP() << "assimp-testmodels is not installed (" << Case.Model << ")";
		}
		const std::string Blueprint = ScratchFolder() + "/suggested.json";

		const FEditorRun Run = RunEditorScript("bonemap suggest " + Case.Model + " --out " + Blueprint + "\ncompile " + Blueprint + "\n");

		EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
		const std::string Name = std::filesystem::path(Case.Model).filename().string();
		// The text runs over a line break, so the table's heading has to follow directly after the
		// summary.
		EXPECT_TRUE(Run.Contains("named as " + Case.Scheme + "; 24 of 24 joints set\n  joint       bone")) << Run.Output;
		// The row is matched with its column spacing and line end, so a change to the table's
		// layout shows up here.
		EXPECT_TRUE(Run.Contains(Case.Row)) << Run.Output;
		EXPECT_TRUE(Run.Contains(Case.LeftOver)) << Run.Output;
		EXPECT_TRUE(Run.Contains("Wrote the blueprint " + Blueprint)) << Run.Output;
		EXPECT_TRUE(Run.Contains("suggested.json: 0 warnings, 0 errors")) << Run.Output;
	}
}

// Here the scheme names 21 of the 24 joints. The three left over are written as unset, and the
// compile then gives one warning for each: 24 - 21 = 3.
TEST(BoneMapSession, JointsNoSchemeNamesAreLeftForTheCompileToFlag)
{
	const std::string Capture = "/usr/share/assimp/models/BVH/Boxing_Toes.bvh";
	if (!std::filesystem::exists(Capture))
	{
		GTEST_SKIP() << "assimp-testmodels is not installed (" << Capture << ")";
	}
	const std::string Blueprint = ScratchFolder() + "/boxing.json";

	const FEditorRun Run = RunEditorScript("bonemap suggest " + Capture + " --out " + Blueprint + "\ncompile " + Blueprint + "\n");

	// Unset joints are warnings and not errors, so the session still ends with status 0.
	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	EXPECT_TRUE(Run.Contains("named as BVH by body parts (Ab, Chest, Collar); 21 of 24 joints set")) << Run.Output;
	// The same joint is followed through both commands: the table says that the compile will flag
	// spine3, and the next check finds that warning.
	EXPECT_TRUE(Run.Contains("  spine3      -              unset: no bone of that name; the compile check will flag it\n")) << Run.Output;
	EXPECT_TRUE(Run.Contains("Bone spine3 override in the bone override map is not set")) << Run.Output;
	EXPECT_TRUE(Run.Contains("boxing.json: 3 warnings, 0 errors")) << Run.Output;
}
