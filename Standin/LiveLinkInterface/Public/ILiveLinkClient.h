// ILiveLinkClient: Live Link's client, as sources and consumers see it. Published as a modular
// feature by the LiveLink module.
//
// Functions ending in _AnyThread may be called from any thread; the others only on the game thread.

#pragma once

#include "CoreMinimal.h"
#include "Features/IModularFeature.h"
#include "LiveLinkRole.h"
#include "LiveLinkTypes.h"
#include "Misc/Guid.h"
#include "Templates/SharedPointer.h"
#include "Templates/SubclassOf.h"

class ILiveLinkSource;
class ULiveLinkSourceSettings;

class LIVELINKINTERFACE_API ILiveLinkClient : public IModularFeature
{
public:
	virtual ~ILiveLinkClient()
	{
	}

	static FName ModularFeatureName;

	// Sources (game thread).
	virtual FGuid AddSource(TSharedPtr<ILiveLinkSource> Source) = 0;
	virtual bool RemoveSource(FGuid InEntryGuid) = 0;
	virtual TArray<FGuid> GetSources(bool bEvenIfPendingKill = false) const = 0;
	virtual ULiveLinkSourceSettings* GetSourceSettings(const FGuid& SourceGuid) const = 0;

	// Queues the subject's static data and role for the next tick, which replaces the subject's
	// static data and drops its buffered frames.
	virtual void PushSubjectStaticData_AnyThread(const FLiveLinkSubjectKey& SubjectKey, TSubclassOf<ULiveLinkRole> Role, FLiveLinkStaticDataStruct&& StaticData) = 0;

	// Queues one frame for the next tick.
	virtual void PushSubjectFrameData_AnyThread(const FLiveLinkSubjectKey& SubjectKey, FLiveLinkFrameDataStruct&& FrameData) = 0;

	// The subject goes at the next tick.
	virtual void RemoveSubject_AnyThread(const FLiveLinkSubjectKey& SubjectName) = 0;

	virtual void ClearSubjectsFrames_AnyThread(FLiveLinkSubjectName SubjectName) = 0;
	virtual void ClearSubjectsFrames_AnyThread(const FLiveLinkSubjectKey& SubjectKey) = 0;

	virtual TSubclassOf<ULiveLinkRole> GetSubjectRole_AnyThread(const FLiveLinkSubjectKey& SubjectKey) const = 0;
	virtual TSubclassOf<ULiveLinkRole> GetSubjectRole_AnyThread(FLiveLinkSubjectName SubjectName) const = 0;
	virtual bool DoesSubjectSupportsRole_AnyThread(const FLiveLinkSubjectKey& SubjectKey, TSubclassOf<ULiveLinkRole> SupportedRole) const = 0;
	virtual bool DoesSubjectSupportsRole_AnyThread(FLiveLinkSubjectName SubjectName, TSubclassOf<ULiveLinkRole> SupportedRole) const = 0;

	// Copies the last tick's snapshot of the enabled subject of that name; false when there is no
	// such subject, no snapshot yet, or the subject's role is not Role (nor derived from it).
	virtual bool EvaluateFrame_AnyThread(FLiveLinkSubjectName SubjectName, TSubclassOf<ULiveLinkRole> Role, FLiveLinkSubjectFrameData& OutFrame) = 0;

	// Subjects (game thread).
	virtual TArray<FLiveLinkSubjectKey> GetSubjects(bool bIncludeDisabledSubject, bool bIncludeVirtualSubject) const = 0;
	virtual bool IsSubjectEnabled(const FLiveLinkSubjectKey& SubjectKey, bool bForThisFrame) const = 0;
	virtual bool IsSubjectEnabled(FLiveLinkSubjectName SubjectName) const = 0;

	// Runs a client tick now.
	virtual void ForceTick() = 0;

	// Broadcast at the end of every client tick.
	virtual FSimpleMulticastDelegate& OnLiveLinkTicked() = 0;
};
