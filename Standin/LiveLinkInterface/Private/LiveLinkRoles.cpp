/*
 * Decides whether pushed data fits a role, and names the structs each role works with. The base
 * checks compare the data's struct with the one the role returns from its virtual getters; the
 * basic and animation roles run them first and then compare array sizes. The client calls these
 * checks before it stores static data or a frame.
 */
#include "ILiveLinkClient.h"
#include "LiveLinkRole.h"
#include "Roles/LiveLinkAnimationRole.h"
#include "Roles/LiveLinkAnimationTypes.h"
#include "Roles/LiveLinkBasicRole.h"

// The client registers and unregisters itself under this name.
FName ILiveLinkClient::ModularFeatureName(TEXT("ModularFeature_LiveLinkClient"));

// Structs derived from the expected one pass too. A role that returns no struct rejects
// everything.
bool ULiveLinkRole::IsStaticDataValid(const FLiveLinkStaticDataStruct& InStaticData, bool& bOutShouldLogWarning) const
{
	bOutShouldLogWarning = true;
	const UScriptStruct* Expected = GetStaticDataStruct();
	return InStaticData.IsValid() && Expected != nullptr && InStaticData.GetStruct()->IsChildOf(Expected);
}

bool ULiveLinkRole::IsFrameDataValid(const FLiveLinkStaticDataStruct& /*InStaticData*/, const FLiveLinkFrameDataStruct& InFrameData, bool& bOutShouldLogWarning) const
{
	bOutShouldLogWarning = true;
	const UScriptStruct* Expected = GetFrameDataStruct();
	return InFrameData.IsValid() && Expected != nullptr && InFrameData.GetStruct()->IsChildOf(Expected);
}

UScriptStruct* ULiveLinkBasicRole::GetStaticDataStruct() const
{
	return FLiveLinkBaseStaticData::StaticStruct();
}

UScriptStruct* ULiveLinkBasicRole::GetFrameDataStruct() const
{
	return FLiveLinkBaseFrameData::StaticStruct();
}

FText ULiveLinkBasicRole::GetDisplayName() const
{
	return FText::FromString(TEXT("Basic"));
}

// Frames carry values without names, matched to the static data by position, so the counts must
// agree: three names need exactly three values.
bool ULiveLinkBasicRole::IsFrameDataValid(const FLiveLinkStaticDataStruct& InStaticData, const FLiveLinkFrameDataStruct& InFrameData, bool& bOutShouldLogWarning) const
{
	if (!Super::IsFrameDataValid(InStaticData, InFrameData, bOutShouldLogWarning) || !InStaticData.IsValid())
	{
		return false;
	}
	return InFrameData.GetBaseData()->PropertyValues.Num() == InStaticData.GetBaseData()->PropertyNames.Num();
}

UScriptStruct* ULiveLinkAnimationRole::GetStaticDataStruct() const
{
	return FLiveLinkSkeletonStaticData::StaticStruct();
}

UScriptStruct* ULiveLinkAnimationRole::GetFrameDataStruct() const
{
	return FLiveLinkAnimationFrameData::StaticStruct();
}

FText ULiveLinkAnimationRole::GetDisplayName() const
{
	return FText::FromString(TEXT("Animation"));
}

bool ULiveLinkAnimationRole::IsStaticDataValid(const FLiveLinkStaticDataStruct& InStaticData, bool& bOutShouldLogWarning) const
{
	if (!Super::IsStaticDataValid(InStaticData, bOutShouldLogWarning))
	{
		return false;
	}
	const FLiveLinkSkeletonStaticData* Skeleton = InStaticData.Cast<FLiveLinkSkeletonStaticData>();
	// One parent entry per bone; an empty skeleton passes with 0 == 0.
	return Skeleton->BoneParents.Num() == Skeleton->BoneNames.Num();
}

bool ULiveLinkAnimationRole::IsFrameDataValid(const FLiveLinkStaticDataStruct& InStaticData, const FLiveLinkFrameDataStruct& InFrameData, bool& bOutShouldLogWarning) const
{
	if (!Super::IsFrameDataValid(InStaticData, InFrameData, bOutShouldLogWarning))
	{
		return false;
	}
	// The base check looks only at the frame, so the static data may still be of another type;
	// hence the null test below.
	const FLiveLinkSkeletonStaticData* Skeleton = InStaticData.Cast<FLiveLinkSkeletonStaticData>();
	const FLiveLinkAnimationFrameData* Frame = InFrameData.Cast<FLiveLinkAnimationFrameData>();
	return Skeleton != nullptr && Frame != nullptr && Frame->Transforms.Num() == Skeleton->BoneNames.Num();
}
