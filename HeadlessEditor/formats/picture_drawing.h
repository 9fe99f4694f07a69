// Drawing pictures with cairo: a white canvas, text that fits its line, a view of a skeleton as its
// layout says, and the picture written as a PNG file, whole or not at all.

#pragma once

#include "formats/picture_layout.h"

#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace HeadlessEditor
{
	// A white picture to draw on. cairo's text functions leave fonts in cairo's caches and
	// fontconfig's for the program's life, which leak checkers report; nothing else here draws text,
	// so a canvas lets go of both when it is done (fontconfig starts again when the next one needs it).
	class FPictureCanvas
	{
	public:
		FPictureCanvas(int Width, int Height);
		~FPictureCanvas();
		FPictureCanvas(const FPictureCanvas&) = delete;
		FPictureCanvas& operator=(const FPictureCanvas&) = delete;

		// False with OutError a clause when cairo could not make it (a picture too large for memory).
		bool IsReady(std::string& OutError) const;
		cairo_t* GetCairo() const
		{
			return Cairo;
		}
		// The width of Text as DrawText draws it.
		double TextWidth(const std::string& Text, double Size, bool bBold) const;
		// Ends the drawing and writes the picture as a PNG file at Path, whole (see WriteWholeFile).
		// False with OutError a clause saying why ("the disk is full").
		bool WritePng(const std::string& Path, std::string& OutError);

	private:
		void Finish();

		cairo_surface_t* Surface = nullptr;
		cairo_t* Cairo = nullptr;
	};

	void DrawText(cairo_t* Cairo, double X, double Y, const std::string& Text, double Size, bool bBold);

	// A line that fits the width: a smaller font first, then cut short with "...".
	void DrawFittedText(cairo_t* Cairo, double X, double Y, double Width, std::string Text, double Size, bool bBold);

	// One view as laid out: its name, the ground, the ground markers, the limbs, the joints, the labels.
	void DrawPictureView(cairo_t* Cairo, const FPictureViewLayout& View);
}
