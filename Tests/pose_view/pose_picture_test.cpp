// The picture of a posed skeleton, read back with cairo's own PNG reader: where the bones are
// drawn, which way the views face, one scale for both, and poses that cannot be drawn.

#include "formats/pose_picture.h"
#include "pose_view_files.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

using namespace HeadlessEditor;

namespace
{
	// One pixel's colour, each channel from 0 to 255. The channels are plain ints, so the colour
	// tests below can add margins to them, such as R + 60, without wrapping past 255.
	struct FRgb
	{
		int R = 0;
		int G = 0;
		int B = 0;
	};

	// Cairo surfaces are reference counted and belong to the library, so the unique_ptr in FPng
	// has to let go of one through cairo_surface_destroy and not through delete.
	struct FSurfaceDeleter
	{
		void operator()(cairo_surface_t* Surface) const
		{
			cairo_surface_destroy(Surface);
		}
	};

	// Owns one decoded picture. The constructor does not throw when the file is absent or broken:
	// cairo then hands back a surface in an error state, not a null pointer. A test therefore has
	// to assert IsRead() before it samples pixels with At().
	class FPng
	{
	public:
		explicit FPng(const std::string& Path)
			: Surface(cairo_image_surface_create_from_png(Path.c_str()))
		{
		}
		bool IsRead() const
		{
			return cairo_surface_status(Surface.get()) == CAIRO_STATUS_SUCCESS;
		}
		int Width() const
		{
			return cairo_image_surface_get_width(Surface.get());
		}
		int Height() const
		{
			return cairo_image_surface_get_height(Surface.get());
		}
		// Takes picture coordinates as the layout gives them and reads the nearest whole pixel, so
		// (10.4, 19.6) reads column 10, row 20. There is no range check: the caller must stay
		// within Width() and Height().
		FRgb At(double X, double Y) const
		{
			const int Column = static_cast<int>(std::lround(X));
			const int Row = static_cast<int>(std::lround(Y));
			const unsigned char* Data = cairo_image_surface_get_data(Surface.get());
			// Rows are stepped by the stride and not by Width() * 4, because cairo may pad each
			// row. Cairo keeps a pixel as one 32-bit word in the machine's own byte order, so the
			// word is read whole and then shifted, and the byte order does not matter.
			const std::uint32_t Pixel = *reinterpret_cast<const std::uint32_t*>(Data + Row * cairo_image_surface_get_stride(Surface.get()) + Column * 4);
			// The top byte, alpha or unused, is dropped. The word 0xff3060c0, for example, gives R
			// 48, G 96, B 192.
			return FRgb{static_cast<int>((Pixel >> 16) & 0xff), static_cast<int>((Pixel >> 8) & 0xff), static_cast<int>(Pixel & 0xff)};
		}

	private:
		std::unique_ptr<cairo_surface_t, FSurfaceDeleter> Surface;
	};

	// Blue must lead red by more than 60 and green by more than 40. The colour 48, 96, 192 passes,
	// since 192 > 108 and 192 > 136; white and every grey fail, because their channels are equal.
	bool IsBoneColour(const FRgb& Colour)
	{
		return Colour.B > Colour.R + 60 && Colour.B > Colour.G + 40;
	}

	// Exact on purpose: a pixel that a line's smoothed edge has tinted even slightly no longer
	// counts as background.
	bool IsWhite(const FRgb& Colour)
	{
		return Colour.R == 255 && Colour.G == 255 && Colour.B == 255;
	}

	// Equal channels alone would let white through, so the value must also be below 230.
	bool IsGrey(const FRgb& Colour)
	{
		return Colour.R < 230 && Colour.R == Colour.G && Colour.G == Colour.B;
	}

	// The midpoint of a bone: from (0, 0, 120) to (0, -60, 120) it is (0, -30, 120).
	FPoseVector Between(const FPoseVector& A, const FPoseVector& B)
	{
		return (A + B) * 0.5;
	}

	// A small figure with plain names (so nothing is labelled over the lines): a trunk up from the
	// ground, an arm out to the character's left (-Y) and a "nose" pointing forward (+X).
	FPosedSkeleton SmallFigure()
	{
		FPosedSkeleton Pose;
		// The refusal cases further down switch this on, because two of them damage a rotation and
		// expect it to be reported.
		Pose.bHasRotations = false;
		// Each row is name, parent index, then position and rotation. Positions are measured from
		// the figure's origin and not from the parent: "c" has the same Z of 120 as its parent
		// "b". Tests reach these bones by index, so their order matters.
		Pose.Bones = {
			{"a", -1, {{0, 0, 0}, {}}},
			{"b", 0, {{0, 0, 120}, {}}},
			{"c", 1, {{0, -60, 120}, {}}},
			{"d", 1, {{40, 0, 160}, {}}},
		};
		return Pose;
	}

