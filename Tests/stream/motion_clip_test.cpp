// The clip reader: BVH frames as the humanoid poses a VMC performer sends, in Unity's frame.

#include "formats/motion_clip.h"
#include "stream_test_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

using namespace HeadlessEditor;

namespace
{
	// The sine and cosine of 45 degrees. A turn by 90 degrees about an axis has this value in that
	// axis's part and in w.
	constexpr double Half = 0.70710678118654752;
	// Serves for positions, in the clip's output unit, and for the dot product of two rotations,
	// where it is a looser limit: 1e-5 off 1 lets through about half a degree.
	constexpr double Tolerance = 1e-5;

	struct FExpectedBone
	{
		std::string Name;
		FPoseVector Position;
		FPoseQuat Rotation;
	};

	// q and -q are the same rotation.
	void ExpectSameRotation(const FPoseQuat& Actual, const FPoseQuat& Expected, const std::string& What)
	{
		// For unit quaternions this is the cosine of half the angle between the two rotations,
		// with its sign depending on which of q and -q each side holds. Hence the absolute value
		// below.
		const double Dot = Actual.x * Expected.x + Actual.y * Expected.y + Actual.z * Expected.z + Actual.w * Expected.w;
		EXPECT_NEAR(std::fabs(Dot), 1.0, Tolerance) << What << ": rotation is (" << Actual.x << ", " << Actual.y << ", " << Actual.z << ", " << Actual.w
													<< "), expected (" << Expected.x << ", " << Expected.y << ", " << Expected.z << ", " << Expected.w << ")";
	}

	// Compares axis by axis, so a failure names the axis that is off, which tells a mirrored X
	// from a wrong scale.
	void ExpectSamePosition(const FPoseVector& Actual, const FPoseVector& Expected, const std::string& What)
	{
		EXPECT_NEAR(Actual.x, Expected.x, Tolerance) << What << " x";
		EXPECT_NEAR(Actual.y, Expected.y, Tolerance) << What << " y";
		EXPECT_NEAR(Actual.z, Expected.z, Tolerance) << What << " z";
	}

	// The upper leg relative to Hips, with LHipJoint's offset taken in: 10 units to the side and
	// 40 down in the file, times 0.01. X changes sign because the performer's left is +X in the
	// file and -X in Unity's frame.
	const FPoseVector LegAtRest{-0.1, -0.4, 0.0};
	const FPoseVector ShinAtRest{0.0, -0.4, 0.0};
	// Relies on a default FPoseQuat being the identity turn, with w at 1; with w at 0 the dot
	// product with a resting bone would be 0.
	const FPoseQuat Identity{};

	// One frame of the leg file and what is expected of it. Bones need not name all the bones of
	// the frame: one left out is just not compared.
	struct FPoseRow
	{
		const char* Name;
		// One frame: Hips position xyz, rotations zxy of Hips, LHipJoint, LeftUpLeg, LeftLeg.
		const char* Motion;
		// 0.01 reads the file's units as centimetres, 1.0 as metres. It applies to joint offsets
		// as well as to the root's position.
		double MetresPerUnit;
		std::vector<FExpectedBone> Bones;
	};
}

