// FLiveLinkClient: the Live Link plug-in's client. Sources push to it from any thread; once per engine
// frame its tick applies what was pushed, lets every source update, and takes a snapshot of each
// enabled subject that evaluations copy until the next tick.

#pragma once

#include "CoreMinimal.h"
#include "ILiveLinkClient.h"
#include "ILiveLinkSource.h"
#include "LiveLinkSourceSettings.h"

#include <memory>

namespace standin
{
	struct live_link_client_access;
}

class LIVELINK_API FLiveLinkClient : public ILiveLinkClient
{
public:
	// Published as the Live Link client modular feature while it lives, as the LiveLink module does
	// from its start-up to its shut-down.
	FLiveLinkClient();
	virtual ~FLiveLinkClient();

	FLiveLinkClient(const FLiveLinkClient&) = delete;
	FLiveLinkClient& operator=(const FLiveLinkClient&) = delete;

	// One client tick (game thread).
	void Tick();

	// ILiveLinkClient
	virtual FGuid AddSource(TSharedPtr<ILiveLinkSource> Source) override;
	virtual bool RemoveSource(FGuid InEntryGuid) override;
	virtual TArray<FGuid> GetSources(bool bEvenIfPendingKill = false) const override;
	virtual ULiveLinkSourceSettings* GetSourceSettings(const FGuid& SourceGuid) const override;
	virtual void PushSubjectStaticData_AnyThread(const FLiveLinkSubjectKey& SubjectKey, TSubclassOf<ULiveLinkRole> Role, FLiveLinkStaticDataStruct&& StaticData) override;
	virtual void PushSubjectFrameData_AnyThread(const FLiveLinkSubjectKey& SubjectKey, FLiveLinkFrameDataStruct&& FrameData) override;
	virtual void RemoveSubject_AnyThread(const FLiveLinkSubjectKey& SubjectName) override;
	virtual void ClearSubjectsFrames_AnyThread(FLiveLinkSubjectName SubjectName) override;
	virtual void ClearSubjectsFrames_AnyThread(const FLiveLinkSubjectKey& SubjectKey) override;
	virtual TSubclassOf<ULiveLinkRole> GetSubjectRole_AnyThread(const FLiveLinkSubjectKey& SubjectKey) const override;
	virtual TSubclassOf<ULiveLinkRole> GetSubjectRole_AnyThread(FLiveLinkSubjectName SubjectName) const override;
	virtual bool DoesSubjectSupportsRole_AnyThread(const FLiveLinkSubjectKey& SubjectKey, TSubclassOf<ULiveLinkRole> SupportedRole) const override;
	virtual bool DoesSubjectSupportsRole_AnyThread(FLiveLinkSubjectName SubjectName, TSubclassOf<ULiveLinkRole> SupportedRole) const override;
	virtual bool EvaluateFrame_AnyThread(FLiveLinkSubjectName SubjectName, TSubclassOf<ULiveLinkRole> Role, FLiveLinkSubjectFrameData& OutFrame) override;
	virtual TArray<FLiveLinkSubjectKey> GetSubjects(bool bIncludeDisabledSubject, bool bIncludeVirtualSubject) const override;
	virtual bool IsSubjectEnabled(const FLiveLinkSubjectKey& SubjectKey, bool bForThisFrame) const override;
	virtual bool IsSubjectEnabled(FLiveLinkSubjectName SubjectName) const override;
	virtual void ForceTick() override;
	virtual FSimpleMulticastDelegate& OnLiveLinkTicked() override;

	// What the Live Link panel shows of a source (game thread); empty for an unknown guid.
	FText GetSourceType(FGuid EntryGuid) const;
	FText GetSourceMachineName(FGuid EntryGuid) const;
	FText GetSourceStatus(FGuid EntryGuid) const;

	// Marks every source for removal at the next tick.
	void RemoveAllSources();

private:
	friend struct standin::live_link_client_access;

	struct FState;
	std::unique_ptr<FState> State;
};
