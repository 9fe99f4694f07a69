#include "formats/picture_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace HeadlessEditor
{
	namespace
	{
		// A pose with no extent along an axis (one bone, a flat chain) still gets a sensible scale.
		constexpr double SmallestExtentCentimetres = 20.0;
		// A pixel a metre: below it a skeleton is a dot and the scale reads "1 m = 0 px".
		constexpr double SmallestPixelsPerCentimetre = 0.01;
		// How far a label's text starts from its joint, and how far it may be moved up or down, in rows.
		constexpr double LabelGap = 7.0;
		constexpr double LabelRaise = 5.0;
		constexpr int LabelRowsAway = 10;
		// Farther than this from its joint, a label over a limb reads better than one far away.
		constexpr int LabelRowsAwayClearOfLimbs = 3;

		struct FRange
		{
			double Min = 0.0;
			double Max = 0.0;

			void Add(double Value)
			{
				Min = std::min(Min, Value);
				Max = std::max(Max, Value);
			}
			double Extent() const
			{
				return std::max(Max - Min, SmallestExtentCentimetres);
			}
			double Middle() const
			{
				return Min / 2.0 + Max / 2.0;
			}
		};

		std::string Metres(double Centimetres)
		{
			const double Value = Centimetres / 100.0;
			if (!std::isfinite(Value))
			{
				return "more than 1e+308 m";
			}
			char Text[32];
			std::snprintf(Text, sizeof(Text), "%.3g m", Value);
			return Text;
		}

		FPictureBox AroundPoint(const FPicturePoint& Point, double Radius)
		{
			return FPictureBox{Point.X - Radius, Point.Y - Radius, Point.X + Radius, Point.Y + Radius};
		}

		FPicturePoint NearestOnBox(const FPictureBox& Box, const FPicturePoint& Point)
		{
			return FPicturePoint{std::clamp(Point.X, Box.Left, Box.Right), std::clamp(Point.Y, Box.Top, Box.Bottom)};
		}

		// Whether the line runs through the box (Liang and Barsky's clipping).
		bool Crosses(const FPictureLine& Line, const FPictureBox& Box)
		{
			const double DeltaX = Line.To.X - Line.From.X;
			const double DeltaY = Line.To.Y - Line.From.Y;
			const double Toward[4] = {-DeltaX, DeltaX, -DeltaY, DeltaY};
			const double Room[4] = {Line.From.X - Box.Left, Box.Right - Line.From.X, Line.From.Y - Box.Top, Box.Bottom - Line.From.Y};
			double Enter = 0.0;
			double Leave = 1.0;
			for (int Edge = 0; Edge < 4; ++Edge)
			{
				if (Toward[Edge] == 0.0)
				{
					if (Room[Edge] < 0.0)
					{
						return false;
					}
					continue;
				}
				const double At = Room[Edge] / Toward[Edge];
				if (Toward[Edge] < 0.0)
				{
					Enter = std::max(Enter, At);
				}
				else
				{
					Leave = std::min(Leave, At);
				}
				if (Enter > Leave)
				{
					return false;
				}
			}
			return true;
		}

		// The middle of the body's joints across the view: labels go outwards from it.
		double BodyMiddle(const FPictureViewLayout& View)
		{
			if (View.Joints.empty())
			{
				return (View.Area.Left + View.Area.Right) / 2.0;
			}
			const auto [Least, Most] = std::minmax_element(View.Joints.begin(), View.Joints.end(), [](const FPicturePoint& A, const FPicturePoint& B) {
				return A.X < B.X;
			});
			return (Least->X + Most->X) / 2.0;
		}

		bool PlaceLabelIn(FPictureLabel& Label, double Width, const FPictureViewLayout& View, const std::vector<FPictureBox>& Taken, bool bClearOfLimbs, int RowsAway)
		{
			const double Size = View.Style.LabelSize;
			const double Ascent = 0.8 * Size;
			const double Descent = 0.25 * Size;
			const double RowHeight = Ascent + Descent + 4.0;
			const double Outward = Label.Joint.X >= BodyMiddle(View) ? 1.0 : -1.0;
			for (const double Side : {Outward, -Outward})
			{
				for (int Step = 0; Step <= 2 * RowsAway; ++Step)
				{
					// 0, -1, +1, -2, +2, ...: up first, as a label sits above its joint.
					const int Rows = Step % 2 == 1 ? -(Step + 1) / 2 : Step / 2;
					const double X = Side > 0.0 ? Label.Joint.X + LabelGap : Label.Joint.X - LabelGap - Width;
					const double Baseline = Label.Joint.Y - LabelRaise + Rows * RowHeight;
					const FPictureBox Box{X - 1.0, Baseline - Ascent - 1.0, X + Width + 1.0, Baseline + Descent + 1.0};
					const bool bFree = View.LabelArea.Holds(Box) &&
						std::none_of(Taken.begin(), Taken.end(),
							[&Box](const FPictureBox& Other) {
						return Box.Overlaps(Other);
						}) &&
						(!bClearOfLimbs || (std::none_of(View.Limbs.begin(), View.Limbs.end(), [&Box](const FPictureLine& Limb) {
							return Crosses(Limb, Box);
						}) && std::none_of(View.Joints.begin(), View.Joints.end(), [&](const FPicturePoint& Joint) {
							return Box.Overlaps(AroundPoint(Joint, View.Style.JointRadius));
						})));
					if (bFree)
					{
						Label.TextAt = FPicturePoint{X, Baseline};
						Label.Box = Box;
						Label.bLeader = Rows != 0;
						Label.LeaderTo = NearestOnBox(Box, Label.Joint);
						return true;
					}
				}
			}
			return false;
		}

		// Tries places around the joint, nearest first: beside it on the side away from the body's
		// middle, then rows above and below, then the same on the other side. A place near the joint
		// that covers no limb or joint is taken first; where there is none, one clear of the other
		// labels and the labelled joints.
		bool PlaceLabel(FPictureLabel& Label, double Width, const FPictureViewLayout& View, const std::vector<FPictureBox>& Taken)
		{
			for (const bool bClearOfLimbs : {true, false})
			{
				if (PlaceLabelIn(Label, Width, View, Taken, bClearOfLimbs, bClearOfLimbs ? LabelRowsAwayClearOfLimbs : LabelRowsAway))
				{
					return true;
				}
			}
			return false;
		}

	}

	bool FPictureBox::Overlaps(const FPictureBox& Other) const
	{
		return Left < Other.Right && Other.Left < Right && Top < Other.Bottom && Other.Top < Bottom;
	}

	bool FPictureBox::Holds(const FPictureBox& Inner) const
	{
		return Inner.Left >= Left && Inner.Right <= Right && Inner.Top >= Top && Inner.Bottom <= Bottom;
	}

	FPicturePoint FViewProjection::Project(const FPoseVector& Position) const
	{
		const double Across = View == EPictureView::Front ? -Position.y : -Position.x;
		return FPicturePoint{CentreX + (Across - Middle) * PixelsPerCentimetre, GroundY - Position.z * PixelsPerCentimetre};
	}

	bool FitPoses(const std::vector<const FPosedSkeleton*>& Poses, double Width, double Height, const std::string& What, FPictureFit& Out, std::string& OutError)
	{
		if (Poses.empty() || Poses.front()->Bones.empty())
		{
			OutError = What + " has no bones";
			return false;
		}
		const FPoseVector& First = Poses.front()->Bones.front().Transform.translation;
		FRange Across{-First.y, -First.y};
		FRange Along{-First.x, -First.x};
		// The ground is always in view, so a pose floating above it or sunk below it shows as such.
		FRange Up;
		for (const FPosedSkeleton* Pose : Poses)
		{
			for (const FPosedBone& Bone : Pose->Bones)
			{
				Across.Add(-Bone.Transform.translation.y);
				Along.Add(-Bone.Transform.translation.x);
				Up.Add(Bone.Transform.translation.z);
			}
		}
		const double Scale = std::min(Width / std::max(Across.Extent(), Along.Extent()), Height / Up.Extent());
		if (!(Scale >= SmallestPixelsPerCentimetre) || !std::isfinite(Across.Middle()) || !std::isfinite(Along.Middle()) || !std::isfinite(Up.Middle()))
		{
			const double Largest = std::max({Across.Extent(), Along.Extent(), Up.Extent()});
			char Holds[96];
			std::snprintf(Holds, sizeof(Holds), "%.0f by %.0f m", Width / SmallestPixelsPerCentimetre / 100.0, Height / SmallestPixelsPerCentimetre / 100.0);
			OutError = What + " is too large to draw: it spans " + Metres(Largest) + ", and a view holds " + Holds + " at the least scale, 1 m = 1 px";
			return false;
		}
		Out = FPictureFit{Scale, Across.Middle(), Along.Middle(), Up.Middle()};
		return true;
	}

	std::vector<bool> FindPlacementBones(const FPosedSkeleton& Pose, int BodyBone)
	{
		std::vector<bool> Placement(Pose.Bones.size(), false);
		if (BodyBone < 0)
		{
			return Placement;
		}
		// Parents come before their children, so one pass marks the body's subtree.
		std::vector<bool> InBody(Pose.Bones.size(), false);
		for (std::size_t Index = 0; Index < Pose.Bones.size(); ++Index)
		{
			const int Parent = Pose.Bones[Index].ParentIndex;
			InBody[Index] = static_cast<int>(Index) == BodyBone || (Parent >= 0 && InBody[static_cast<std::size_t>(Parent)]);
			Placement[Index] = !InBody[Index];
		}
		return Placement;
	}

	FPictureViewLayout LayOutView(const FPosedSkeleton& Pose, const std::string& Name, const FPictureBox& Area, const FViewProjection& Projection,
		const FPictureViewStyle& Style, const std::vector<bool>& Placement, const std::vector<std::pair<int, std::string>>& Labels, const FMeasureText& Measure)
	{
		FPictureViewLayout View;
		View.Name = Name;
		View.NameAt = FPicturePoint{Area.Left + 16.0, Area.Top + 20.0};
		View.Area = Area;
		View.LabelArea = FPictureBox{Area.Left + 4.0, Area.Top + 26.0, Area.Right - 4.0, Area.Bottom - 4.0};
		View.Projection = Projection;
		View.Style = Style;
		View.Ground = FPictureLine{{Area.Left + 20.0, Projection.GroundY}, {Area.Right - 20.0, Projection.GroundY}};

		const auto IsPlacement = [&Placement](int Bone) {
			return Bone >= 0 && static_cast<std::size_t>(Bone) < Placement.size() && Placement[static_cast<std::size_t>(Bone)];
		};
		for (std::size_t Index = 0; Index < Pose.Bones.size(); ++Index)
		{
			const FPosedBone& Bone = Pose.Bones[Index];
			const FPicturePoint Joint = Projection.Project(Bone.Transform.translation);
			(IsPlacement(static_cast<int>(Index)) ? View.PlacementJoints : View.Joints).push_back(Joint);
			if (Bone.ParentIndex >= 0)
			{
				const FPictureLine Line{Projection.Project(Pose.Bones[static_cast<std::size_t>(Bone.ParentIndex)].Transform.translation), Joint};
				(IsPlacement(Bone.ParentIndex) ? View.GroundMarkers : View.Limbs).push_back(Line);
			}
		}

		if (Style.LabelSize <= 0.0)
		{
			return View;
		}
		// The labelled joints' dots stay readable: no label covers one.
		std::vector<FPictureBox> Taken;
		for (const auto& [Bone, Text] : Labels)
		{
			Taken.push_back(AroundPoint(Projection.Project(Pose.Bones[static_cast<std::size_t>(Bone)].Transform.translation), Style.JointRadius + 1.0));
		}
		for (const auto& [Bone, Text] : Labels)
		{
			FPictureLabel Label;
			Label.Bone = Bone;
			Label.Text = Text;
			Label.Joint = Projection.Project(Pose.Bones[static_cast<std::size_t>(Bone)].Transform.translation);
			if (PlaceLabel(Label, Measure(Text), View, Taken))
			{
				Taken.push_back(Label.Box);
				View.Labels.push_back(Label);
			}
		}
		return View;
	}
}