TEST(MotionClip, HumanoidLocalsInUnityFrameFromKnownChannels)
{
	// Mirroring X keeps the x and w parts of a rotation and flips y and z, so 90 degrees about Y
	// becomes (0, -Half, 0, Half). The Z then X row tells the order: Z times X is (0.5, 0.5, 0.5,
	// 0.5) in the file, mirrored (0.5, -0.5, -0.5, 0.5), while X times Z would give a y of +0.5.
	// For LHipJoint turned 90 degrees about X, the thigh's 40 units down swing to -Z, which gives
	// (-0.1, 0, -0.4).
	const std::vector<FPoseRow> Rows = {
		{"rest pose: identity everywhere, offsets as positions", "0 0 0  0 0 0  0 0 0  0 0 0  0 0 0", 0.01,
			{{"Hips", {0, 0, 0}, Identity}, {"LeftUpperLeg", LegAtRest, Identity}, {"LeftLowerLeg", ShinAtRest, Identity}}},
		{"root position in centimetres, X mirrored", "10 20 30  0 0 0  0 0 0  0 0 0  0 0 0", 0.01,
			{{"Hips", {-0.1, 0.2, 0.3}, Identity}, {"LeftUpperLeg", LegAtRest, Identity}}},
		{"--scale 1 takes units as metres", "10 20 30  0 0 0  0 0 0  0 0 0  0 0 0", 1.0,
			{{"Hips", {-10, 20, 30}, Identity}, {"LeftUpperLeg", {-10, -40, 0}, Identity}}},
		{"Hips turned about Y: its children's locals stay at rest", "0 0 0  0 0 90  0 0 0  0 0 0  0 0 0", 0.01,
			{{"Hips", {0, 0, 0}, {0, -Half, 0, Half}}, {"LeftUpperLeg", LegAtRest, Identity}, {"LeftLowerLeg", ShinAtRest, Identity}}},
		{"channels apply in file order: Z then X", "0 0 0  90 90 0  0 0 0  0 0 0  0 0 0", 0.01,
			{{"Hips", {0, 0, 0}, {0.5, -0.5, -0.5, 0.5}}, {"LeftUpperLeg", LegAtRest, Identity}}},
		{"the skipped LHipJoint turns the upper leg and moves it", "0 0 0  0 0 0  0 90 0  0 0 0  0 0 0", 0.01,
			{{"Hips", {0, 0, 0}, Identity}, {"LeftUpperLeg", {-0.1, 0, -0.4}, {Half, 0, 0, Half}}, {"LeftLowerLeg", ShinAtRest, Identity}}},
		{"knee bent about X", "0 0 0  0 0 0  0 0 0  0 0 0  0 -90 0", 0.01,
			{{"LeftUpperLeg", LegAtRest, Identity}, {"LeftLowerLeg", ShinAtRest, {-Half, 0, 0, Half}}}},
		{"hip and knee about Z: the knee's local is its own turn only", "0 0 0  0 0 0  0 0 0  90 0 0  -90 0 0", 0.01,
			{{"LeftUpperLeg", LegAtRest, {0, 0, -Half, Half}}, {"LeftLowerLeg", ShinAtRest, {0, 0, Half, Half}}}},
	};
	for (const FPoseRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		// Each row writes the same file name again and loads it into a new clip, so no row sees
		// the motion of the one before.
		const std::string Path = WriteStreamScratchFile("leg.bvh", CmuLegBvh(std::string(Row.Motion) + "\n", 1));
		FMotionClip Clip;
		std::string Error;
		FMotionClipOptions Options;
		Options.MetresPerUnit = Row.MetresPerUnit;
		ASSERT_TRUE(Clip.Load(Path, Options, Error)) << Error;
		ASSERT_EQ(Clip.GetFrameCount(), 1);
		const FHumanoidFrame& Frame = Clip.GetFrame(0);
		// The file has four joints but the frame three bones: LHipJoint has no humanoid
		// counterpart, and its offset and turn go into the upper leg.
		ASSERT_EQ(Frame.Bones.size(), 3u);
		for (const FExpectedBone& Expected : Row.Bones)
		{
			const FHumanoidBonePose* Bone = Frame.Find(Expected.Name);
			// Stops the test before the null pointer would be read.
			ASSERT_NE(Bone, nullptr) << Expected.Name;
			ExpectSamePosition(Bone->LocalPosition, Expected.Position, Expected.Name);
			ExpectSameRotation(Bone->LocalRotation, Expected.Rotation, Expected.Name);
		}
	}
}

