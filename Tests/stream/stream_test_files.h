// Files the stream tests write and read: a scratch folder per test program and small BVH clips.

#pragma once

#include <string>

// A scratch folder for this test program, removed when it ends.
std::string StreamScratchFolder();

// Writes Content to Name in the scratch folder and returns the file's path.
std::string WriteStreamScratchFile(const std::string& Name, const std::string& Content);

// A CMU-named leg: Hips (6 channels) -> LHipJoint (not a humanoid bone) -> LeftUpLeg -> LeftLeg,
// every joint's rotation channels in the order Z X Y, 25 frames a second. Offsets in centimetres:
// LHipJoint (10, 0, 0) from Hips, LeftUpLeg (0, -40, 0), LeftLeg (0, -40, 0). Motion is the MOTION
// section's frame lines: 15 numbers each (Hips position xyz and rotation zxy, then LHipJoint,
// LeftUpLeg and LeftLeg rotations zxy).
std::string CmuLegBvh(const std::string& Motion, int FrameCount);

// The path of the CMU capture 01_01 that Debian's assimp-testmodels ships.
std::string CmuCapturePath();
