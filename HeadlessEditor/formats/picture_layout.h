// Where a skeleton's views fall in a picture, in pixels: the projection, its limbs, the dashed
// ground markers of the bones above the body, its joints and labels placed clear of each other.
// Plain numbers; drawing them is picture_drawing's job, so the layout can be checked without pixels.

#pragma once

#include "formats/posed_skeleton.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace HeadlessEditor
{
	struct FPicturePoint
	{
		double X = 0.0;
		double Y = 0.0;
	};

	// A rectangle in pixels; Y grows downwards.
	struct FPictureBox
	{
		double Left = 0.0;
		double Top = 0.0;
		double Right = 0.0;
		double Bottom = 0.0;

		// Sharing more than an edge.
		bool Overlaps(const FPictureBox& Other) const;
		bool Holds(const FPictureBox& Inner) const;
	};

	// The front view looks along -X at the character, so its left (-Y) is on the picture's right, as
	// when facing someone. The side view looks along +Y from the character's left, so a character
	// facing +X faces the picture's left.
	enum class EPictureView
	{
		Front,
		Side,
	};

	// From the engine's centimetres to one view's pixels.
	struct FViewProjection
	{
		EPictureView View = EPictureView::Front;
		double PixelsPerCentimetre = 1.0;
		// The pixel row of Z = 0.
		double GroundY = 0.0;
		// The pixel column the view is centred on, and the horizontal coordinate (-Y in front, -X at
		// the side, in centimetres) drawn there.
		double CentreX = 0.0;
		double Middle = 0.0;

		FPicturePoint Project(const FPoseVector& Position) const;
	};

	struct FPictureLine
	{
		FPicturePoint From;
		FPicturePoint To;
	};

	struct FPictureLabel
	{
		int Bone = -1;
		std::string Text;
		FPicturePoint Joint;
		// Where the text starts, on its baseline.
		FPicturePoint TextAt;
		// What the text covers, with a pixel to spare.
		FPictureBox Box;
		// A label moved away from its joint is tied to it by a thin line, from the joint to this point
		// of its box.
		bool bLeader = false;
		FPicturePoint LeaderTo;
	};

	// How a view draws its pieces.
	struct FPictureViewStyle
	{
		double LimbWidth = 3.0;
		double JointRadius = 3.5;
		// The ground markers: thin and dashed (lengths on and off, in pixels), below the limbs.
		double MarkerWidth = 1.0;
		std::vector<double> MarkerDashes = {6.0, 4.0};
		// Labels, in pixels: none are drawn at 0.
		double LabelSize = 11.0;
	};

	struct FPictureViewLayout
	{
		std::string Name;
		FPicturePoint NameAt;
		// The view's part of the picture: what it draws stays inside.
		FPictureBox Area;
		// Where labels may go: the area below the view's name.
		FPictureBox LabelArea;
		FViewProjection Projection;
		FPictureViewStyle Style;
		// The ground line, along Projection.GroundY.
		FPictureLine Ground;
		// From each bone of the body to its parent.
		std::vector<FPictureLine> Limbs;
		// The lines of the bones that place the body rather than belong to it: the root (at the
		// origin, most often) and the chain down to the pelvis. Showing them as limbs would draw a
		// third leg.
		std::vector<FPictureLine> GroundMarkers;
		std::vector<FPicturePoint> Joints;
		// The joints of the bones that place the body, drawn small and grey.
		std::vector<FPicturePoint> PlacementJoints;
		// Each placed clear of the others and of the labelled joints; a label with no room left is
		// left out rather than printed over another.
		std::vector<FPictureLabel> Labels;
	};

	// One scale and a middle per axis that fit a set of poses (and the ground) into views of the size
	// given.
	struct FPictureFit
	{
		double PixelsPerCentimetre = 1.0;
		// Of the horizontal coordinates (-Y in front, -X at the side) and of the height, in centimetres.
		double FrontMiddle = 0.0;
		double SideMiddle = 0.0;
		double UpMiddle = 0.0;
	};

	// The fit of Poses into views of Width by Height pixels each. False with OutError "<What> is too
	// large to draw: ..." when they would be drawn at less than a pixel a metre, where a skeleton is a
	// dot and the scale reads "1 m = 0 px".
	bool FitPoses(const std::vector<const FPosedSkeleton*>& Poses, double Width, double Height, const std::string& What, FPictureFit& Out, std::string& OutError);

	// True for the bones that place the body rather than belong to it: those outside the body bone's
	// subtree. None when there is no body bone (-1).
	std::vector<bool> FindPlacementBones(const FPosedSkeleton& Pose, int BodyBone);

	// The width of a text in the labels' font, in pixels.
	using FMeasureText = std::function<double(const std::string&)>;

	// One view of Pose in Area, with Projection, its labels (bone, text) placed with Measure.
	FPictureViewLayout LayOutView(const FPosedSkeleton& Pose, const std::string& Name, const FPictureBox& Area, const FViewProjection& Projection,
		const FPictureViewStyle& Style, const std::vector<bool>& Placement, const std::vector<std::pair<int, std::string>>& Labels, const FMeasureText& Measure);
}