TEST(MotionClip, FramesComeInFileOrderAtTheFileRate)
{
	const std::string Path = WriteStreamScratchFile("three.bvh",
		CmuLegBvh("0 0 0  0 0 0  0 0 0  0 0 0  0 0 0\n"
				  "10 0 0  0 0 0  0 0 0  0 0 0  0 0 0\n"
				  "20 0 0  0 0 0  0 0 0  0 0 0  0 -90 0\n",
			3));
	FMotionClip Clip;
	std::string Error;
	ASSERT_TRUE(Clip.Load(Path, FMotionClipOptions{}, Error)) << Error;
	// The reciprocal of the file's frame time: 1 / 0.04 is 25.
	EXPECT_NEAR(Clip.GetFrameRate(), 25.0, 1e-6);
	ASSERT_EQ(Clip.GetFrameCount(), 3);
	// Each frame counts with its full time, the last one too: 3 x 0.04 is 0.12, not the 0.08
	// between the first frame and the last.
	EXPECT_NEAR(Clip.GetDuration(), 0.12, 1e-6);
	EXPECT_EQ(Clip.GetMapName(), "CMU");
	for (int Frame = 0; Frame < 3; ++Frame)
	{
		SCOPED_TRACE("frame " + std::to_string(Frame));
		ASSERT_NE(Clip.GetFrame(Frame).Find("Hips"), nullptr);
		// The root moves 10 units a frame, which is 0.1 m, with X mirrored: frame 2 is at -0.2.
		EXPECT_NEAR(Clip.GetFrame(Frame).Find("Hips")->LocalPosition.x, -0.1 * Frame, Tolerance);
	}
	// The knee bends in frame 2 alone, so a reader that mixed up frames or channels would show the
	// bend here.
	ExpectSameRotation(Clip.GetFrame(1).Find("LeftLowerLeg")->LocalRotation, Identity, "frame 1 knee");
	ExpectSameRotation(Clip.GetFrame(2).Find("LeftLowerLeg")->LocalRotation, FPoseQuat{-Half, 0, 0, Half}, "frame 2 knee");
}

TEST(MotionClip, MapFileNamesJointsAndParentsAreTheNearestMappedBones)
{
	const std::string Path = WriteStreamScratchFile("mapped.bvh", CmuLegBvh("0 0 0  0 0 0  0 90 0  0 0 0  0 0 0\n", 1));
	// LeftUpperLeg left out: the lower leg is then relative to Hips, with every joint between
	// (LHipJoint's turn included) composed in.
	const std::string Map = WriteStreamScratchFile("leg_map.json", R"({ "Hips": "Hips", "LeftUpperLeg": null, "LeftLowerLeg": "LeftLeg" })");
	FMotionClip Clip;
	std::string Error;
	FMotionClipOptions Options;
	Options.MapFile = Map;
	ASSERT_TRUE(Clip.Load(Path, Options, Error)) << Error;
	// The map goes by its file name without the folder; a built-in one goes by its own name, such
	// as "CMU".
	EXPECT_EQ(Clip.GetMapName(), "leg_map.json");
	// A bone mapped to null is dropped from the map rather than kept with an empty joint.
	EXPECT_EQ(Clip.GetJointMap(), (std::map<std::string, std::string>{{"Hips", "Hips"}, {"LeftLowerLeg", "LeftLeg"}}));
	const FHumanoidFrame& Frame = Clip.GetFrame(0);
	ASSERT_EQ(Frame.Bones.size(), 2u);
	const FHumanoidBonePose* Shin = Frame.Find("LeftLowerLeg");
	ASSERT_NE(Shin, nullptr);
	// The joint between them is mapped to no bone, so the parent is the nearest ancestor that is
	// mapped.
	EXPECT_EQ(Shin->ParentName, "Hips");
	// LHipJoint sits 10 units to the side. Its 90 degrees about X swing the 40 units of thigh and
	// 40 of shin below it from down to -Z, so the file's (10, 0, -80) becomes (-0.1, 0, -0.8).
	ExpectSamePosition(Shin->LocalPosition, FPoseVector{-0.1, 0, -0.8}, "LeftLowerLeg");
	ExpectSameRotation(Shin->LocalRotation, FPoseQuat{Half, 0, 0, Half}, "LeftLowerLeg");
}

