/*
 * Draws one posed skeleton as a PNG with a front view on the left, a side view on the right and a
 * two-line caption above. The layout is worked out first as plain data, with text widths coming
 * from a callback, so it can also be had without drawing anything. Both views share one scale and
 * one ground line. The joints to label are found through a bone mapping in the options, then
 * through a table of usual bone names. Failures come back as false with a sentence in OutError.
 */
#include "formats/pose_picture.h"
#include "formats/picture_drawing.h"
#include "session/output_text.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>

namespace HeadlessEditor
{
	namespace
	{
		// The strip above both views. The caption's two baselines, at 26 and 48, have to stay
		// inside it.
		constexpr double CaptionHeight = 64.0;
		// Room around each view for labels that stick out past the outermost joints.
		constexpr double SideMargin = 60.0;
		constexpr double TopMargin = 44.0;
		constexpr double BottomMargin = 36.0;

		// Lower case letters and digits only, after any "namespace:" prefix (mixamorig:LeftHand).
		std::string Simplified(const std::string& Name)
		{
			// The last colon counts, so "a:b:Hand_L" becomes "handl"; a name without one is taken
			// whole.
			const std::size_t Colon = Name.rfind(':');
			std::string Result;
			for (char Char : Name.substr(Colon == std::string::npos ? 0 : Colon + 1))
			{
				// The cast matters: std::isalnum and std::tolower are undefined for negative char
				// values, which bytes of a UTF-8 name can be.
				if (std::isalnum(static_cast<unsigned char>(Char)))
				{
					Result += static_cast<char>(std::tolower(static_cast<unsigned char>(Char)));
				}
			}
			return Result;
		}

		bool SameName(const std::string& Left, const std::string& Right)
		{
			// Sizes are compared first because std::equal reads Right for as many characters as
			// Left has.
			return Left.size() == Right.size() && std::equal(Left.begin(), Left.end(), Right.begin(), [](char A, char B) {
				return std::tolower(static_cast<unsigned char>(A)) == std::tolower(static_cast<unsigned char>(B));
			});
		}

		struct FLabelledJoint
		{
			// The key that callers pass to FindJointBone and that the options' JointBones entries
			// use.
			const char* Joint;
			// Bone names that usually mean this joint, simplified: the engine mannequin's, CMU's and
			// other common rigs'.
			std::vector<std::string> UsualNames;
		};

		const std::vector<FLabelledJoint>& LabelledJoints()
		{
			// The usual names must be written as Simplified returns them: an entry "hand_l" could
			// never match. Their order is their priority, and the order of the joints is the order
			// of the labels.
			static const std::vector<FLabelledJoint> Joints = {
				{"pelvis", {"pelvis", "hips", "hip"}},
				{"head", {"head"}},
				{"l_hand", {"handl", "lefthand", "lhand", "handleft", "leftwrist", "lwrist"}},
				{"r_hand", {"handr", "righthand", "rhand", "handright", "rightwrist", "rwrist"}},
				{"l_foot", {"footl", "leftfoot", "lfoot", "footleft", "leftankle", "lankle"}},
				{"r_foot", {"footr", "rightfoot", "rfoot", "footright", "rightankle", "rankle"}},
			};
			return Joints;
		}

		// Ignores case but keeps punctuation, so "Hand_L" finds "hand_l" and "handl" does not. The
		// first match wins; -1 if there is none.
		int FindBoneNamed(const FPosedSkeleton& Pose, const std::string& Name)
		{
			for (std::size_t Index = 0; Index < Pose.Bones.size(); ++Index)
			{
				if (SameName(Pose.Bones[Index].Name, Name))
				{
					return static_cast<int>(Index);
				}
			}
			return -1;
		}

		int FindBoneByUsualName(const FPosedSkeleton& Pose, const std::vector<std::string>& UsualNames)
		{
			// Usual names are the outer loop, so an earlier name beats an earlier bone: with bones
			// "hip" then "pelvis", the pelvis is returned.
			for (const std::string& Usual : UsualNames)
			{
				for (std::size_t Index = 0; Index < Pose.Bones.size(); ++Index)
				{
					if (Simplified(Pose.Bones[Index].Name) == Usual)
					{
						return static_cast<int>(Index);
					}
				}
			}
			return -1;
		}

