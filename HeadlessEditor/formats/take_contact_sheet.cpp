/*
 * Lays out small front and side views in a grid and paints them into a PNG.
 * ComputeContactSheetLayout checks the frames, fits one scale to all the poses together and works
 * out the boxes, captions and figures in pixels; WriteContactSheet then paints that layout with
 * cairo. Because the fit is shared, a figure that travels or sinks during the take does so across
 * the tiles too. A layout or canvas that fails ends the work before any file is written.
 */
#include "formats/take_contact_sheet.h"
#include "formats/picture_drawing.h"
#include "session/output_text.h"

#include <cairo.h>

#include <algorithm>

namespace HeadlessEditor
{
	namespace
	{
		constexpr double HeaderHeight = 64.0;
		constexpr double Margin = 16.0;
		constexpr int MostColumns = 5;
		constexpr double ViewWidth = 160.0;
		constexpr double TileHeight = 250.0;
		constexpr double TileCaptionHeight = 20.0;
		// Inside each view, around what is drawn.
		constexpr double ViewSideMargin = 12.0;
		constexpr double ViewTopMargin = 8.0;
		constexpr double ViewBottomMargin = 10.0;

		FPictureViewStyle TileStyle()
		{
			FPictureViewStyle Style;
			Style.LimbWidth = 2.0;
			Style.JointRadius = 2.0;
			Style.MarkerDashes = {4.0, 3.0};
			// No labels: at this size they would cover the figure.
			Style.LabelSize = 0.0;
			return Style;
		}

		std::string ReadingLine(double PixelsPerCentimetre)
		{
			return "Left to right and down; each: front view (its left on the right) and side view from its left (it faces left). One scale "
				   "and one place for all, 1 m = " +
				Fixed(PixelsPerCentimetre * 100.0, 0) + " px; grey line: the ground; dashed: the root's line to the body.";
		}
	}

	std::vector<std::size_t> PickContactSheetFrames(std::size_t FrameCount, int Every)
	{
		std::vector<std::size_t> Picked;
		// A step of 0 would never end the loop, and a negative one would become huge as an
		// unsigned number, so both count as 1. Ten frames with Every at 4 give 0, 4 and 8.
		const std::size_t Step = static_cast<std::size_t>(std::max(Every, 1));
		for (std::size_t Index = 0; Index < FrameCount; Index += Step)
		{
			Picked.push_back(Index);
		}
		return Picked;
	}

	bool ComputeContactSheetLayout(const std::vector<FContactSheetFrame>& Frames, const FPosePictureOptions& Options, FContactSheetLayout& OutLayout, std::string& OutError)
	{
		if (Frames.empty())
		{
			OutError = "the take has no frames";
			return false;
		}
		if (Frames.size() > MostContactSheetPictures)
		{
			OutError = "a sheet holds at most " + std::to_string(MostContactSheetPictures) + " pictures, not " + std::to_string(Frames.size());
			return false;
		}
		// These point into Frames, which stays unchanged while the fit reads them.
		std::vector<const FPosedSkeleton*> Poses;
		for (const FContactSheetFrame& Frame : Frames)
		{
			const std::string Problem = FindPoseProblem(Frame.Pose);
			if (!Problem.empty())
			{
				OutError = "frame " + std::to_string(Frame.Number) + ": " + Problem;
				return false;
			}
			Poses.push_back(&Frame.Pose);
		}
		// What the margins leave of a view: 160 - 24 = 136 pixels across and, on the next line,
		// 250 - 20 - 8 - 10 = 212 down.
		const double DrawWidth = ViewWidth - 2.0 * ViewSideMargin;
		const double DrawHeight = TileHeight - TileCaptionHeight - ViewTopMargin - ViewBottomMargin;
		FPictureFit Fit;
		if (!FitPoses(Poses, DrawWidth, DrawHeight, "the take", Fit, OutError))
		{
			return false;
		}

		// Fewer than five frames make a narrower sheet. Frames is not empty here, so Columns is at
		// least 1 and the division below holds; it rounds up, so 7 frames take (7 + 4) / 5 = 2
		// rows.
		const int Columns = std::min(MostColumns, static_cast<int>(Frames.size()));
		const int Rows = (static_cast<int>(Frames.size()) + Columns - 1) / Columns;
		const double TileWidth = 2.0 * ViewWidth;
		// Reset only after the last check: a refused call leaves the caller's layout as it was,
		// and a reused one keeps no old tiles.
		OutLayout = FContactSheetLayout{};
		// Five columns and two rows give 32 + 5 * 320 = 1632 by 64 + 2 * 250 + 16 = 580 pixels.
		OutLayout.Width = static_cast<int>(2.0 * Margin + Columns * TileWidth);
		OutLayout.Height = static_cast<int>(HeaderHeight + Rows * TileHeight + Margin);
		OutLayout.PixelsPerCentimetre = Fit.PixelsPerCentimetre;
		OutLayout.Title = PictureTitle(Options);
		OutLayout.Reading = ReadingLine(Fit.PixelsPerCentimetre);
		const FPictureViewStyle Style = TileStyle();
		// The tile style has labels of size 0, so a width of zero does for text and the layout
		// needs no cairo context.
		const auto NoText = [](const std::string&) {
			return 0.0;
		};
		for (std::size_t Index = 0; Index < Frames.size(); ++Index)
		{
			const FContactSheetFrame& Frame = Frames[Index];
			FContactSheetTile Tile;
			// Index 7 in five columns is column 2, row 1: Left is 16 + 2 * 320 = 656 and Top is 64
			// + 250 = 314.
			const double Left = Margin + static_cast<double>(Index % static_cast<std::size_t>(Columns)) * TileWidth;
			const double Top = HeaderHeight + static_cast<double>(Index / static_cast<std::size_t>(Columns)) * TileHeight;
			Tile.Area = FPictureBox{Left, Top, Left + TileWidth, Top + TileHeight};
			Tile.Caption = "frame " + std::to_string(Frame.Number) + ", " + Fixed(Frame.Seconds, 2) + " s";
			Tile.CaptionAt = FPicturePoint{Left + 8.0, Top + 15.0};
			const double ViewTop = Top + TileCaptionHeight;
			// Pixels count downwards, so the ground lies below the view's middle by the height of
			// the poses' middle. In the first row, with UpMiddle 90 at 1 pixel per centimetre,
			// that is 84 + 8 + 106 + 90 = 288. Both views share it, which keeps their ground lines
			// level.
			const double GroundY = ViewTop + ViewTopMargin + DrawHeight / 2.0 + Fit.UpMiddle * Fit.PixelsPerCentimetre;
			const FViewProjection Front{EPictureView::Front, Fit.PixelsPerCentimetre, GroundY, Left + ViewWidth / 2.0, Fit.FrontMiddle};
			const FViewProjection Side{EPictureView::Side, Fit.PixelsPerCentimetre, GroundY, Left + ViewWidth + ViewWidth / 2.0, Fit.SideMiddle};
			const std::vector<bool> Placement = FindPlacementBones(Frame.Pose, FindJointBone(Frame.Pose, Options, "pelvis"));
			Tile.FrontView = LayOutView(Frame.Pose, "", FPictureBox{Left, ViewTop, Left + ViewWidth, Top + TileHeight}, Front, Style, Placement, {}, NoText);
			Tile.SideView = LayOutView(Frame.Pose, "", FPictureBox{Left + ViewWidth, ViewTop, Left + TileWidth, Top + TileHeight}, Side, Style, Placement, {}, NoText);
			OutLayout.Tiles.push_back(std::move(Tile));
		}
		return true;
	}