TEST(MotionClip, BuiltInNamingIsChosenByTheJointsTheFileHas)
{
	struct FRow
	{
		std::string Path;
		std::string MapName;
		std::size_t Bones;
		std::string Hips;
	};
	// The leg file has four joints and is still recognised as CMU, with three bones, so a built-in
	// naming may list joints that a file lacks. In the mannequin row the bone Hips is driven by a
	// joint of another name, pelvis.
	const std::vector<FRow> Rows = {
		{CmuCapturePath(), "CMU", 24, "Hips"},
		{std::string(KELVIMO_SOURCE_DIR) + "/Examples/mannequin.bvh", "engine mannequin", 24, "pelvis"},
		{"/usr/share/assimp/models/BVH/Boxing_Toes.bvh", "Ab/Chest/Collar", 21, "Hips"},
		{std::string(KELVIMO_SOURCE_DIR) + "/Examples/clips/cmu_01_01_jump.bvh", "CMU", 24, "Hips"},
		{WriteStreamScratchFile("leg_only.bvh", CmuLegBvh("0 0 0  0 0 0  0 0 0  0 0 0  0 0 0\n", 1)), "CMU", 3, "Hips"},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Path);
		FMotionClip Clip;
		std::string Error;
		ASSERT_TRUE(Clip.Load(Row.Path, FMotionClipOptions{}, Error)) << Error;
		EXPECT_EQ(Clip.GetMapName(), Row.MapName);
		EXPECT_EQ(Clip.GetJointMap().size(), Row.Bones);
		EXPECT_EQ(Clip.GetJointMap().at("Hips"), Row.Hips);
		// Each mapped joint gives one bone in the frame, neither more nor fewer.
		EXPECT_EQ(Clip.GetFrame(0).Bones.size(), Row.Bones);
		// Hips comes first whatever its joint is called, since the other bones are placed relative
		// to it.
		EXPECT_EQ(Clip.GetFrame(0).Bones.front().Name, "Hips");
	}
}

TEST(MotionClip, CmuCaptureReadsEveryHumanoidBoneAtItsRateAndLength)
{
	FMotionClip Clip;
	std::string Error;
	ASSERT_TRUE(Clip.Load(CmuCapturePath(), FMotionClipOptions{}, Error)) << Error;
	// "Frames: 2752", "Frame Time: .0083333".
	EXPECT_EQ(Clip.GetFrameCount(), 2752);
	// The file rounds its frame time, and 1 / 0.0083333 is about 120.0005, so the tolerance is
	// wider than for the 25 fps file.
	EXPECT_NEAR(Clip.GetFrameRate(), 120.0, 0.01);

	// The same word can mean different parts on the two sides: the humanoid Spine is CMU's
	// LowerBack, and CMU's Spine is the humanoid Chest. The comparison is exact, so a bone too
	// many fails as much as one missing.
	const std::map<std::string, std::string> Expected = {
		{"Hips", "Hips"},
		{"Spine", "LowerBack"},
		{"Chest", "Spine"},
		{"UpperChest", "Spine1"},
		{"Neck", "Neck"},
		{"Head", "Head"},
		{"LeftShoulder", "LeftShoulder"},
		{"LeftUpperArm", "LeftArm"},
		{"LeftLowerArm", "LeftForeArm"},
		{"LeftHand", "LeftHand"},
		{"LeftMiddleProximal", "LeftFingerBase"},
		{"RightShoulder", "RightShoulder"},
		{"RightUpperArm", "RightArm"},
		{"RightLowerArm", "RightForeArm"},
		{"RightHand", "RightHand"},
		{"RightMiddleProximal", "RightFingerBase"},
		{"LeftUpperLeg", "LeftUpLeg"},
		{"LeftLowerLeg", "LeftLeg"},
		{"LeftFoot", "LeftFoot"},
		{"LeftToes", "LeftToeBase"},
		{"RightUpperLeg", "RightUpLeg"},
		{"RightLowerLeg", "RightLeg"},
		{"RightFoot", "RightFoot"},
		{"RightToes", "RightToeBase"},
	};
	EXPECT_EQ(Clip.GetJointMap(), Expected);

	// The first frame line starts with the Hips position 9.3722 17.8693 -17.3198 (centimetres).
	const FHumanoidFrame& First = Clip.GetFrame(0);
	// Each number is divided by 100 and X changes sign: 9.3722 becomes -0.093722, while Y and Z
	// keep their signs.
	ExpectSamePosition(First.Find("Hips")->LocalPosition, FPoseVector{-0.093722, 0.178693, -0.173198}, "Hips");
	// Neck1 lies between Neck and Head in the file; LHipJoint between Hips and the upper leg.
	EXPECT_EQ(First.Find("Head")->ParentName, "Neck");
	// Only mapped bones can be parents, because a receiver is never sent a joint such as
	// LHipJoint.
	EXPECT_EQ(First.Find("LeftUpperLeg")->ParentName, "Hips");
	EXPECT_EQ(First.Find("LeftShoulder")->ParentName, "UpperChest");
}

