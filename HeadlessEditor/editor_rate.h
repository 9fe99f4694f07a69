// How often the editor runs a frame (and Live Link ticks) while it waits: at the prompt, between the
// actions of a script, and during actions that take time.

#pragma once

namespace HeadlessEditor
{
	constexpr double EditorFrameSeconds = 1.0 / 60.0;
}