		std::string ReadingLine(const FPosePictureLayout& Layout)
		{
			const bool bMarkers = !Layout.FrontView.GroundMarkers.empty();
			// The scale is per metre: 2.5 pixels per centimetre reads as 250 px.
			return "Left: front view (its left on the right). Right: side view from its left (it faces left). 1 m = " +
				Fixed(Layout.PixelsPerCentimetre * 100.0, 0) + " px in both; grey: the ground, Z = 0" + (bMarkers ? "; dashed: the root's line to the body, no limb" : "") + ".";
		}

		bool LayOutPosePicture(const FPosedSkeleton& Pose, const FPosePictureOptions& Options, const FMeasureText& Measure, FPosePictureLayout& OutLayout, std::string& OutError)
		{
			const std::string Problem = FindPoseProblem(Pose);
			if (!Problem.empty())
			{
				OutError = Problem;
				return false;
			}
			const double PanelWidth = Options.Width / 2.0;
			const double DrawWidth = PanelWidth - 2.0 * SideMargin;
			const double DrawTop = CaptionHeight + TopMargin;
			// For a picture 1000 by 600, each view gets 500 - 120 = 380 pixels across and 600 -
			// 108 - 36 = 456 down.
			const double DrawHeight = Options.Height - DrawTop - BottomMargin;
			if (DrawWidth < 20.0 || DrawHeight < 20.0)
			{
				OutError = "a picture of " + std::to_string(Options.Width) + " by " + std::to_string(Options.Height) + " pixels is too small for two views";
				return false;
			}
			FPictureFit Fit;
			if (!FitPoses({&Pose}, DrawWidth, DrawHeight, "the pose", Fit, OutError))
			{
				return false;
			}

			// Clears what an earlier layout left behind. Every failure returns before this line,
			// so a failed call leaves OutLayout as it was.
			OutLayout = FPosePictureLayout{};
			OutLayout.Width = Options.Width;
			OutLayout.Height = Options.Height;
			OutLayout.PixelsPerCentimetre = Fit.PixelsPerCentimetre;
			// Puts the height UpMiddle at the middle of the drawing area. Pixel Y grows downwards,
			// so the ground lies below that: with the middle at 336, UpMiddle 90 and 2 pixels per
			// centimetre, it is at 516.
			OutLayout.GroundY = DrawTop + DrawHeight / 2.0 + Fit.UpMiddle * Fit.PixelsPerCentimetre;
			const FViewProjection Front{EPictureView::Front, Fit.PixelsPerCentimetre, OutLayout.GroundY, PanelWidth / 2.0, Fit.FrontMiddle};
			const FViewProjection Side{EPictureView::Side, Fit.PixelsPerCentimetre, OutLayout.GroundY, PanelWidth + PanelWidth / 2.0, Fit.SideMiddle};
			const std::vector<bool> Placement = FindPlacementBones(Pose, FindJointBone(Pose, Options, "pelvis"));
			const std::vector<std::pair<int, std::string>> Labels = FindLabelledBones(Pose, Options);
			const FPictureViewStyle Style;
			OutLayout.FrontView = LayOutView(Pose, "front", FPictureBox{0.0, CaptionHeight, PanelWidth, double(Options.Height)}, Front, Style, Placement, Labels, Measure);
			OutLayout.SideView = LayOutView(Pose, "side (from the character's left)", FPictureBox{PanelWidth, CaptionHeight, double(Options.Width), double(Options.Height)}, Side,
				Style, Placement, Labels, Measure);
			OutLayout.Title = PictureTitle(Options);
			// Must follow the front view's layout, whose ground markers decide whether the dashed
			// line is explained.
			OutLayout.Reading = ReadingLine(OutLayout);
			return true;
		}

		void DrawCaption(cairo_t* Cairo, const FPosePictureLayout& Layout);
	}

	bool ComputePosePictureLayout(const FPosedSkeleton& Pose, const FPosePictureOptions& Options, FPosePictureLayout& OutLayout, std::string& OutError)
	{
		// Used only to measure text, so one pixel is enough.
		const FPictureCanvas Measuring(1, 1);
		const FPictureViewStyle Style;
		return LayOutPosePicture(
			Pose, Options,
			[&](const std::string& Text) {
			return Measuring.TextWidth(Text, Style.LabelSize, false);
			},
			OutLayout, OutError);
	}

