// Scratch files for the pose-view tests.

#pragma once

#include <string>

// A path in a scratch folder of this test program (removed when it ends).
std::string ScratchPath(const std::string& Name);
