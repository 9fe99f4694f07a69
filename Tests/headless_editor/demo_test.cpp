// The built-in demo, the README's first command, runs from start to end without an error.

#include "editor_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// An empty argument string starts the demo. Its mistakes are shown as warnings, so status 0 and
// the absence of any error line hold although the demo compiles a blueprint with six warnings.
TEST(Demo, RunsWithoutArgumentsAndShowsEveryStep)
{
	const FEditorRun Run = RunEditor("");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	EXPECT_FALSE(Run.Contains(": error: ")) << Run.Output;
	// Each text is looked for on its own in the whole output, so the order of this list is not
	// checked.
	for (const std::string Step : {"menu entry \"kelvimo\"", "A tab opened: kelvimo", "LogTemp: Display: Button Clicked??????\?!",
			 "\"Kelvimo Source\"  [sub-panel]", "connection string: Name=\"kelvimo\"", "machine 0.0.0.0:7690",
			 "LogTemp: Warning: use default address, failed to parse connection address", "mannequin_bone_map.json: 0 warnings, 0 errors",
			 "mistakes_bone_map.json: 6 warnings, 0 errors",
			 "Bone thigh_left not found in Skeleton", "T-pose of ue5_mannequin.gltf (47 bones, named as engine mannequin (UE5), facing +Y): 23 mapped bones turned",
			 "  input pose: the T-pose tpose straightens the skeleton to (facing +Y, 23 mapped bones turned)", "frame age ", " s, facing +Y)"})
	{
		EXPECT_TRUE(Run.Contains(Step)) << Step << "\n"
										<< Run.Output;
	}
	// Both kinds of take: the mannequin's as glTF, the A-posed rig's as BVH.
	for (const std::string Take : {"kelvimo_jump_take.glb", "kelvimo_ue5_take.bvh"})
	{
		const std::vector<std::string> Written = Run.LinesWith("  wrote the take ");
		EXPECT_TRUE(std::any_of(Written.begin(), Written.end(), [&](const std::string& Line) {
			// The file name is compared with the end of the line, so the folder may differ. The
			// length is checked first because the subtraction is unsigned and would wrap on a
			// shorter line.
			return Line.size() >= Take.size() && Line.compare(Line.size() - Take.size(), Take.size(), Take) == 0;
		})) << Take
			<< "\n"
			<< Run.Output;
	}
}