TEST(MotionClip, LocalsComposedFromHipsGiveEveryBonesPlaceInTheAvatar)
{
	// What a receiver does with the stream: a parent's placement times the child's local.
	FMotionClip Clip;
	std::string Error;
	ASSERT_TRUE(Clip.Load(CmuCapturePath(), FMotionClipOptions{}, Error)) << Error;
	// The first frame, one in between and the last of the 2752, so an error that builds up along
	// the clip would show.
	for (const int FrameIndex : {0, 700, 2751})
	{
		const FHumanoidFrame& Frame = Clip.GetFrame(FrameIndex);
		// Filled while the bones are walked, so each bone finds its parent's finished placement
		// here, provided parents come first in the frame.
		std::map<std::string, std::pair<FPoseVector, FPoseQuat>> Composed;
		for (const FHumanoidBonePose& Bone : Frame.Bones)
		{
			SCOPED_TRACE("frame " + std::to_string(FrameIndex) + " " + Bone.Name);
			FPoseVector Position = Bone.LocalPosition;
			FPoseQuat Rotation = Bone.LocalRotation;
			// A bone without a parent is the root: its local placement is already its global one.
			if (!Bone.ParentName.empty())
			{
				// Checked before the lookup, since at() throws on a name that is absent. It also
				// holds the reader to listing a parent ahead of its children.
				ASSERT_EQ(Composed.count(Bone.ParentName), 1u) << "parent after child";
				const auto& [ParentPosition, ParentRotation] = Composed.at(Bone.ParentName);
				// The child's offset is given in the parent's axes, so it is turned by the
				// parent's rotation before the parent's position is added.
				Position = ParentPosition + kelvimo_math::rotate(ParentRotation, Bone.LocalPosition);
				// Parent on the left, child on the right; quaternion products depend on the order,
				// and the other one would turn the child about the wrong axes.
				Rotation = ParentRotation * Bone.LocalRotation;
			}
			Composed[Bone.Name] = {Position, Rotation};
			ExpectSamePosition(Position, Bone.GlobalPosition, Bone.Name);
			ExpectSameRotation(Rotation, Bone.GlobalRotation, Bone.Name);
		}
	}
}

namespace
{
	// A performer whose rest pose is no T-pose: thighs 20 degrees apart from the vertical (as CMU's
	// are), shins straight down, the left arm hanging at the side. Channels, in file order: Hips (6),
	// then three each for LeftUpLeg, LeftLeg, RightUpLeg, RightLeg, LowerBack, LeftShoulder, LeftArm,
	// LeftForeArm.
	std::string SplayedRestBvh(const std::string& Motion)
	{
		// Z, X, Y is the order in which the motion line has to give the three angles of each
		// joint.
		const std::string Rotations = "\t\tCHANNELS 3 Zrotation Xrotation Yrotation\n";
		// Writes one joint with its child text already inside, so the skeleton is built from the
		// End Sites outwards. Each joint takes three numbers from the motion line, in the order in
		// which it appears in the file: with the root's six that makes 30.
		const auto Joint = [&Rotations](const std::string& Name, const std::string& Offset, const std::string& Inside) {
			return "JOINT " + Name + "\n{\n\tOFFSET " + Offset + "\n" + Rotations + Inside + "}\n";
		};
		// Gives the last joint of each chain an end, so that it has a direction too: straight
		// down.
		const std::string End = "End Site\n{\n\tOFFSET 0 -20 0\n}\n";
		// 40 units along (sin 20, -cos 20, 0), outwards on each side (+X is the performer's left).
		return "HIERARCHY\nROOT Hips\n{\n\tOFFSET 0 0 0\n\tCHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n" + Joint("LeftUpLeg", "10 0 0", Joint("LeftLeg", "13.680806 -37.587705 0", End)) + Joint("RightUpLeg", "-10 0 0", Joint("RightLeg", "-13.680806 -37.587705 0", End)) + Joint("LowerBack", "0 10 0", Joint("LeftShoulder", "5 20 0", Joint("LeftArm", "10 0 0", Joint("LeftForeArm", "0 -30 0", End)))) + "}\nMOTION\nFrames: 1\nFrame Time: 0.04\n" + Motion + "\n";
	}
}

