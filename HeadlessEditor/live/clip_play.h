// What `stream play` and `record --play` share: the clip their options name, read with its files
// found from the session's folder, and the line that says what was sent.

#pragma once

#include <string>

namespace HeadlessEditor
{
	class FMotionClip;
	class FSession;
	struct FStreamPlayOptions;
	struct FStreamPlayResult;

	// Reads the clip the options name, their motion and map files resolved against the session's
	// folder (and so written back). False with OutProblem one sentence saying what is wrong.
	bool LoadClipToPlay(FSession& Session, FStreamPlayOptions& InOutOptions, FMotionClip& OutClip, std::string& OutProblem);

	// "Sent 12 frames of jump.bvh to 127.0.0.1:7690 over 0.40 seconds".
	std::string DescribeSentClip(const FStreamPlayOptions& Options, const FStreamPlayResult& Result);
}
