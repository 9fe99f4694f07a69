// A contact sheet of a recorded take: some of its frames drawn small in a grid, left to right and
// down, each as a front and a side view, all at one scale and seen from one place, so the motion
// reads across the sheet. One PNG file.

#pragma once

#include "formats/picture_layout.h"
#include "formats/pose_picture.h"
#include "formats/posed_skeleton.h"

#include <cstddef>
#include <string>
#include <vector>

namespace HeadlessEditor
{
	// More would no longer be read at a glance (and would make a picture tens of thousands of pixels
	// tall).
	constexpr std::size_t MostContactSheetPictures = 100;

	struct FContactSheetFrame
	{
		// The frame's number in the take, from 1, and its time from the take's start.
		int Number = 0;
		double Seconds = 0.0;
		FPosedSkeleton Pose;
	};

	struct FContactSheetTile
	{
		FPictureBox Area;
		std::string Caption;
		FPicturePoint CaptionAt;
		FPictureViewLayout FrontView;
		FPictureViewLayout SideView;
	};

	struct FContactSheetLayout
	{
		int Width = 0;
		int Height = 0;
		double PixelsPerCentimetre = 1.0;
		// The header's lines: what the sheet shows (see PictureTitle), and how to read it.
		std::string Title;
		std::string Reading;
		std::vector<FContactSheetTile> Tiles;
	};

	// The indices of the frames a sheet of every Every'th frame of FrameCount shows: the first, and
	// every Every'th after it.
	std::vector<std::size_t> PickContactSheetFrames(std::size_t FrameCount, int Every);

	// The sheet's layout for these frames, with the caption from Options (its size is the sheet's own).
	// False with OutError one sentence when they cannot be drawn: none, too many, a pose that is not
	// one (see FindPoseProblem) or too large to draw.
	bool ComputeContactSheetLayout(const std::vector<FContactSheetFrame>& Frames, const FPosePictureOptions& Options, FContactSheetLayout& OutLayout, std::string& OutError);

	// Draws the sheet and writes it as a PNG file, whole or not at all. False with OutError one
	// sentence naming the file and the cause.
	bool WriteContactSheet(const std::vector<FContactSheetFrame>& Frames, const std::string& Path, const FPosePictureOptions& Options, std::string& OutError);
}
