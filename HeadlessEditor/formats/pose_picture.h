// A picture of a posed skeleton: a front view and a side view side by side, at one scale, with a
// ground line at Z = 0, the root's line to the body as a dashed marker, a few joints labelled clear
// of each other, and a caption that says which way the character faces.

#pragma once

#include "formats/picture_layout.h"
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
		// Which way the character faces ("+Y"), said after the title; not said when empty. Turned: it
		// is drawn turned from there to face the front view.
		std::string Facing;
		bool bTurnedToFront = false;
		// What the picture shows, after the title ("posed from Live Link subject kelvimo, frame 12").
		std::string Description;
		// Joint name to the bone it drives ("pelvis" -> "pelvis", "l_hand" -> "hand_l"); the pelvis,
		// head, hands and feet among them are labelled. Empty: those bones are found by their names.
		std::vector<std::pair<std::string, std::string>> JointBones;
	};

	// Where everything falls in the picture (see picture_layout.h for the views).
	struct FPosePictureLayout
	{
		int Width = 0;
		int Height = 0;
		// Pixels per centimetre, the same in both views.
		double PixelsPerCentimetre = 1.0;
		// The pixel row of Z = 0.
		double GroundY = 0.0;
		// The caption's lines: what is shown and which way the character faces; how to read the views.
		std::string Title;
		std::string Reading;
		FPictureViewLayout FrontView;
		FPictureViewLayout SideView;

		FPicturePoint Front(const FPoseVector& Position) const
		{
			return FrontView.Projection.Project(Position);
		}
		FPicturePoint Side(const FPoseVector& Position) const
		{
			return SideView.Projection.Project(Position);
		}
	};

	// The layout that fits the whole pose (and the ground) into both views, with the labels placed as
	// they are drawn. False with OutError one sentence when the pose cannot be drawn.
	bool ComputePosePictureLayout(const FPosedSkeleton& Pose, const FPosePictureOptions& Options, FPosePictureLayout& OutLayout, std::string& OutError);

	// The bone of one of the labelled joints ("pelvis", "head", "l_hand", "r_hand", "l_foot",
	// "r_foot"): the one the options map it to, else one with a usual name for it; -1 for none.
	int FindJointBone(const FPosedSkeleton& Pose, const FPosePictureOptions& Options, const std::string& Joint);

	// The bones labelled in the picture, as (bone index, label): the pelvis, head, hands and feet.
	std::vector<std::pair<int, std::string>> FindLabelledBones(const FPosedSkeleton& Pose, const FPosePictureOptions& Options);

	// The caption's first line: the title, which way the character faces, and what is shown.
	std::string PictureTitle(const FPosePictureOptions& Options);

	// Draws the pose and writes it as a PNG file, whole or not at all. False with OutError one
	// sentence naming the file and the cause ("... the disk is full").
	bool WritePosePicture(const FPosedSkeleton& Pose, const std::string& Path, const FPosePictureOptions& Options, std::string& OutError);
}