	// A mapping in the options goes before the usual names. A joint outside the table gives -1,
	// even if the options map it.
	int FindJointBone(const FPosedSkeleton& Pose, const FPosePictureOptions& Options, const std::string& Joint)
	{
		for (const FLabelledJoint& Labelled : LabelledJoints())
		{
			if (Joint != Labelled.Joint)
			{
				continue;
			}
			for (const auto& [MappedJoint, MappedBone] : Options.JointBones)
			{
				if (MappedJoint == Joint && !MappedBone.empty())
				{
					const int Bone = FindBoneNamed(Pose, MappedBone);
					if (Bone >= 0)
					{
						return Bone;
					}
					// The mapped bone is not in this pose: later mappings of the joint are not
					// tried, and the search falls back to the usual names.
					break;
				}
			}
			return FindBoneByUsualName(Pose, Labelled.UsualNames);
		}
		return -1;
	}

	std::vector<std::pair<int, std::string>> FindLabelledBones(const FPosedSkeleton& Pose, const FPosePictureOptions& Options)
	{
		std::vector<std::pair<int, std::string>> Labels;
		for (const FLabelledJoint& Joint : LabelledJoints())
		{
			const int Bone = FindJointBone(Pose, Options, Joint.Joint);
			// Two joints can lead to one bone, for example through the mapping; it is labelled
			// once, for the earlier joint.
			const bool bAlreadyLabelled = std::any_of(Labels.begin(), Labels.end(), [Bone](const auto& Label) {
				return Label.first == Bone;
			});
			if (Bone >= 0 && !bAlreadyLabelled)
			{
				Labels.emplace_back(Bone, Pose.Bones[Bone].Name);
			}
		}
		return Labels;
	}

	std::string PictureTitle(const FPosePictureOptions& Options)
	{
		// With no title and facing "left" this gives "pose, facing left". The note about turning
		// appears only along with a facing.
		std::string Title = Options.Title.empty() ? std::string("pose") : Options.Title;
		if (!Options.Facing.empty())
		{
			Title += ", facing " + Options.Facing + (Options.bTurnedToFront ? " (drawn turned to face the front view)" : "");
		}
		return Title + (Options.Description.empty() ? "" : ": " + Options.Description);
	}

	namespace
	{
		void DrawCaption(cairo_t* Cairo, const FPosePictureLayout& Layout)
		{
			cairo_set_source_rgb(Cairo, 0.0, 0.0, 0.0);
			const double CaptionWidth = Layout.Width - 32.0;
			DrawFittedText(Cairo, 16.0, 26.0, CaptionWidth, Layout.Title, 16.0, true);
			DrawFittedText(Cairo, 16.0, 48.0, CaptionWidth, Layout.Reading, 12.0, false);

			cairo_set_source_rgb(Cairo, 0.8, 0.8, 0.8);
			cairo_set_line_width(Cairo, 1.0);
			cairo_move_to(Cairo, Layout.Width / 2.0, CaptionHeight);
			cairo_line_to(Cairo, Layout.Width / 2.0, Layout.Height);
			cairo_stroke(Cairo);
		}
	}

	bool WritePosePicture(const FPosedSkeleton& Pose, const std::string& Path, const FPosePictureOptions& Options, std::string& OutError)
	{
		const std::string Where = "cannot draw the picture " + Path + ": ";
		std::string Problem;
		FPosePictureLayout Layout;
		// Whether the pose can be drawn at all is known before a canvas is made for it.
		const auto NoText = [](const std::string&) {
			// Zero widths will do here, since this layout is replaced by the measured one below.
			return 0.0;
		};
		if (!LayOutPosePicture(Pose, Options, NoText, Layout, Problem))
		{
			OutError = Where + Problem;
			return false;
		}
		FPictureCanvas Canvas(Options.Width, Options.Height);
		const FPictureViewStyle Style;
		const auto Measure = [&](const std::string& Text) {
			return Canvas.TextWidth(Text, Style.LabelSize, false);
		};
		// The canvas is checked first, because the second layout measures its labels on it.
		if (!Canvas.IsReady(Problem) || !LayOutPosePicture(Pose, Options, Measure, Layout, Problem))
		{
			OutError = Where + Problem;
			return false;
		}
		DrawCaption(Canvas.GetCairo(), Layout);
		DrawPictureView(Canvas.GetCairo(), Layout.FrontView);
		DrawPictureView(Canvas.GetCairo(), Layout.SideView);
		if (!Canvas.WritePng(Path, Problem))
		{
			OutError = "cannot write the picture " + Path + ": " + Problem;
			return false;
		}
		return true;
	}
}
