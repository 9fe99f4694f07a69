// Shorthands for brushes under a style's content root. They call an unqualified
// RootToContentDir, so a style's Create() usually says
// `#define RootToContentDir Style->RootToContentDir` before using them.

#pragma once

#include "Brushes/SlateImageBrush.h"

#define IMAGE_BRUSH_SVG(RelativePath, ...) FSlateVectorImageBrush(RootToContentDir(RelativePath, TEXT(".svg")), __VA_ARGS__)