// A VMC rotation is relative to the humanoid T-pose. A clip whose rest pose is something else is sent
// relative to the T-pose, unless asked to keep its own rest pose (for a character made from the file).
TEST(MotionClip, RotationsAreRelativeToTheTPoseUnlessTheRestPoseIsKept)
{
	const FPoseVector Down{0, -1, 0};
	// The performer's left in Unity's frame. In the file it is +X.
	const FPoseVector Left{-1, 0, 0};
	// Multiplied by the thigh's 40 units, these give the numbers in the file's offsets: 13.680806
	// and 37.587705.
	const double Sin20 = std::sin(20.0 * 3.14159265358979323846 / 180.0);
	const double Cos20 = std::cos(20.0 * 3.14159265358979323846 / 180.0);
	struct FRow
	{
		const char* Name;
		const char* Motion;
		bool bKeepRestPose;
		// Where the bone's T-pose direction ends up under its global rotation (Unity's frame).
		std::vector<std::tuple<std::string, FPoseVector, FPoseVector>> Directions;
	};
	// In the second row, -20 degrees about Z turns the left thigh from its splayed rest to
	// straight down, the shin's +20 cancels the turn it inherits, and 90 at the arm raises it from
	// down to the side. That pose is the T-pose, so each direction stays as it is. The third row
	// has the same motion, but its starting directions are those of the file's rest pose, because
	// a turn of zero then means that pose.
	const std::vector<FRow> Rows = {
		{"rest pose, sent from the T-pose: each bone turns from its T-pose direction to its rest one",
			"0 0 0 0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0  0 0 0", false,
			{{"LeftUpperLeg", Down, {-Sin20, -Cos20, 0}}, {"RightUpperLeg", Down, {Sin20, -Cos20, 0}}, {"LeftLowerLeg", Down, Down},
				{"LeftUpperArm", Left, Down}}},
		{"thighs brought in and the arm raised to the side: the T-pose itself", "0 0 0 0 0 0  -20 0 0  20 0 0  20 0 0  -20 0 0  0 0 0  0 0 0  90 0 0  0 0 0",
			false, {{"LeftUpperLeg", Down, Down}, {"RightUpperLeg", Down, Down}, {"LeftLowerLeg", Down, Down}, {"LeftUpperArm", Left, Left}}},
		{"the same frame from the kept rest pose: the turns as the file has them",
			"0 0 0 0 0 0  -20 0 0  20 0 0  20 0 0  -20 0 0  0 0 0  0 0 0  90 0 0  0 0 0", true,
			{{"LeftUpperLeg", {-Sin20, -Cos20, 0}, Down}, {"LeftUpperArm", Down, Left}}},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		FMotionClip Clip;
		std::string Error;
		FMotionClipOptions Options;
		Options.bKeepRestPose = Row.bKeepRestPose;
		ASSERT_TRUE(Clip.Load(WriteStreamScratchFile("splayed.bvh", SplayedRestBvh(Row.Motion)), Options, Error)) << Error;
		const FHumanoidFrame& Frame = Clip.GetFrame(0);
		for (const auto& [Name, From, To] : Row.Directions)
		{
			const FHumanoidBonePose* Bone = Frame.Find(Name);
			ASSERT_NE(Bone, nullptr) << Name;
			// Turning the starting direction by the global rotation tests where the limb points. A
			// twist of the bone about its own length would not show in this check.
			ExpectSamePosition(kelvimo_math::rotate(Bone->GlobalRotation, From), To, Name);
		}
		// The locals still compose into the globals, which is all a receiver has.
		const FHumanoidBonePose* Thigh = Frame.Find("LeftUpperLeg");
		const FHumanoidBonePose* Shin = Frame.Find("LeftLowerLeg");
		ASSERT_TRUE(Thigh != nullptr && Shin != nullptr);
		// The shin's local rotation has to be made from the corrected global rotations of both
		// bones. Correcting the globals alone would leave the receiver with a different pose.
		ExpectSameRotation(Thigh->GlobalRotation * Shin->LocalRotation, Shin->GlobalRotation, "LeftLowerLeg");
	}
}

