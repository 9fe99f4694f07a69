/*
 * Turns laid-out pictures into pixels on a cairo image surface and encodes the result as PNG bytes
 * for the file writer. A canvas owns the surface and a drawing context; the free functions draw
 * through that context, and each text call selects its own font, so measuring and drawing agree
 * without shared font state. Drawing and measuring must come before the PNG is written, because
 * writing destroys the context and keeps only the surface.
 */
#include "formats/picture_drawing.h"
#include "formats/file_writer.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

namespace HeadlessEditor
{
	namespace
	{
		void SelectFont(cairo_t* Cairo, double Size, bool bBold)
		{
			cairo_select_font_face(Cairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL, bBold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
			cairo_set_font_size(Cairo, Size);
		}

		// Measures with the font currently selected, so the font must be set first. The advance
		// counts trailing spaces, which the ink width would miss.
		double Advance(cairo_t* Cairo, const std::string& Text)
		{
			cairo_text_extents_t Extents;
			cairo_text_extents(Cairo, Text.c_str(), &Extents);
			return Extents.x_advance;
		}

		// cairo hands over the PNG in pieces, so each call appends to the string passed as
		// Closure.
		cairo_status_t AppendTo(void* Closure, const unsigned char* Data, unsigned int Length)
		{
			static_cast<std::string*>(Closure)->append(reinterpret_cast<const char*>(Data), Length);
			return CAIRO_STATUS_SUCCESS;
		}

		void StrokeLine(cairo_t* Cairo, const FPictureLine& Line)
		{
			cairo_move_to(Cairo, Line.From.X, Line.From.Y);
			cairo_line_to(Cairo, Line.To.X, Line.To.Y);
			cairo_stroke(Cairo);
		}

		void FillDot(cairo_t* Cairo, const FPicturePoint& At, double Radius)
		{
			// Without a new sub-path, cairo would join a leftover current point, such as the end
			// of drawn text, to the start of the arc.
			cairo_new_sub_path(Cairo);
			cairo_arc(Cairo, At.X, At.Y, Radius, 0.0, 2.0 * M_PI);
			cairo_fill(Cairo);
		}
	}

