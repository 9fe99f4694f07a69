// The contact sheet of a take: which frames it shows, where each falls on the sheet (one scale and
// one place for all, so a jump shows as a jump), what it refuses, and the PNG read back with cairo.

#include "formats/take_contact_sheet.h"
#include "pose_view_files.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

using namespace HeadlessEditor;

namespace
{
	// A stick figure standing on a root bone at the origin, lifted Height centimetres.
	FPosedSkeleton Hop(double Height)
	{
		FPosedSkeleton Pose;
		Pose.bHasRotations = false;
		// Positions are measured from the origin, not from the parent bone: the feet are at 8 cm
		// under a pelvis at 96 cm. The root stays at 0 whatever Height is, so a lifted body leaves
		// it on the ground.
		Pose.Bones = {
			{"root", -1, {{0, 0, 0}, {}}},
			{"pelvis", 0, {{0, 0, 96 + Height}, {}}},
			{"head", 1, {{0, 0, 165 + Height}, {}}},
			{"foot_l", 1, {{0, -12, 8 + Height}, {}}},
			{"foot_r", 1, {{10, 12, 8 + Height}, {}}},
		};
		return Pose;
	}

	// Numbers the poses as every third frame of a take at 10 frames a second: index 3 becomes
	// frame 10 at 0.9 s, and index 2 becomes frame 7. The expected caption and the refusal naming
	// a frame below depend on this.
	std::vector<FContactSheetFrame> Frames(const std::vector<double>& Heights)
	{
		std::vector<FContactSheetFrame> Result;
		for (std::size_t Index = 0; Index < Heights.size(); ++Index)
		{
			Result.push_back({static_cast<int>(3 * Index + 1), 0.1 * static_cast<double>(3 * Index), Hop(Heights[Index])});
		}
		return Result;
	}
}

TEST(ContactSheet, ShowsTheFirstFrameAndEveryNthAfterIt)
{
	struct FCase
	{
		std::size_t FrameCount;
		int Every;
		std::vector<std::size_t> Expected;
	};
	// The last frame gets no picture of its own unless the step lands on it: 7 frames by 3 end at
	// index 6, but 6 frames by 3 stop at index 3. An empty take gives an empty list, not index 0.
	const std::vector<FCase> Cases = {
		{7, 3, {0, 3, 6}},
		{6, 3, {0, 3}},
		{5, 1, {0, 1, 2, 3, 4}},
		{1, 10, {0}},
		{0, 2, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::to_string(Case.FrameCount) + " frames, every " + std::to_string(Case.Every));
		EXPECT_EQ(PickContactSheetFrames(Case.FrameCount, Case.Every), Case.Expected);
	}
}

TEST(ContactSheet, EveryFrameIsDrawnAtOneScaleFromOnePlaceInItsOwnTile)
{
	// Seven pictures fill a row of five and start a second. Taken every third frame, they end at
	// frame 3 * 6 + 1 = 19, the count in the description.
	const std::vector<double> Heights = {0, 20, 45, 20, 0, 0, 0};
	FPosePictureOptions Options;
	Options.Title = "jump.glb";
	Options.Facing = "+X";
	Options.Description = "every 3rd frame of 19";
	FContactSheetLayout Layout;
	std::string Error;
	ASSERT_TRUE(ComputeContactSheetLayout(Frames(Heights), Options, Layout, Error)) << Error;

	EXPECT_EQ(Layout.Title, "jump.glb, facing +X: every 3rd frame of 19");
	ASSERT_EQ(Layout.Tiles.size(), Heights.size());
	// Left to right, then down: the sixth starts the second row.
	EXPECT_LT(Layout.Tiles[0].Area.Left, Layout.Tiles[4].Area.Left);
	EXPECT_DOUBLE_EQ(Layout.Tiles[5].Area.Left, Layout.Tiles[0].Area.Left);
	// This bound leaves one pixel of slack at the row edge; the pairwise check below is what rules
	// out overlap.
	EXPECT_GT(Layout.Tiles[5].Area.Top, Layout.Tiles[0].Area.Bottom - 1.0);
	EXPECT_EQ(Layout.Tiles[3].Caption, "frame 10, 0.90 s");

	const FPictureBox Sheet{0, 0, double(Layout.Width), double(Layout.Height)};
	for (std::size_t Index = 0; Index < Layout.Tiles.size(); ++Index)
	{
		SCOPED_TRACE("tile " + std::to_string(Index));
		const FContactSheetTile& Tile = Layout.Tiles[Index];
		EXPECT_TRUE(Sheet.Holds(Tile.Area));
		// Comparing with earlier tiles only still covers each pair once, 21 pairs for seven tiles.
		for (std::size_t Other = 0; Other < Index; ++Other)
		{
			EXPECT_FALSE(Tile.Area.Overlaps(Layout.Tiles[Other].Area));
		}
		for (const FPictureViewLayout* View : {&Tile.FrontView, &Tile.SideView})
		{
			EXPECT_TRUE(Tile.Area.Holds(View->Area));
			EXPECT_DOUBLE_EQ(View->Projection.PixelsPerCentimetre, Layout.PixelsPerCentimetre);
			// The ground at one height in every tile, so a lifted body is drawn lifted.
			EXPECT_NEAR(View->Projection.GroundY - Tile.Area.Top, Layout.Tiles[0].FrontView.Projection.GroundY - Layout.Tiles[0].Area.Top, 1e-9);
			const FPicturePoint Pelvis = View->Projection.Project(Hop(Heights[Index]).Bones[1].Transform.translation);
			// Picture Y grows downwards, so height is the ground's Y minus the joint's. At the top
			// of the jump the pelvis must be 96 + 45 = 141 cm above the ground line, times the
			// shared scale; a view fitted to its own pose would fail here.
			EXPECT_NEAR(View->Projection.GroundY - Pelvis.Y, (96 + Heights[Index]) * Layout.PixelsPerCentimetre, 1e-9);
			for (const FPicturePoint& Joint : View->Joints)
			{
				// Holds takes a box, so the joint is passed as a box of no size.
				EXPECT_TRUE(View->Area.Holds(FPictureBox{Joint.X, Joint.Y, Joint.X, Joint.Y}));
			}
			EXPECT_EQ(View->GroundMarkers.size(), 1u);
			EXPECT_TRUE(View->Labels.empty());
		}
	}
}

