// A picture of a posed skeleton: a front view and a side view side by side, at one scale, with a
// ground line at Z = 0, a few joints labelled and a caption.

#pragma once

#include "formats/posed_skeleton.h"

#include <string>
#include <utility>
#include <vector>

namespace HeadlessEditor
{
	struct FPosePictureOptions
	{
		int Width = 1200;
		int Height = 800;
		// The caption's first line starts with this (the file the pose comes from).
		std::string Title;
		// What the picture shows, after the title ("posed from Live Link subject kelvimo, frame 12").
		std::string Description;
		// Joint name to the bone it drives ("pelvis" -> "pelvis", "l_hand" -> "hand_l"); the pelvis,
		// head, hands and feet among them are labelled. Empty: those bones are found by their names.
		std::vector<std::pair<std::string, std::string>> JointBones;
	};

	struct FPicturePoint
	{
		double X = 0.0;
		double Y = 0.0;
	};

	// Where the two views fall in the picture. The front view looks along -X at the character, so
	// the character's left (-Y) is on the picture's right, as when facing someone. The side view
	// looks along +Y from the character's left, so a character facing +X faces the picture's left.
	struct FPosePictureLayout
	{
		int Width = 0;
		int Height = 0;
		// Pixels per centimetre, the same in both views.
		double PixelsPerCentimetre = 1.0;
		// The pixel row of Z = 0.
		double GroundY = 0.0;
		// Each view's middle: the pixel column it is centred on and the horizontal coordinate (-Y in
		// front, -X at the side, in centimetres) drawn there.
		double FrontCentreX = 0.0;
		double FrontMiddle = 0.0;
		double SideCentreX = 0.0;
		double SideMiddle = 0.0;

		FPicturePoint Front(const FPoseVector& Position) const;
		FPicturePoint Side(const FPoseVector& Position) const;
	};

	// The layout that fits the whole pose (and the ground) into both views. False with OutError one
	// sentence when the pose cannot be drawn.
	bool ComputePosePictureLayout(const FPosedSkeleton& Pose, int Width, int Height, FPosePictureLayout& OutLayout, std::string& OutError);

	// The bone of one of the labelled joints ("pelvis", "head", "l_hand", "r_hand", "l_foot",
	// "r_foot"): the one the options map it to, else one with a usual name for it; -1 for none.
	int FindJointBone(const FPosedSkeleton& Pose, const FPosePictureOptions& Options, const std::string& Joint);

	// The bones labelled in the picture, as (bone index, label): the pelvis, head, hands and feet.
	std::vector<std::pair<int, std::string>> FindLabelledBones(const FPosedSkeleton& Pose, const FPosePictureOptions& Options);

	// Draws the pose and writes it as a PNG file. False with OutError one sentence naming the file.
	bool WritePosePicture(const FPosedSkeleton& Pose, const std::string& Path, const FPosePictureOptions& Options, std::string& OutError);
}