	FPictureCanvas::FPictureCanvas(int Width, int Height)
		: Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height))
		, Cairo(cairo_create(Surface))
	{
		// An RGB24 surface starts out black, so the white has to be painted.
		cairo_set_source_rgb(Cairo, 1.0, 1.0, 1.0);
		cairo_paint(Cairo);
	}

	FPictureCanvas::~FPictureCanvas()
	{
		Finish();
		cairo_surface_destroy(Surface);
	}

	bool FPictureCanvas::IsReady(std::string& OutError) const
	{
		// A failed surface puts its context into an error state that cairo keeps, so this one
		// check also covers the creation of the surface. After Finish the context is null and this
		// reports failure.
		const cairo_status_t Status = Cairo != nullptr ? cairo_status(Cairo) : CAIRO_STATUS_NULL_POINTER;
		if (Status != CAIRO_STATUS_SUCCESS)
		{
			OutError = std::string("it cannot be drawn: ") + cairo_status_to_string(Status);
			return false;
		}
		return true;
	}

	double FPictureCanvas::TextWidth(const std::string& Text, double Size, bool bBold) const
	{
		SelectFont(Cairo, Size, bBold);
		return Advance(Cairo, Text);
	}

	void FPictureCanvas::Finish()
	{
		// WritePng and the destructor both come here; the null context makes the second call do
		// nothing.
		if (Cairo == nullptr)
		{
			return;
		}
		cairo_surface_flush(Surface);
		cairo_destroy(Cairo);
		Cairo = nullptr;
		cairo_debug_reset_static_data();
		FcFini();
	}

	bool FPictureCanvas::WritePng(const std::string& Path, std::string& OutError)
	{
		Finish();
		// Made in memory first, so the file is only touched once the whole picture is there.
		std::string Png;
		const cairo_status_t Status = cairo_surface_write_to_png_stream(Surface, AppendTo, &Png);
		if (Status != CAIRO_STATUS_SUCCESS)
		{
			OutError = std::string("it cannot be made: ") + cairo_status_to_string(Status);
			return false;
		}
		return WriteWholeFile(Path, Png, OutError);
	}

	void DrawText(cairo_t* Cairo, double X, double Y, const std::string& Text, double Size, bool bBold)
	{
		SelectFont(Cairo, Size, bBold);
		cairo_move_to(Cairo, X, Y);
		cairo_show_text(Cairo, Text.c_str());
	}

	void DrawFittedText(cairo_t* Cairo, double X, double Y, double Width, std::string Text, double Size, bool bBold)
	{
		const double SmallestSize = 10.0;
		SelectFont(Cairo, Size, bBold);
		if (Advance(Cairo, Text) > Width)
		{
			// The width grows roughly with the size: 160 pixels wide at size 20 in a Width of 100
			// gives 12.5, while 400 wide would give 5 and stops at 10.
			Size = std::max(SmallestSize, Size * Width / Advance(Cairo, Text));
			cairo_set_font_size(Cairo, Size);
		}
		// Each round removes four bytes and adds three dots, so the text shrinks by at least one
		// byte and the loop ends, at the latest with "..." alone, even if that is still too wide.
		while (Text.size() > 3 && Advance(Cairo, Text) > Width)
		{
			// Drop whole UTF-8 characters, never half of one.
			Text.erase(Text.size() - 4);
			// Strips trailing continuation bytes; the lead byte they belonged to goes next.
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

	void DrawPictureView(cairo_t* Cairo, const FPictureViewLayout& View)
	{
		const FPictureViewStyle& Style = View.Style;
		// The matching restore undoes the clip, colours, widths and caps, so views do not affect
		// each other.
		cairo_save(Cairo);
		cairo_rectangle(Cairo, View.Area.Left, View.Area.Top, View.Area.Right - View.Area.Left, View.Area.Bottom - View.Area.Top);
		cairo_clip(Cairo);

		if (!View.Name.empty())
		{
			cairo_set_source_rgb(Cairo, 0.35, 0.35, 0.35);
			DrawText(Cairo, View.NameAt.X, View.NameAt.Y, View.Name, 13.0, true);
		}

		cairo_set_source_rgb(Cairo, 0.6, 0.6, 0.6);
		cairo_set_line_width(Cairo, 1.5);
		StrokeLine(Cairo, View.Ground);

		// Below the limbs, so a leg drawn over a marker is still a leg.
		cairo_set_source_rgb(Cairo, 0.45, 0.45, 0.45);
		cairo_set_line_width(Cairo, Style.MarkerWidth);
		cairo_set_line_cap(Cairo, CAIRO_LINE_CAP_BUTT);
		cairo_set_dash(Cairo, Style.MarkerDashes.data(), static_cast<int>(Style.MarkerDashes.size()), 0.0);
		for (const FPictureLine& Marker : View.GroundMarkers)
		{
			StrokeLine(Cairo, Marker);
		}
		// Dashes stay set in the context, so the limbs would be dashed without this.
		cairo_set_dash(Cairo, nullptr, 0, 0.0);
		for (const FPicturePoint& Joint : View.PlacementJoints)
		{
			FillDot(Cairo, Joint, 2.0);
		}

		cairo_set_source_rgb(Cairo, 0.12, 0.31, 0.62);
		cairo_set_line_width(Cairo, Style.LimbWidth);
		// Round caps fill the notches where limbs meet at an angle.
		cairo_set_line_cap(Cairo, CAIRO_LINE_CAP_ROUND);
		for (const FPictureLine& Limb : View.Limbs)
		{
			StrokeLine(Cairo, Limb);
		}

		cairo_set_source_rgb(Cairo, 0.85, 0.33, 0.1);
		for (const FPicturePoint& Joint : View.Joints)
		{
			FillDot(Cairo, Joint, Style.JointRadius);
		}

		for (const FPictureLabel& Label : View.Labels)
		{
			if (Label.bLeader)
			{
				cairo_set_source_rgb(Cairo, 0.55, 0.55, 0.55);
				cairo_set_line_width(Cairo, 0.75);
				StrokeLine(Cairo, FPictureLine{Label.Joint, Label.LeaderTo});
			}
			// Set for each label, since a leader line leaves the colour grey.
			cairo_set_source_rgb(Cairo, 0.0, 0.0, 0.0);
			DrawText(Cairo, Label.TextAt.X, Label.TextAt.Y, Label.Text, Style.LabelSize, false);
		}
		cairo_restore(Cairo);
	}
}