TEST(MotionClip, UnreadableFilesAndMapsGiveOneSentenceNamingTheFile)
{
	const std::string Leg = CmuLegBvh("0 0 0  0 0 0  0 0 0  0 0 0  0 0 0\n", 1);
	const std::string LegPath = WriteStreamScratchFile("good_leg.bvh", Leg);
	std::string NoHips = Leg;
	int Renamed = 0;
	// Renames all four joints, so that no built-in naming finds one it knows. The word before the
	// space is kept: "ROOT Hips" becomes "ROOT joint_0", and the file stays a well-formed BVH.
	for (const std::string Name : {"ROOT Hips", "JOINT LHipJoint", "JOINT LeftUpLeg", "JOINT LeftLeg"})
	{
		NoHips.replace(NoHips.find(Name), Name.size(), Name.substr(0, Name.find(' ')) + " joint_" + std::to_string(Renamed++));
	}
	struct FRow
	{
		const char* Name;
		std::string Path;
		std::string MapFile;
		// The file the sentence must name, and words that say what is wrong.
		std::string Named;
		std::string Says;
	};
	const std::string Missing = StreamScratchFolder() + "/absent.bvh";
	const std::string Text = WriteStreamScratchFile("notes.bvh", "hello, this is not motion\n");
	const std::string Gltf = std::string(KELVIMO_SOURCE_DIR) + "/Examples/mannequin.gltf";
	// Ends after two of the three offset numbers.
	const std::string Truncated = WriteStreamScratchFile("truncated.bvh", "HIERARCHY\nROOT Hips\n{\n\tOFFSET 0 0\n");
	std::string WordForNumber = Leg;
	// 13 is the length of the text searched for, so the line keeps its three words and differs
	// only in the middle one.
	WordForNumber.replace(WordForNumber.find("OFFSET 10 0 0"), 13, "OFFSET 10 zero 0");
	const std::string BadOffset = WriteStreamScratchFile("bad_offset.bvh", WordForNumber);
	std::string UnknownChannel = Leg;
	// The search is for the three names together, but only the first nine characters, "Zrotation",
	// are replaced.
	UnknownChannel.replace(UnknownChannel.find("Zrotation Xrotation Yrotation"), 9, "Wrotation");
	const std::string BadChannel = WriteStreamScratchFile("bad_channel.bvh", UnknownChannel);
	std::string WordInFrames = Leg;
	// Searching from the end lands in the frame line and not in an offset of the hierarchy.
	WordInFrames.replace(WordInFrames.rfind("0 0 0"), 1, "x");
	const std::string BadFrame = WriteStreamScratchFile("bad_frame.bvh", WordInFrames);
	// Well formed, with a count of 0 and no frame lines, so what is refused is the lack of motion
	// and not the syntax.
	const std::string NoFrames = WriteStreamScratchFile("no_frames.bvh", CmuLegBvh("", 0));
	const std::string NoMotion = WriteStreamScratchFile("no_motion.bvh", Leg.substr(0, Leg.find("MOTION")));
	const std::string Unnamed = WriteStreamScratchFile("no_hips.bvh", NoHips);
	const std::string BadJson = WriteStreamScratchFile("bad.json", "{ \"Hips\": ");
	const std::string UnknownBone = WriteStreamScratchFile("tail.json", R"({ "Hips": "Hips", "Tail": "LeftLeg" })");
	const std::string AbsentJoint = WriteStreamScratchFile("absent_joint.json", R"({ "Hips": "Hips", "LeftHand": "LeftWrist" })");
	const std::string MapNoHips = WriteStreamScratchFile("map_no_hips.json", R"({ "LeftUpperLeg": "LeftUpLeg" })");
	// A chain of 30,000 nested joints, far past the 1000 levels the error sentence names. A reader
	// that calls itself for each level without a limit could run out of stack here.
	std::string Deep = "HIERARCHY\nROOT Hips\n{\nOFFSET 0 0 0\nCHANNELS 3 Zrotation Xrotation Yrotation\n";
	for (int Level = 0; Level < 30000; ++Level)
	{
		Deep += "JOINT j" + std::to_string(Level) + "\n{\nOFFSET 0 1 0\nCHANNELS 3 Zrotation Xrotation Yrotation\n";
	}
	Deep += "End Site\n{\nOFFSET 0 1 0\n}\n";
	// Runs once more than the loop above, because the root's brace has to be closed as well; the
	// End Site has closed its own.
	for (int Level = 0; Level <= 30000; ++Level)
	{
		Deep += "}\n";
	}
	// The frame line holds three numbers where this many joints would need 90,003, so the depth
	// has to be reported before the motion is read.
	Deep += "MOTION\nFrames: 1\nFrame Time: 0.04\n0 0 0\n";
	const std::string TooDeep = WriteStreamScratchFile("deep.bvh", Deep);
	std::string Claims = Leg;
	// More than a signed 32-bit integer can hold, so the count must not wrap on its way into the
	// sentence. Each frame of the leg file has 15 numbers: six for the root and three for each of
	// the other three joints.
	Claims.replace(Claims.find("Frames: 1"), 9, "Frames: 4000000000");
	const std::string Boastful = WriteStreamScratchFile("four_billion_frames.bvh", Claims);
	// In the map rows the clip itself is good, so the sentence has to name the map file instead.
	// Where a map names a joint the clip lacks, it names both files, since either may be the one
	// to change.
	const std::vector<FRow> Rows = {
		{"missing file", Missing, "", Missing, "no such file"},
		{"30,000 joints deep", TooDeep, "", TooDeep, "its joints nest more than 1000 levels deep"},
		{"four billion frames claimed", Boastful, "", Boastful, "it claims 4000000000 frames of 15 numbers"},
		{"a folder", StreamScratchFolder(), "", StreamScratchFolder(), "it is a folder, not a file"},
		{"text", Text, "", Text, "it is not a BVH file (it does not start with HIERARCHY)"},
		{"a glTF model", Gltf, "", Gltf, "it is not a BVH file (it does not start with HIERARCHY)"},
		{"cut short", Truncated, "", Truncated, "the file ends inside an OFFSET"},
		{"no MOTION section", NoMotion, "", NoMotion, "the file ends before its MOTION section"},
		{"a word for an offset", BadOffset, "", BadOffset, "line 8: OFFSET needs three numbers, not \"zero\""},
		{"an unknown channel", BadChannel, "", BadChannel, "\"Wrotation\" is not a channel"},
		{"a word among the frame numbers", BadFrame, "", BadFrame, "frame 1 holds \"x\" where a number belongs"},
		{"zero frames", NoFrames, "", NoFrames, "holds no motion"},
		{"no joint for Hips", Unnamed, "", Unnamed, "no joint for Hips"},
		{"map missing", LegPath, StreamScratchFolder() + "/absent.json", StreamScratchFolder() + "/absent.json", "no such file"},
		{"map not JSON", LegPath, BadJson, BadJson, "not a JSON object"},
		{"map names a bone that is not humanoid", LegPath, UnknownBone, UnknownBone, "\"Tail\", which is not one of the humanoid bones"},
		{"map names a joint the file lacks", LegPath, AbsentJoint, AbsentJoint, "LeftHand to \"LeftWrist\", which " + LegPath + " has no joint"},
		{"map without Hips", LegPath, MapNoHips, MapNoHips, "no joint for Hips"},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		FMotionClip Clip;
		std::string Error;
		FMotionClipOptions Options;
		Options.MapFile = Row.MapFile;
		EXPECT_FALSE(Clip.Load(Row.Path, Options, Error));
		EXPECT_NE(Error.find(Row.Named), std::string::npos) << Error;
		EXPECT_NE(Error.find(Row.Says), std::string::npos) << Error;
		// The sentence has to fit on one line, without a trailing newline.
		EXPECT_EQ(Error.find('\n'), std::string::npos) << Error;
		// Nothing of the importer's own wording reaches the user.
		for (const char* Foreign : {"Expected", "Unexpected", "Cannot parse", "exception", "parse_error", "BVH:"})
		{
			EXPECT_EQ(Error.find(Foreign), std::string::npos) << Error;
		}
		// A failed load leaves the clip empty, even when the hierarchy was read before the error
		// turned up, as with the bad frame number.
		EXPECT_EQ(Clip.GetFrameCount(), 0);
	}
}
