// What `stream play` and `record --play` share: the clip named in stream play's arguments, read
// with its files found from the session's folder, and the line that says what was sent.

#pragma once

#include <string>
#include <vector>

namespace HeadlessEditor
{
	class FMotionClip;
	class FSession;
	struct FStreamPlayOptions;
	struct FStreamPlayResult;

	// Parses stream play's arguments into OutOptions (its motion and map files resolved against the
	// session's folder) and reads the clip. False with OutProblem one sentence saying what is wrong.
	bool LoadClipToPlay(FSession& Session, const std::vector<std::string>& Arguments, FStreamPlayOptions& OutOptions, FMotionClip& OutClip, std::string& OutProblem);

	// "Sent 12 frames of jump.bvh to 127.0.0.1:7690 over 0.40 seconds".
	std::string DescribeSentClip(const FStreamPlayOptions& Options, const FStreamPlayResult& Result);
}
