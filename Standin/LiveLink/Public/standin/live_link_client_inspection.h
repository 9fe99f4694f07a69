// What a host reads off the stand-in's Live Link client that the engine shows in its Live Link panel
// instead, and the shut-down a host needs before it unloads the modules whose sources the client
// holds. Not engine API: the plug-in never includes this.

#pragma once

#include "CoreMinimal.h"
#include "LiveLinkTypes.h"

class FLiveLinkClient;

namespace standin
{
	struct FSubjectStatistics
	{
		// Frames the client accepted for the subject.
		int64 frames_received = 0;
		// Frames per second over about the last second, by the frames' own times.
		double frames_per_second = 0.0;
		// Seconds since the newest accepted frame was made; negative when none came yet.
		double last_frame_age_seconds = -1.0;
	};

	// The statistics as of Now, on the clock of the frames' world times (FPlatformTime::Seconds() for
	// a live source). False when no such subject exists.
	bool get_subject_statistics(const FLiveLinkClient& Client, const FLiveLinkSubjectKey& SubjectKey, double Now, FSubjectStatistics& OutStatistics);

	// Asks each source to shut down until it agrees or PatienceSeconds run out, then removes it and
	// its subjects at once. False, with the sources that did not agree named in OutProblem.
	bool shut_down_all_sources(FLiveLinkClient& Client, double PatienceSeconds, FString& OutProblem);
}
