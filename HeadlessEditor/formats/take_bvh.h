// A recorded take written as BVH, the format capture tools exchange: the skeleton's hierarchy with
// every joint's rest orientation folded into its offsets, three rotation channels a joint and
// positions on the root, one frame line per frame at a fixed frame time.
//
// BVH is Y up, right-handed, and a character faces +Z with its left at +X; the take is in the
// engine's frame (X forward, Y right, Z up, left-handed). A point keeps its meaning when engine
// (x, y, z) becomes BVH (-y, z, x), the inverse of the frame change the editor imports BVH with, so
// a take written here and imported again stands where it stood. Units stay centimetres, as in the
// CMU captures and the editor's own reading of BVH.

#pragma once

#include <string>

namespace HeadlessEditor
{
	struct FPoseTake;

	// Writes the take to Path (through WriteWholeFile, so a failure leaves an earlier file whole), one
	// frame every FrameSeconds from its first recorded frame to its last; where a frame was left out
	// of the take, the one before it holds. False with OutError one sentence naming the file.
	bool WriteTakeBvh(const FPoseTake& Take, double FrameSeconds, const std::string& Path, std::string& OutError);
}