	// Gives each test its own figure, and keeps the picture on disk beside the layout computed for
	// it, so that a test can ask the layout where something is and then look at that pixel.
	class PosePictureTest : public ::testing::Test
	{
	protected:
		const std::string Path = ScratchPath("figure.png");
		FPosedSkeleton Pose = SmallFigure();
		FPosePictureLayout Layout;

		// Writes the file and computes the layout from the same pose and options; if the two
		// differed, the sampled points would not match the drawing. It returns void because the
		// ASSERT macros need a bare return.
		void Draw()
		{
			FPosePictureOptions Options;
			Options.Title = "figure.json";
			std::string Error;
			ASSERT_TRUE(WritePosePicture(Pose, Path, Options, Error)) << Error;
			ASSERT_TRUE(ComputePosePictureLayout(Pose, Options, Layout, Error)) << Error;
		}
	};
}

TEST_F(PosePictureTest, IsAPngOfTheAskedSizeOnWhite)
{
	Draw();

	std::ifstream File(Path, std::ios::binary);
	char Signature[8] = {};
	File.read(Signature, 8);
	// Both strings are built with an explicit length because the 8-byte buffer has no terminator.
	// The buffer starts as zeros, so a file that is too short fails the comparison.
	EXPECT_EQ(std::string(Signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
	const FPng Png(Path);
	ASSERT_TRUE(Png.IsRead());
	// Draw() sets only the title, so these are the default measures. The tests below build on
	// them: a width of 1200 puts the border between the two views at 600.
	EXPECT_EQ(Png.Width(), 1200);
	EXPECT_EQ(Png.Height(), 800);
	// Below the ground, far from the figure, in each view.
	EXPECT_TRUE(IsWhite(Png.At(10, 790)));
	EXPECT_TRUE(IsWhite(Png.At(1190, 790)));
}

TEST_F(PosePictureTest, BonesAreDrawnWhereTheProjectionPutsThemInBothViews)
{
	Draw();
	const FPng Png(Path);
	ASSERT_TRUE(Png.IsRead());

	// Starts at 1 because bone 0 is the root, whose parent index of -1 must not be used to look up
	// a bone.
	for (std::size_t Index = 1; Index < Pose.Bones.size(); ++Index)
	{
		SCOPED_TRACE("bone " + Pose.Bones[Index].Name);
		const FPoseVector& From = Pose.Bones[Pose.Bones[Index].ParentIndex].Transform.translation;
		const FPoseVector& To = Pose.Bones[Index].Transform.translation;
		// Pointers to the two projection methods, so that the same checks run on the front and the
		// side view.
		for (const auto Project : {&FPosePictureLayout::Front, &FPosePictureLayout::Side})
		{
			const FPicturePoint Start = (Layout.*Project)(From);
			const FPicturePoint End = (Layout.*Project)(To);
			// A bone seen end on is only its joint's dot.
			if (std::hypot(End.X - Start.X, End.Y - Start.Y) < 20.0)
			{
				continue;
			}
			const FPicturePoint Middle = (Layout.*Project)(Between(From, To));
			EXPECT_TRUE(IsBoneColour(Png.At(Middle.X, Middle.Y)));
			// A few pixels across the line from its middle is background again.
			const double Length = std::hypot(End.X - Start.X, End.Y - Start.Y);
			// The line's direction turned by a quarter and scaled to 10 pixels. For a bone drawn
			// from (300, 700) to (300, 400) the length is 300, which gives AcrossX = 10 and
			// AcrossY = 0: one sample to each side of the line.
			const double AcrossX = -(End.Y - Start.Y) / Length * 10.0;
			const double AcrossY = (End.X - Start.X) / Length * 10.0;
			EXPECT_TRUE(IsWhite(Png.At(Middle.X + AcrossX, Middle.Y + AcrossY)));
			EXPECT_TRUE(IsWhite(Png.At(Middle.X - AcrossX, Middle.Y - AcrossY)));
		}
	}
	// The ground line, in each view, away from the figure.
	EXPECT_TRUE(IsGrey(Png.At(30, Layout.GroundY)));
	// The side view starts at 600, so this is the same spot, 30 pixels in from the view's left
	// edge.
	EXPECT_TRUE(IsGrey(Png.At(600 + 30, Layout.GroundY)));
}

TEST_F(PosePictureTest, ViewsFaceAsTheCaptionSaysAtOneScaleInsideTheirHalves)
{
	Draw();
	// These indices follow the order of SmallFigure(): 1 is the top of the trunk, 2 the end of the
	// arm, 3 the end of the nose.
	const FPoseVector& Trunk = Pose.Bones[1].Transform.translation;
	const FPoseVector& LeftHand = Pose.Bones[2].Transform.translation;
	const FPoseVector& Nose = Pose.Bones[3].Transform.translation;

	// Front: the character's left is on the picture's right. Side: it faces the picture's left.
	EXPECT_GT(Layout.Front(LeftHand).X, Layout.Front(Trunk).X);
	EXPECT_LT(Layout.Side(Nose).X, Layout.Side(Trunk).X);
	// Up is up, and the ground is at Z = 0 in both.
	EXPECT_LT(Layout.Front(Trunk).Y, Layout.Front(Pose.Bones[0].Transform.translation).Y);
	// Bone "a" stands at Z = 0, so its projected height is the ground line itself.
	EXPECT_DOUBLE_EQ(Layout.Front(Pose.Bones[0].Transform.translation).Y, Layout.GroundY);
	EXPECT_DOUBLE_EQ(Layout.Side(Pose.Bones[0].Transform.translation).Y, Layout.GroundY);

	// 60 cm of arm across the front view and 40 cm of nose along the side view, at one scale.
	const double FrontPixels = Layout.Front(LeftHand).X - Layout.Front(Trunk).X;
	// Subtracted the other way round from the front view, because the nose points to the picture's
	// left and the distance has to come out positive.
	const double SidePixels = Layout.Side(Trunk).X - Layout.Side(Nose).X;
	// Pixels per centimetre in each view: at a scale of 4, the arm would be 240 pixels for 60 cm
	// and the nose 160 for 40 cm, both 4.
	EXPECT_NEAR(FrontPixels / 60.0, SidePixels / 40.0, 1e-9);
	// Heights must agree as well: the nose ends 40 cm above the trunk's top, and that has to be
	// the same number of pixels in both views.
	EXPECT_NEAR(Layout.Front(Trunk).Y - Layout.Front(Nose).Y, Layout.Side(Trunk).Y - Layout.Side(Nose).Y, 1e-9);

	for (const FPosedBone& Bone : Pose.Bones)
	{
		SCOPED_TRACE(Bone.Name);
		const FPicturePoint Front = Layout.Front(Bone.Transform.translation);
		const FPicturePoint Side = Layout.Side(Bone.Transform.translation);
		EXPECT_GT(Front.X, 0.0);
		EXPECT_LT(Front.X, 600.0);
		EXPECT_GT(Side.X, 600.0);
		EXPECT_LT(Side.X, 1200.0);
		EXPECT_GT(Front.Y, 64.0);
		EXPECT_LT(Front.Y, 800.0);
	}
	// Fitted: the figure's height fills a good part of the picture, not a corner of it.
	EXPECT_GT(Layout.Front(Pose.Bones[0].Transform.translation).Y - Layout.Front(Nose).Y, 400.0);
}

TEST(PosePicture, OneBoneAtTheOriginStillDraws)
{
	FPosedSkeleton Pose;
	Pose.Bones = {{"root", -1, {}}};
	const std::string Path = ScratchPath("one_bone.png");
	std::string Error;

	ASSERT_TRUE(WritePosePicture(Pose, Path, FPosePictureOptions{}, Error)) << Error;
	FPosePictureLayout Layout;
	ASSERT_TRUE(ComputePosePictureLayout(Pose, FPosePictureOptions{}, Layout, Error));
	// A single bone has no extent. A scale found by dividing by that extent would be infinite or
	// NaN, and every projected point with it.
	EXPECT_TRUE(std::isfinite(Layout.PixelsPerCentimetre));
	const FPng Png(Path);
	ASSERT_TRUE(Png.IsRead());
	// The joint's dot, in the front view.
	const FRgb Dot = Png.At(Layout.Front({}).X, Layout.Front({}).Y);
	EXPECT_FALSE(IsWhite(Dot));
}

TEST(PosePicture, LabelsThePelvisHeadHandsAndFeetByTheBoneMapOrByTheirNames)
{
	FPosedSkeleton Pose;
	Pose.bHasRotations = false;
	// Every bone sits on the same spot, since only names count here. "root" and "spine_01" must
	// stay without a label, and "Grip_L" is found only once a bone map names it.
	for (const char* Name : {"root", "pelvis", "spine_01", "head", "hand_l", "hand_r", "foot_l", "foot_r", "Grip_L"})
	{
		// The first bone becomes the root and the others its children, which keeps the list to a
		// single root with parents before children.
		Pose.Bones.push_back({Name, Pose.Bones.empty() ? -1 : 0, {}});
	}
	// Drops the bone indices but keeps the sequence, so the comparisons below check the order of
	// the labels too.
	const auto LabelOf = [&](const std::vector<std::pair<int, std::string>>& Labels) {
		std::vector<std::string> Names;
		for (const auto& Label : Labels)
		{
			Names.push_back(Label.second);
		}
		return Names;
	};

	EXPECT_EQ(LabelOf(FindLabelledBones(Pose, FPosePictureOptions{})),
		(std::vector<std::string>{"pelvis", "head", "hand_l", "hand_r", "foot_l", "foot_r"}));

	// A bone map wins over the usual names; names compare without case, as bone names do.
	FPosePictureOptions Mapped;
	Mapped.JointBones = {{"l_hand", "grip_l"}, {"head", "spine_01"}};
	// The order goes by joint and not by the bone list: "Grip_L" is the last bone yet takes the
	// left hand's place. The label keeps the bone's own spelling, not the map's "grip_l", and
	// joints that the map leaves out still fall back on the usual names.
	EXPECT_EQ(LabelOf(FindLabelledBones(Pose, Mapped)), (std::vector<std::string>{"pelvis", "spine_01", "Grip_L", "hand_r", "foot_l", "foot_r"}));

	// CMU's naming.
	FPosedSkeleton Cmu;
	for (const char* Name : {"Hips", "Head", "LeftHand", "RightHand", "LeftFoot", "RightFoot"})
	{
		Cmu.Bones.push_back({Name, Cmu.Bones.empty() ? -1 : 0, {}});
	}
	EXPECT_EQ(LabelOf(FindLabelledBones(Cmu, FPosePictureOptions{})), (std::vector<std::string>{"Hips", "Head", "LeftHand", "RightHand", "LeftFoot", "RightFoot"}));
}

TEST(PosePicture, PosesThatCannotBeDrawnAreRefusedWithASentenceAndNoFile)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const double Infinity = std::numeric_limits<double>::infinity();
	struct FCase
	{
		std::string Name;
		FPosedSkeleton Pose;
		// Only the end of the message; the part naming the picture is put in front of it when it
		// is compared.
		std::string Expected;
	};
	// Makes a fresh small figure and lets Change damage one thing in it, so that each refusal can
	// be traced to that one change.
	const auto Figure = [](auto Change) {
		FPosedSkeleton Pose = SmallFigure();
		Pose.bHasRotations = true;
		Change(Pose);
		return Pose;
	};
	const std::vector<FCase> Cases = {
		{"no bones", FPosedSkeleton{}, "the pose has no bones"},
		{"NaN position", Figure([&](FPosedSkeleton& Pose) {
			 Pose.Bones[2].Transform.translation.y = NaN;
		 }),
			"bone \"c\" has a position that is not a number"},
		{"infinite position", Figure([&](FPosedSkeleton& Pose) {
			 Pose.Bones[1].Transform.translation.z = Infinity;
		 }),
			"bone \"b\" has a position that is not a number"},
		{"NaN rotation", Figure([&](FPosedSkeleton& Pose) {
			 Pose.Bones[3].Transform.rotation.w = NaN;
		 }),
			"bone \"d\" has a rotation that is not a usable quaternion"},
		{"zero quaternion", Figure([&](FPosedSkeleton& Pose) {
			 Pose.Bones[0].Transform.rotation = {0, 0, 0, 0};
		 }),
			"bone \"a\" has a rotation that is not a usable quaternion"},
		{"parent after the child", Figure([&](FPosedSkeleton& Pose) {
			 // Bone 1 now names bone 3 as its parent. The index exists, but it comes later in the
			 // list, and parents have to come first.
			 Pose.Bones[1].ParentIndex = 3;
		 }),
			"bone \"b\" has no parent before it in the bone list"},
		{"second root", Figure([&](FPosedSkeleton& Pose) {
			 Pose.Bones[2].ParentIndex = -1;
		 }),
			"bone \"c\" is a second root; a skeleton has one"},
		{"one name twice", Figure([&](FPosedSkeleton& Pose) {
			 Pose.Bones[3].Name = "b";
		 }),
			"two bones are named \"b\""},
		{"too far apart to draw", Figure([&](FPosedSkeleton& Pose) {
			 // The distance, 3.4e308, is beyond the largest double, about 1.8e308, and overflows
			 // to infinity although both positions are finite. That is why the expected message
			 // says "more than" and gives no measured span.
			 Pose.Bones[2].Transform.translation.y = -1.7e308;
			 Pose.Bones[3].Transform.translation.y = 1.7e308;
		 }),
			"the pose is too large to draw: it spans more than 1e+308 m, and a view holds 480 by 656 m at the least scale, 1 m = 1 px"},
		{"1e30 cm tall", Figure([&](FPosedSkeleton& Pose) {
			 // This span still fits a double: 1e30 cm is 1e28 m, the figure the message reports.
			 Pose.Bones[3].Transform.translation.z = 1e30;
		 }),
			"the pose is too large to draw: it spans 1e+28 m, and a view holds 480 by 656 m at the least scale, 1 m = 1 px"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const std::string Path = ScratchPath("refused.png");
		// Clears what an earlier case or run may have left, so that the check after the call
		// speaks of this call alone.
		std::filesystem::remove(Path);
		std::string Error;

		EXPECT_FALSE(WritePosePicture(Case.Pose, Path, FPosePictureOptions{}, Error));
		EXPECT_EQ(Error, "cannot draw the picture " + Path + ": " + Case.Expected);
		EXPECT_FALSE(std::filesystem::exists(Path));
	}
}

namespace
{
	// The engine mannequin's shape, T-posed and facing +X: a root bone on the ground under the
	// pelvis, and the hands' and feet's labelled bones where the example bone map puts them.
	FPosedSkeleton Mannequin()
	{
		FPosedSkeleton Pose;
		Pose.bHasRotations = false;
		// Adds a bone at a position measured from the origin and finds its parent by name among
		// the bones already added. Parents must therefore be added before their children; a name
		// that is not found, such as the root's "", leaves the parent at -1.
		const auto Add = [&Pose](const char* Name, const char* Parent, FPoseVector At) {
			int ParentIndex = -1;
			for (std::size_t Index = 0; Index < Pose.Bones.size(); ++Index)
			{
				ParentIndex = Pose.Bones[Index].Name == Parent ? static_cast<int>(Index) : ParentIndex;
			}
			Pose.Bones.push_back({Name, ParentIndex, {At, {}}});
		};
		Add("root", "", {0, 0, 0});
		Add("pelvis", "root", {0, 0, 96});
		Add("spine_01", "pelvis", {0, 0, 120});
		Add("head", "spine_01", {0, 0, 165});
		for (const char* Side : {"l", "r"})
		{
			// The character's left is -Y, so the "l" bones take the negative side: hand_l lands at
			// (0, -70, 145) and hand_r at (0, 70, 145).
			const double Y = std::string(Side) == "l" ? -1.0 : 1.0;
			const std::string S = std::string("_") + Side;
			Add(("upperarm" + S).c_str(), "spine_01", {0, 18 * Y, 145});
			Add(("hand" + S).c_str(), ("upperarm" + S).c_str(), {0, 70 * Y, 145});
			Add(("middle_01" + S).c_str(), ("hand" + S).c_str(), {0, 78 * Y, 145});
			Add(("thigh" + S).c_str(), "pelvis", {0, 10 * Y, 90});
			Add(("foot" + S).c_str(), ("thigh" + S).c_str(), {0, 10 * Y, 10});
			Add(("ball" + S).c_str(), ("foot" + S).c_str(), {12, 10 * Y, 3});
		}
		return Pose;
	}

	FPosePictureOptions MannequinOptions()
	{
		FPosePictureOptions Options;
		Options.Title = "mannequin_bone_map.json";
		// The hands are labelled at middle_01 and the feet at ball, not at the bones called hand
		// and foot. The label tests below look for these names.
		Options.JointBones = {{"pelvis", "pelvis"}, {"head", "head"}, {"l_hand", "middle_01_l"}, {"r_hand", "middle_01_r"}, {"l_foot", "ball_l"}, {"r_foot", "ball_r"}};
		return Options;
	}

	// Compares the ends in order, so a line running the other way is not the same line. The small
	// tolerance absorbs rounding between two ways of computing one point.
	bool SameLine(const FPictureLine& Line, const FPicturePoint& From, const FPicturePoint& To)
	{
		return std::hypot(Line.From.X - From.X, Line.From.Y - From.Y) < 1e-9 && std::hypot(Line.To.X - To.X, Line.To.Y - To.Y) < 1e-9;
	}
}

TEST(PosePicture, TheRootsLineToTheBodyIsAThinDashedGroundMarkerNotALimb)
{
	const FPosedSkeleton Pose = Mannequin();
	FPosePictureLayout Layout;
	std::string Error;
	ASSERT_TRUE(ComputePosePictureLayout(Pose, MannequinOptions(), Layout, Error)) << Error;

	for (const FPictureViewLayout* View : {&Layout.FrontView, &Layout.SideView})
	{
		SCOPED_TRACE(View->Name);
		const FPicturePoint Root = View->Projection.Project(Pose.Bones[0].Transform.translation);
		const FPicturePoint Pelvis = View->Projection.Project(Pose.Bones[1].Transform.translation);
		ASSERT_EQ(View->GroundMarkers.size(), 1u);
		EXPECT_TRUE(SameLine(View->GroundMarkers[0], Root, Pelvis));
		// The mannequin has 16 bones: four along the trunk and six on each side. Without the root,
		// which has no line, and the pelvis, whose line is the marker, 14 limbs are left.
		EXPECT_EQ(View->Limbs.size(), Pose.Bones.size() - 2) << "every bone but the root and the pelvis's line to it is a limb";
		for (const FPictureLine& Limb : View->Limbs)
		{
			EXPECT_FALSE(SameLine(Limb, Root, Pelvis));
		}
		// The root's dot is kept apart from the others: 1 placement joint and 15 ordinary ones
		// make up the 16 bones.
		ASSERT_EQ(View->PlacementJoints.size(), 1u);
		EXPECT_EQ(View->Joints.size(), Pose.Bones.size() - 1);
		// Thin and dashed.
		EXPECT_LT(View->Style.MarkerWidth, View->Style.LimbWidth / 2.0);
		// The two entries are the lengths of the dash and of the gap; a gap of zero would draw an
		// unbroken line.
		ASSERT_EQ(View->Style.MarkerDashes.size(), 2u);
		EXPECT_GT(View->Style.MarkerDashes[1], 0.0);
	}
	EXPECT_NE(Layout.Reading.find("dashed: the root's line to the body, no limb"), std::string::npos) << Layout.Reading;

	// In the picture: along the marker, dashes of grey and white gaps, and nowhere a limb's blue.
	const std::string Path = ScratchPath("mannequin.png");
	ASSERT_TRUE(WritePosePicture(Pose, Path, MannequinOptions(), Error)) << Error;
	const FPng Png(Path);
	ASSERT_TRUE(Png.IsRead());
	const FPictureLine& Marker = Layout.FrontView.GroundMarkers[0];
	const double On = Layout.FrontView.Style.MarkerDashes[0];
	// One dash and one gap. With lengths of 6 and 4, the period would be 10, a dash's middle 3
	// pixels into it and the gap's middle 8 pixels into it.
	const double Period = On + Layout.FrontView.Style.MarkerDashes[1];
	const double Length = std::hypot(Marker.To.X - Marker.From.X, Marker.To.Y - Marker.From.Y);
	int Dashes = 0;
	int Gaps = 0;
	// Away from the two joints' dots, and below the thighs.
	for (double Along = 2.0 * Period; Along + Period < Length - 40.0; Along += Period)
	{
		// Reads the pixel that lies the given number of pixels along the marker, counted from the
		// root's end.
		const auto At = [&](double Distance) {
			const double Part = Distance / Length;
			return Png.At(Marker.From.X + (Marker.To.X - Marker.From.X) * Part, Marker.From.Y + (Marker.To.Y - Marker.From.Y) * Part);
		};
		// The loop moves by whole periods from the marker's start, so Along is where a dash
		// begins, and half a dash further on is its middle.
		const FRgb Dash = At(Along + On / 2.0);
		const FRgb Gap = At(Along + On + (Period - On) / 2.0);
		EXPECT_FALSE(IsBoneColour(Dash));
		Dashes += IsWhite(Dash) ? 0 : 1;
		Gaps += IsWhite(Gap) ? 1 : 0;
	}
	// Counting also guards against a marker too short for the loop to run: no samples would mean
	// no dashes, and the test would fail.
	EXPECT_GT(Dashes, 5);
	EXPECT_GT(Gaps, 5);
}

TEST(PosePicture, WithoutABodyBoneOrWithTheBodyAtTheRootEveryLineIsALimb)
{
	FPosedSkeleton Cmu = Mannequin();
	// The pelvis as the root, as in CMU's clips: nothing places the body.
	Cmu.Bones.erase(Cmu.Bones.begin());
	for (FPosedBone& Bone : Cmu.Bones)
	{
		// With the old root gone, every bone has moved down one place, so the parent indices must
		// follow: spine_01's parent goes from 1 to 0, which is where the pelvis now is.
		--Bone.ParentIndex;
	}
	Cmu.Bones[0].ParentIndex = -1;
	struct FCase
	{
		std::string Name;
		FPosedSkeleton Pose;
	};
	for (const FCase& Case : {FCase{"the pelvis at the root", Cmu}, FCase{"no bone named as a pelvis", SmallFigure()}})
	{
		SCOPED_TRACE(Case.Name);
		FPosePictureLayout Layout;
		std::string Error;
		ASSERT_TRUE(ComputePosePictureLayout(Case.Pose, FPosePictureOptions{}, Layout, Error)) << Error;
		EXPECT_TRUE(Layout.FrontView.GroundMarkers.empty());
		// Only the root is without a line: 15 bones give 14 limbs, and the small figure's 4 give
		// 3.
		EXPECT_EQ(Layout.FrontView.Limbs.size(), Case.Pose.Bones.size() - 1);
		EXPECT_EQ(Layout.Reading.find("dashed"), std::string::npos);
	}
}

TEST(PosePicture, LabelsAreClearOfEachOtherAndOfTheLabelledJointsInEveryView)
{
	FPosedSkeleton Crowded = Mannequin();
	// Every labelled joint on one spot, the worst a pose can do.
	for (const char* Name : {"head", "middle_01_l", "middle_01_r", "ball_l", "ball_r"})
	{
		// The pelvis already stands at (0, 0, 96), so moving these five bones there puts all six
		// labelled joints on one spot.
		for (FPosedBone& Bone : Crowded.Bones)
		{
			Bone.Transform.translation = Bone.Name == Name ? FPoseVector{0, 0, 96} : Bone.Transform.translation;
		}
	}
	// The hand's own bone runs out to the right of its label's first place.
	FPosedSkeleton Waving = Mannequin();
	for (FPosedBone& Bone : Waving.Bones)
	{
		Bone.Transform.translation = Bone.Name == "hand_l" ? FPoseVector{0, -20, 190} : Bone.Name == "middle_01_l" ? FPoseVector{0, -12, 185}
																												   : Bone.Transform.translation;
	}
	struct FCase
	{
		std::string Name;
		FPosedSkeleton Pose;
		// Room enough that no label need cover a limb.
		bool bClearOfLimbs;
	};
	for (const FCase& Case : {FCase{"the T-posed mannequin", Mannequin(), true}, FCase{"a hand raised beside the head", Waving, true}, FCase{"six joints on one spot", Crowded, false}})
	{
		SCOPED_TRACE(Case.Name);
		FPosePictureLayout Layout;
		std::string Error;
		ASSERT_TRUE(ComputePosePictureLayout(Case.Pose, MannequinOptions(), Layout, Error)) << Error;
		for (const FPictureViewLayout* View : {&Layout.FrontView, &Layout.SideView})
		{
			SCOPED_TRACE(View->Name);
			// One label for each of the six entries in MannequinOptions(). A crowded view may move
			// a label but not drop it.
			ASSERT_EQ(View->Labels.size(), 6u) << "every labelled joint keeps its label";
			for (std::size_t Index = 0; Index < View->Labels.size(); ++Index)
			{
				const FPictureLabel& Label = View->Labels[Index];
				SCOPED_TRACE(Label.Text);
				EXPECT_TRUE(View->LabelArea.Holds(Label.Box));
				// Asks for more than 3 pixels a character, so the box of "head" must be wider than
				// 12. A box of no size would pass every overlap check below.
				EXPECT_GT(Label.Box.Right - Label.Box.Left, 3.0 * static_cast<double>(Label.Text.size())) << "the box holds the measured text";
				for (std::size_t Other = 0; Other < View->Labels.size(); ++Other)
				{
					const FPicturePoint Joint = View->Labels[Other].Joint;
					// The dot is tested as the square around it, which is slightly stricter than
					// the circle. The label's own joint is included, so a label may not cover the
					// joint it names.
					const double Radius = View->Style.JointRadius;
					EXPECT_FALSE(Label.Box.Overlaps(FPictureBox{Joint.X - Radius, Joint.Y - Radius, Joint.X + Radius, Joint.Y + Radius}))
						<< "covers the joint of " << View->Labels[Other].Text;
					// A box overlaps itself, so the label is not compared with its own.
					if (Other != Index)
					{
						EXPECT_FALSE(Label.Box.Overlaps(View->Labels[Other].Box)) << "overlaps " << View->Labels[Other].Text;
					}
				}
				for (const FPictureLine& Limb : View->Limbs)
				{
					// Walks the limb in steps of a hundredth and tests a one-pixel square at each.
					// The flag sits in the loop's condition, so the crowded case skips the walk
					// altogether.
					for (double Part = 0.0; Case.bClearOfLimbs && Part <= 1.0; Part += 0.01)
					{
						const FPicturePoint On{Limb.From.X + (Limb.To.X - Limb.From.X) * Part, Limb.From.Y + (Limb.To.Y - Limb.From.Y) * Part};
						EXPECT_FALSE(Label.Box.Overlaps(FPictureBox{On.X - 0.5, On.Y - 0.5, On.X + 0.5, On.Y + 0.5})) << "over a limb at " << On.X << ", " << On.Y;
					}
				}
				// Beside its joint, or tied to it by a leader.
				const double Away = std::hypot(Label.LeaderTo.X - Label.Joint.X, Label.LeaderTo.Y - Label.Joint.Y);
				EXPECT_TRUE(Label.bLeader || Away < 12.0) << Away;
			}
		}
	}

	// The two hands' labels, on one spot in the side view, are both there and one is moved.
	FPosePictureLayout Layout;
	std::string Error;
	ASSERT_TRUE(ComputePosePictureLayout(Mannequin(), MannequinOptions(), Layout, Error)) << Error;
	// Points into Layout's own labels, so Layout must not be computed again while these are in
	// use.
	std::vector<const FPictureLabel*> Hands;
	for (const FPictureLabel& Label : Layout.SideView.Labels)
	{
		// Searching backwards from position 0 can match only at the start, which makes this a test
		// for the prefix shared by middle_01_l and middle_01_r.
		if (Label.Text.rfind("middle_01", 0) == 0)
		{
			Hands.push_back(&Label);
		}
	}
	ASSERT_EQ(Hands.size(), 2u);
	// Unequal means that exactly one of the two has a leader: one label keeps its place beside the
	// joint and the other has made way.
	EXPECT_NE(Hands[0]->bLeader, Hands[1]->bLeader);
}

TEST(PosePicture, TheTitleSaysWhichWayTheCharacterFaces)
{
	struct FCase
	{
		std::string Facing;
		bool bTurned;
		std::string Expected;
	};
	// The title is put together from parts: the name, then the facing, then the description after
	// a colon. With no facing given, the comma goes too, and a turned pose adds its note in
	// brackets.
	const std::vector<FCase> Cases = {
		{"+X", false, "rig.json, facing +X: posed"},
		{"+Y", true, "rig.json, facing +Y (drawn turned to face the front view): posed"},
		{"", false, "rig.json: posed"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Expected);
		FPosePictureOptions Options;
		Options.Title = "rig.json";
		Options.Description = "posed";
		Options.Facing = Case.Facing;
		Options.bTurnedToFront = Case.bTurned;
		FPosePictureLayout Layout;
		std::string Error;
		ASSERT_TRUE(ComputePosePictureLayout(SmallFigure(), Options, Layout, Error)) << Error;
		EXPECT_EQ(Layout.Title, Case.Expected);
	}
}

TEST(PosePicture, APictureThatCannotBeWrittenNamesItsCauseAndLeavesNoFile)
{
	const std::string File = ScratchPath("plain.txt");
	// The temporary stream closes at the end of this statement, so the file is complete on disk
	// before a case uses it as if it were a folder.
	std::ofstream(File) << "text\n";
	const std::string Folder = ScratchPath("a_folder.png");
	std::filesystem::create_directories(Folder);
	struct FCase
	{
		std::string Path;
		std::string Cause;
	};
	// Each path fails in its own way. On Linux, /dev/full can be opened but refuses every write as
	// a full disk would, and /sys takes no new files. The others run into a folder, a plain file
	// used as a folder, and a folder that does not exist.
	const std::vector<FCase> Cases = {
		{"/dev/full", "writing it failed: the disk is full"},
		{Folder, "it is a folder"},
		{File + "/pose.png", File + " is not a folder"},
		{"/sys/pose.png", "there is no permission to write in the folder /sys"},
		{ScratchPath("absent") + "/pose.png", "the folder " + ScratchPath("absent") + " does not exist"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Path);
		std::string Error;
		EXPECT_FALSE(WritePosePicture(SmallFigure(), Case.Path, FPosePictureOptions{}, Error));
		// The message begins with "cannot write", while a pose that is refused gives "cannot
		// draw": the two kinds of failure stay apart.
		EXPECT_EQ(Error, "cannot write the picture " + Case.Path + ": " + Case.Cause);
	}
	EXPECT_TRUE(std::filesystem::is_empty(Folder));
	// Looks through the scratch folder itself for names that start with a dot, so that a failed
	// write leaves no half-made file behind.
	for (const auto& Entry : std::filesystem::directory_iterator(std::filesystem::path(File).parent_path()))
	{
		EXPECT_NE(Entry.path().filename().string().front(), '.') << "a scratch file is left: " << Entry.path();
	}
}
