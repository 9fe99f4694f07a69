/*
 * Draws a posed skeleton from the front and from the side into one PNG, using cairo.
 * WritePosePicture gets a layout from ComputePosePictureLayout, which fixes a shared scale, the
 * ground line and the centre of each view; Front and Side then turn positions in centimetres into
 * pixels with it. Labels come from FindLabelledBones, which looks up a fixed set of joints by the
 * caller's mapping or by usual bone names. The pose and folder are checked before drawing starts,
 * and the file is written last.
 */
#include "pose_picture.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace HeadlessEditor
{
	namespace
	{
		constexpr double CaptionHeight = 64.0;
		// Room around each view for labels that stick out past the outermost joints.
		constexpr double SideMargin = 60.0;
		constexpr double TopMargin = 44.0;
		constexpr double BottomMargin = 36.0;
		// A pose with no extent along an axis (one bone, a flat chain) still gets a sensible scale.
		constexpr double SmallestExtentCentimetres = 20.0;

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
				// Each half is taken before adding, so two huge values do not overflow where their
				// sum would.
				return Min / 2.0 + Max / 2.0;
			}
		};

		// Lower case letters and digits only, after any "namespace:" prefix (mixamorig:LeftHand).
		std::string Simplified(const std::string& Name)
		{
			// Without a colon the whole name is used: hand_l becomes handl, and mixamorig:LeftHand
			// becomes lefthand. The casts to unsigned char matter, since the character functions
			// are undefined for most negative values.
			const std::size_t Colon = Name.rfind(':');
			std::string Result;
			for (char Char : Name.substr(Colon == std::string::npos ? 0 : Colon + 1))
			{
				if (std::isalnum(static_cast<unsigned char>(Char)))
				{
					Result += static_cast<char>(std::tolower(static_cast<unsigned char>(Char)));
				}
			}
			return Result;
		}

		// Unlike Simplified, this ignores case only: Hand_L equals hand_l but not handl. The sizes
		// are compared first because std::equal reads as many characters from Right as Left has.
		bool SameName(const std::string& Left, const std::string& Right)
		{
			return Left.size() == Right.size() && std::equal(Left.begin(), Left.end(), Right.begin(), [](char A, char B) {
				return std::tolower(static_cast<unsigned char>(A)) == std::tolower(static_cast<unsigned char>(B));
			});
		}

		struct FLabelledJoint
		{
			const char* Joint;
			// Bone names that usually mean this joint, simplified: the engine mannequin's, CMU's and
			// other common rigs'.
			std::vector<std::string> UsualNames;
		};

		const std::vector<FLabelledJoint>& LabelledJoints()
		{
			// The usual names must be in the form Simplified returns, or they can never match.
			// Labels are given out in the order of the joints.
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
			// Names are the outer loop, so their order beats that of the bones: with LeftWrist as
			// bone 3 and hand_l as bone 7, l_hand finds bone 7, because handl is listed before
			// leftwrist.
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

		std::string FormatNumber(double Value, int Decimals)
		{
			char Text[64];
			std::snprintf(Text, sizeof(Text), "%.*f", Decimals, Value);
			return Text;
		}

		struct FCairoDeleter
		{
			void operator()(cairo_surface_t* Surface) const
			{
				cairo_surface_destroy(Surface);
			}
			void operator()(cairo_t* Cairo) const
			{
				cairo_destroy(Cairo);
			}
		};

		void DrawText(cairo_t* Cairo, double X, double Y, const std::string& Text, double Size, bool bBold)
		{
			cairo_select_font_face(Cairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL, bBold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
			cairo_set_font_size(Cairo, Size);
			cairo_move_to(Cairo, X, Y);
			cairo_show_text(Cairo, Text.c_str());
		}

		double TextWidth(cairo_t* Cairo, const std::string& Text)
		{
			// Measures with the font set on the context at this moment, so callers must select
			// face and size first.
			cairo_text_extents_t Extents;
			cairo_text_extents(Cairo, Text.c_str(), &Extents);
			return Extents.x_advance;
		}

		// A caption line that fits the width: a smaller font first, then cut short with "...".
		void DrawFittedText(cairo_t* Cairo, double X, double Y, double Width, std::string Text, double Size, bool bBold)
		{
			const double SmallestSize = 10.0;
			cairo_select_font_face(Cairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL, bBold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
			cairo_set_font_size(Cairo, Size);
			if (TextWidth(Cairo, Text) > Width)
			{
				// Width goes roughly with font size, so scaling by the ratio lands near the limit:
				// size 16 with 1210 pixels of text in 968 gives 12.8. At 10 the shrinking stops
				// and the loop cuts instead.
				Size = std::max(SmallestSize, Size * Width / TextWidth(Cairo, Text));
				cairo_set_font_size(Cairo, Size);
			}
			// The first pass drops four bytes of the text, later ones the three dots and the byte
			// before them. The size test ends the loop once only the dots remain, even if they are
			// still too wide.
			while (Text.size() > 3 && TextWidth(Cairo, Text) > Width)
			{
				// Drop whole UTF-8 characters, never half of one.
				Text.erase(Text.size() - 4);
				// If the cut fell inside a character, its continuation bytes go first and then its
				// lead byte. A whole multi-byte character left at the end is dropped as well.
				while (!Text.empty() && (static_cast<unsigned char>(Text.back()) & 0xC0) == 0x80)
				{
					Text.pop_back();
				}
				if (!Text.empty() && (static_cast<unsigned char>(Text.back()) & 0x80) != 0)
				{
					Text.pop_back();
				}
				Text += "...";
			}
			DrawText(Cairo, X, Y, Text, Size, bBold);
		}
	}

	FPicturePoint FPosePictureLayout::Front(const FPoseVector& Position) const
	{
		// Minus y puts the character's left on the picture's right, and z is subtracted because
		// pixel rows count downwards. With 2 pixels per cm, FrontCentreX 250, FrontMiddle 0 and
		// GroundY 500, y = -30 and z = 100 land at (310, 300).
		return FPicturePoint{FrontCentreX + (-Position.y - FrontMiddle) * PixelsPerCentimetre, GroundY - Position.z * PixelsPerCentimetre};
	}

	FPicturePoint FPosePictureLayout::Side(const FPoseVector& Position) const
	{
		return FPicturePoint{SideCentreX + (-Position.x - SideMiddle) * PixelsPerCentimetre, GroundY - Position.z * PixelsPerCentimetre};
	}

	bool ComputePosePictureLayout(const FPosedSkeleton& Pose, int Width, int Height, FPosePictureLayout& OutLayout, std::string& OutError)
	{
		const std::string Problem = FindPoseProblem(Pose);
		if (!Problem.empty())
		{
			OutError = Problem;
			return false;
		}
		const double PanelWidth = Width / 2.0;
		const double DrawWidth = PanelWidth - 2.0 * SideMargin;
		const double DrawTop = CaptionHeight + TopMargin;
		const double DrawHeight = Height - DrawTop - BottomMargin;
		// The limits come to a width of 280 pixels (280 / 2 - 120 = 20) and a height of 164 (164 -
		// 108 - 36 = 20).
		if (DrawWidth < 20.0 || DrawHeight < 20.0)
		{
			OutError = "a picture of " + std::to_string(Width) + " by " + std::to_string(Height) + " pixels is too small for two views";
			return false;
		}

		const FPoseVector& First = Pose.Bones.front().Transform.translation;
		// Starting at the first bone, not at zero, keeps a pose far from the origin centred and
		// large. The signs must match those in Front and Side.
		FRange Across{-First.y, -First.y};
		FRange Along{-First.x, -First.x};
		// The ground is always in view, so a pose floating above it or sunk below it shows as such.
		FRange Up;
		for (const FPosedBone& Bone : Pose.Bones)
		{
			Across.Add(-Bone.Transform.translation.y);
			Along.Add(-Bone.Transform.translation.x);
			Up.Add(Bone.Transform.translation.z);
		}
		// One scale has to suit both views and the height. At 1000 by 700 the drawing area is 380
		// by 556 pixels, so a pose 150 cm across and 180 high gets min(380 / 150, 556 / 180),
		// about 2.53.
		const double Scale = std::min(DrawWidth / std::max(Across.Extent(), Along.Extent()), DrawHeight / Up.Extent());
		// An extent that overflowed to infinity gives a scale of 0 and is refused here.
		if (!std::isfinite(Scale) || Scale <= 0.0 || !std::isfinite(Across.Middle()) || !std::isfinite(Along.Middle()) || !std::isfinite(Up.Middle()))
		{
			OutError = "the pose is too large to draw";
			return false;
		}

		OutLayout = FPosePictureLayout{};
		OutLayout.Width = Width;
		OutLayout.Height = Height;
		OutLayout.PixelsPerCentimetre = Scale;
		// Puts the middle of the height range on the middle row of the drawing area: in the
		// example above, 108 + 278 + 90 * 2.53 sets the ground near row 614.
		OutLayout.GroundY = DrawTop + DrawHeight / 2.0 + Up.Middle() * Scale;
		OutLayout.FrontCentreX = PanelWidth / 2.0;
		OutLayout.FrontMiddle = Across.Middle();
		OutLayout.SideCentreX = PanelWidth + PanelWidth / 2.0;
		OutLayout.SideMiddle = Along.Middle();
		return true;
	}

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
					// A mapping to a bone the pose lacks is not an error: the search falls back on
					// the usual names. Later entries for the same joint are not tried.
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
			// Two joints can lead to the same bone through the mapping; it then gets one label,
			// which shows the bone's own name and not the joint's.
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

	bool WritePosePicture(const FPosedSkeleton& Pose, const std::string& Path, const FPosePictureOptions& Options, std::string& OutError)
	{
		const std::string Where = "cannot draw the picture " + Path + ": ";
		FPosePictureLayout Layout;
		std::string Problem;
		if (!ComputePosePictureLayout(Pose, Options.Width, Options.Height, Layout, Problem))
		{
			OutError = Where + Problem;
			return false;
		}
		std::error_code FileError;
		const std::filesystem::path Folder = std::filesystem::path(Path).parent_path();
		if (!Folder.empty() && !std::filesystem::is_directory(Folder, FileError))
		{
			OutError = "cannot write the picture " + Path + ": the folder " + Folder.string() + " does not exist";
			return false;
		}

		std::unique_ptr<cairo_surface_t, FCairoDeleter> Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Options.Width, Options.Height));
		// cairo returns an error surface rather than null when creation fails, so the status has
		// to be asked for.
		if (cairo_surface_status(Surface.get()) != CAIRO_STATUS_SUCCESS)
		{
			OutError = Where + cairo_status_to_string(cairo_surface_status(Surface.get()));
			return false;
		}
		std::unique_ptr<cairo_t, FCairoDeleter> Owned(cairo_create(Surface.get()));
		cairo_t* Cairo = Owned.get();

		cairo_set_source_rgb(Cairo, 1.0, 1.0, 1.0);
		cairo_paint(Cairo);

		const double PanelWidth = Options.Width / 2.0;
		const std::string Title = Options.Title.empty() ? std::string("pose") : Options.Title;
		cairo_set_source_rgb(Cairo, 0.0, 0.0, 0.0);
		const double CaptionWidth = Options.Width - 32.0;
		DrawFittedText(Cairo, 16.0, 26.0, CaptionWidth, Title + (Options.Description.empty() ? "" : ": " + Options.Description), 16.0, true);
		DrawFittedText(Cairo, 16.0, 48.0, CaptionWidth,
			"Left: front view, facing the character (its left on the picture's right). Right: side view from the character's left "
			"(it faces left). Same scale in both, 1 m = " +
				FormatNumber(Layout.PixelsPerCentimetre * 100.0, 0) + " px; grey line: the ground, Z = 0.",
			12.0, false);

		cairo_set_source_rgb(Cairo, 0.8, 0.8, 0.8);
		cairo_set_line_width(Cairo, 1.0);
		cairo_move_to(Cairo, PanelWidth, CaptionHeight);
		cairo_line_to(Cairo, PanelWidth, Options.Height);
		cairo_stroke(Cairo);

		struct FView
		{
			const char* Name;
			double Left;
			FPicturePoint (FPosePictureLayout::*Project)(const FPoseVector&) const;
		};
		const FView Views[] = {{"front", 0.0, &FPosePictureLayout::Front}, {"side (from the character's left)", PanelWidth, &FPosePictureLayout::Side}};
		const std::vector<std::pair<int, std::string>> Labels = FindLabelledBones(Pose, Options);

		for (const FView& View : Views)
		{
			cairo_set_source_rgb(Cairo, 0.35, 0.35, 0.35);
			DrawText(Cairo, View.Left + 16.0, CaptionHeight + 20.0, View.Name, 13.0, true);

			cairo_set_source_rgb(Cairo, 0.6, 0.6, 0.6);
			cairo_set_line_width(Cairo, 1.5);
			cairo_move_to(Cairo, View.Left + 20.0, Layout.GroundY);
			cairo_line_to(Cairo, View.Left + PanelWidth - 20.0, Layout.GroundY);
			cairo_stroke(Cairo);

			cairo_set_source_rgb(Cairo, 0.12, 0.31, 0.62);
			cairo_set_line_width(Cairo, 3.0);
			cairo_set_line_cap(Cairo, CAIRO_LINE_CAP_ROUND);
			for (const FPosedBone& Bone : Pose.Bones)
			{
				if (Bone.ParentIndex < 0)
				{
					continue;
				}
				const FPicturePoint From = (Layout.*View.Project)(Pose.Bones[Bone.ParentIndex].Transform.translation);
				const FPicturePoint To = (Layout.*View.Project)(Bone.Transform.translation);
				cairo_move_to(Cairo, From.X, From.Y);
				cairo_line_to(Cairo, To.X, To.Y);
				cairo_stroke(Cairo);
			}

			cairo_set_source_rgb(Cairo, 0.85, 0.33, 0.1);
			for (const FPosedBone& Bone : Pose.Bones)
			{
				const FPicturePoint Joint = (Layout.*View.Project)(Bone.Transform.translation);
				// Without a new sub-path, cairo_arc would join the circle to any current point
				// with a line.
				cairo_new_sub_path(Cairo);
				cairo_arc(Cairo, Joint.X, Joint.Y, 3.5, 0.0, 2.0 * M_PI);
				cairo_fill(Cairo);
			}

			cairo_set_source_rgb(Cairo, 0.0, 0.0, 0.0);
			for (const auto& [BoneIndex, Label] : Labels)
			{
				const FPicturePoint Joint = (Layout.*View.Project)(Pose.Bones[BoneIndex].Transform.translation);
				// The font must be set before TextWidth, as a label on the left is placed by its
				// right edge: for a joint at 200, a 40 pixel label starts at 200 - 7 - 40 = 153.
				cairo_select_font_face(Cairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
				cairo_set_font_size(Cairo, 11.0);
				// Labels go on the outer side of the view's middle, away from the body.
				const bool bRightOfMiddle = Joint.X >= View.Left + PanelWidth / 2.0;
				const double X = bRightOfMiddle ? Joint.X + 7.0 : Joint.X - 7.0 - TextWidth(Cairo, Label);
				DrawText(Cairo, X, Joint.Y - 5.0, Label, 11.0, false);
			}
		}

		cairo_surface_flush(Surface.get());
		// The context holds on to its font, so it goes before the font caches are emptied. The
		// pixels live in the surface and can still be written afterwards.
		Owned.reset();
		// The toy text API leaves fontconfig patterns in cairo's font caches and fontconfig's own for
		// the program's life, which leak checkers report. Nothing else here draws text, so both are
		// let go after each picture (fontconfig starts again when the next one needs it).
		cairo_debug_reset_static_data();
		// This follows cairo's reset because cairo's caches hold fontconfig patterns until then.
		// Both calls clear state for the whole process, so no other text drawing may run at the
		// same time.
		FcFini();
		const cairo_status_t Status = cairo_surface_write_to_png(Surface.get(), Path.c_str());
		if (Status != CAIRO_STATUS_SUCCESS)
		{
			OutError = "cannot write the picture " + Path + ": " + cairo_status_to_string(Status);
			return false;
		}
		return true;
	}
}
