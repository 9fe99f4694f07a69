// The headless editor run on a script as a child of the test, with what it printed, how it ended and
// the most memory it held: a damaged file's cost is measured, not guessed.

#pragma once

#include <string>

struct FMeasuredRun
{
	int ExitStatus = -1;
	std::string Output;
	// Peak resident memory of the editor (and of the readers it waited for), in kilobytes.
	long PeakKilobytes = 0;
};

// Runs `headless-editor --script <Script>`, bounded: a run past BoundSeconds is killed and fails the
// test with what it printed.
FMeasuredRun RunEditorMeasured(const std::string& Script, int BoundSeconds = 240);