TEST(ContactSheet, WhatCannotBeDrawnIsRefusedWithASentenceAndNoFile)
{
	std::vector<FContactSheetFrame> Broken = Frames({0, 10, 20});
	// Bone 2 is the head and index 2 is frame 7, which is how the expected sentence names them.
	// The two good frames before it show that later poses are examined too.
	Broken[2].Pose.Bones[2].Transform.translation.z = std::numeric_limits<double>::quiet_NaN();
	std::vector<FContactSheetFrame> Huge = Frames({0, 10});
	// 1e30 cm is finite, so it passes as a number and has to be refused for its size: it is the
	// 1e+28 m of the expected sentence.
	Huge[1].Pose.Bones[2].Transform.translation.z = 1e30;
	struct FCase
	{
		std::string Name;
		std::vector<FContactSheetFrame> Frames;
		std::string Expected;
	};
	// The second case is one picture over the limit. Its sentence spells out 100 and 101, so
	// changing MostContactSheetPictures means changing that text too.
	const std::vector<FCase> Cases = {
		{"no frames", {}, "the take has no frames"},
		{"too many", Frames(std::vector<double>(MostContactSheetPictures + 1, 0.0)), "a sheet holds at most 100 pictures, not 101"},
		{"a frame that is not a pose", Broken, "frame 7: bone \"head\" has a position that is not a number"},
		{"too large", Huge, "the take is too large to draw: it spans 1e+28 m, and a view holds 136 by 212 m at the least scale, 1 m = 1 px"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The cases share this path, so a file left by one would also fail the existence check of
		// those after it.
		const std::string Path = ScratchPath("refused_sheet.png");
		std::string Error;
		EXPECT_FALSE(WriteContactSheet(Case.Frames, Path, FPosePictureOptions{}, Error));
		EXPECT_EQ(Error, "cannot draw the contact sheet " + Path + ": " + Case.Expected);
		EXPECT_FALSE(std::filesystem::exists(Path));
	}
	std::string Error;
	// On Linux /dev/full can be opened but each write to it fails for lack of space, which reaches
	// the error path of the writing itself rather than that of opening the file.
	EXPECT_FALSE(WriteContactSheet(Frames({0}), "/dev/full", FPosePictureOptions{}, Error));
	EXPECT_EQ(Error, "cannot write the contact sheet /dev/full: writing it failed: the disk is full");
}

TEST(ContactSheet, IsAPngOfTheLaidOutSizeWithEachTilesGroundDrawn)
{
	const std::vector<FContactSheetFrame> Sheet = Frames({0, 30, 0});
	const std::string Path = ScratchPath("sheet.png");
	std::string Error;
	ASSERT_TRUE(WriteContactSheet(Sheet, Path, FPosePictureOptions{}, Error)) << Error;
	FContactSheetLayout Layout;
	// The same frames and options as were written, so the layout's coordinates can be used as
	// pixel positions in the PNG.
	ASSERT_TRUE(ComputeContactSheetLayout(Sheet, FPosePictureOptions{}, Layout, Error)) << Error;

	cairo_surface_t* Png = cairo_image_surface_create_from_png(Path.c_str());
	// Cairo returns a surface object even when reading fails, so the status, not a null pointer,
	// tells whether the pixels may be read.
	ASSERT_EQ(cairo_surface_status(Png), CAIRO_STATUS_SUCCESS);
	EXPECT_EQ(cairo_image_surface_get_width(Png), Layout.Width);
	EXPECT_EQ(cairo_image_surface_get_height(Png), Layout.Height);
	const unsigned char* Data = cairo_image_surface_get_data(Png);
	// Rows are stepped by the stride, in bytes, because cairo may pad a row beyond its width times
	// 4.
	const int Stride = cairo_image_surface_get_stride(Png);
	for (const FContactSheetTile& Tile : Layout.Tiles)
	{
		// The ground line, left of the figure in the front view.
		const FPictureLine& Ground = Tile.FrontView.Ground;
		const int Column = static_cast<int>(std::lround(Ground.From.X + 4.0));
		const int Row = static_cast<int>(std::lround(Ground.From.Y));
		// Cairo keeps such a pixel as one 32-bit number in the machine's byte order, with red,
		// green and blue in the low 24 bits. The mask drops the top byte, so white compares equal
		// with or without alpha.
		const std::uint32_t Pixel = *reinterpret_cast<const std::uint32_t*>(Data + Row * Stride + Column * 4);
		EXPECT_NE(Pixel & 0xffffff, 0xffffffu) << "no ground drawn in the tile at " << Tile.Area.Left << ", " << Tile.Area.Top;
	}
	cairo_surface_destroy(Png);
}