	bool WriteContactSheet(const std::vector<FContactSheetFrame>& Frames, const std::string& Path, const FPosePictureOptions& Options, std::string& OutError)
	{
		FContactSheetLayout Layout;
		std::string Problem;
		// The cause goes into Problem first, so that OutError can name the file before it.
		if (!ComputeContactSheetLayout(Frames, Options, Layout, Problem))
		{
			OutError = "cannot draw the contact sheet " + Path + ": " + Problem;
			return false;
		}
		FPictureCanvas Canvas(Layout.Width, Layout.Height);
		if (!Canvas.IsReady(Problem))
		{
			OutError = "cannot draw the contact sheet " + Path + ": " + Problem;
			return false;
		}
		cairo_t* Cairo = Canvas.GetCairo();
		cairo_set_source_rgb(Cairo, 0.0, 0.0, 0.0);
		// A sheet of one frame leaves only 352 - 32 = 320 pixels for the long reading line, so the
		// header lines are drawn with this limit.
		const double HeaderWidth = Layout.Width - 2.0 * Margin;
		DrawFittedText(Cairo, Margin, 26.0, HeaderWidth, Layout.Title, 16.0, true);
		DrawFittedText(Cairo, Margin, 48.0, HeaderWidth, Layout.Reading, 12.0, false);
		for (const FContactSheetTile& Tile : Layout.Tiles)
		{
			// Cairo keeps its colour from call to call, so the border's grey must be set again
			// after the previous tile's caption and figures.
			cairo_set_source_rgb(Cairo, 0.85, 0.85, 0.85);
			cairo_set_line_width(Cairo, 1.0);
			// The half pixel puts the one-pixel line on pixel centres; on whole coordinates cairo
			// would blur it over two. The size less 1 keeps the border inside its own tile.
			cairo_rectangle(Cairo, Tile.Area.Left + 0.5, Tile.Area.Top + 0.5, Tile.Area.Right - Tile.Area.Left - 1.0, Tile.Area.Bottom - Tile.Area.Top - 1.0);
			cairo_stroke(Cairo);
			cairo_set_source_rgb(Cairo, 0.2, 0.2, 0.2);
			DrawText(Cairo, Tile.CaptionAt.X, Tile.CaptionAt.Y, Tile.Caption, 11.0, false);
			DrawPictureView(Cairo, Tile.FrontView);
			DrawPictureView(Cairo, Tile.SideView);
		}
		if (!Canvas.WritePng(Path, Problem))
		{
			OutError = "cannot write the contact sheet " + Path + ": " + Problem;
			return false;
		}
		return true;
	}
}
