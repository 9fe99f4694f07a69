// The Live Link data types: the wrappers that own role structs through their script structs, the
// roles' validity rules, and the reflection records the header tool writes for them.

#include "LiveLinkTypes.h"
#include "Roles/LiveLinkAnimationRole.h"
#include "Roles/LiveLinkAnimationTypes.h"
#include "Roles/LiveLinkBasicRole.h"
#include "UObject/UnrealType.h"
#include "standin/log_testing.h"

#include <gtest/gtest.h>

namespace
{
	// Takes the two counts apart so that a test can build a skeleton whose parents do not match
	// its bones. MakeSkeleton(3, 2) gives bone_0 to bone_2 but only the parents -1 and 0.
	FLiveLinkStaticDataStruct MakeSkeleton(int32 BoneCount, int32 ParentCount)
	{
		FLiveLinkStaticDataStruct Data(FLiveLinkSkeletonStaticData::StaticStruct());
		// The cast succeeds because the wrapper was just created with this very struct; the loops
		// below use the pointer without a check.
		FLiveLinkSkeletonStaticData* Skeleton = Data.Cast<FLiveLinkSkeletonStaticData>();
		for (int32 Index = 0; Index < BoneCount; ++Index)
		{
			Skeleton->BoneNames.Add(FName(*FString::Printf(TEXT("bone_%d"), Index)));
		}
		for (int32 Index = 0; Index < ParentCount; ++Index)
		{
			// Builds a simple chain: the root gets -1, bone 1 gets parent 0, bone 2 gets parent 1.
			Skeleton->BoneParents.Add(Index - 1);
		}
		return Data;
	}
}

TEST(LiveLinkDataStruct, OwnsAnInstanceOfTheGivenStructAndCastsOnlyAlongItsHierarchy)
{
	FLiveLinkFrameDataStruct Empty;
	EXPECT_FALSE(Empty.IsValid());
	// An empty wrapper has no struct to compare with, so the cast answers null instead of failing.
	EXPECT_EQ(Empty.Cast<FLiveLinkAnimationFrameData>(), nullptr);

	FLiveLinkFrameDataStruct Frame(FLiveLinkAnimationFrameData::StaticStruct());
	ASSERT_TRUE(Frame.IsValid());
	EXPECT_EQ(Frame.GetStruct(), FLiveLinkAnimationFrameData::StaticStruct());
	ASSERT_NE(Frame.Cast<FLiveLinkAnimationFrameData>(), nullptr);
	// The base view and the derived view must point at one and the same instance, so data written
	// through either is seen through the other.
	EXPECT_EQ((void*)Frame.Cast<FLiveLinkBaseFrameData>(), (void*)Frame.GetBaseData());
	// Default-constructed through the struct: the frame id says "not yet accepted".
	EXPECT_EQ(Frame.GetBaseData()->FrameId, INDEX_NONE);
	EXPECT_TRUE(Frame.Cast<FLiveLinkAnimationFrameData>()->Transforms.IsEmpty());

	FLiveLinkFrameDataStruct Base(FLiveLinkBaseFrameData::StaticStruct());
	EXPECT_EQ(Base.Cast<FLiveLinkAnimationFrameData>(), nullptr) << "a base frame is not an animation frame";
}

TEST(LiveLinkDataStruct, MovingHandsTheInstanceOverAndInitializeWithMakesAnIndependentCopy)
{
	FLiveLinkStaticDataStruct Original = MakeSkeleton(3, 3);
	// Remembered before the move to tell a handed-over instance from a copied one.
	const FLiveLinkBaseStaticData* Instance = Original.GetBaseData();

	FLiveLinkStaticDataStruct Moved(MoveTemp(Original));
	EXPECT_FALSE(Original.IsValid());
	// The same address means that the move transferred ownership and allocated nothing new.
	// Pointers taken from the source wrapper stay usable for as long as Moved holds the instance.
	EXPECT_EQ(Moved.GetBaseData(), Instance);

	FLiveLinkStaticDataStruct Copy;
	Copy.InitializeWith(Moved);
	ASSERT_TRUE(Copy.IsValid());
	EXPECT_NE(Copy.GetBaseData(), Moved.GetBaseData());
	EXPECT_EQ(Copy.GetStruct(), FLiveLinkSkeletonStaticData::StaticStruct()) << "the copy keeps the derived type";
	// Changing the copy and then reading the source shows that the bone array was copied too and
	// is not shared between the wrappers.
	Copy.Cast<FLiveLinkSkeletonStaticData>()->BoneNames[0] = TEXT("changed");
	EXPECT_EQ(Moved.Cast<FLiveLinkSkeletonStaticData>()->BoneNames[0], FName(TEXT("bone_0")));
	EXPECT_EQ(Copy.Cast<FLiveLinkSkeletonStaticData>()->BoneNames.Num(), 3);

	// Fields that are not reflected are copied too: the copy goes through the type's own assignment.
	FLiveLinkFrameDataStruct Frame(FLiveLinkAnimationFrameData::StaticStruct());
	Frame.GetBaseData()->ArrivalTime = 12.5;
	Frame.Cast<FLiveLinkAnimationFrameData>()->Transforms.Add(FTransform(FVector(1.0, 2.0, 3.0)));
	FLiveLinkFrameDataStruct FrameCopy;
	FrameCopy.InitializeWith(Frame);
	EXPECT_EQ(FrameCopy.GetBaseData()->ArrivalTime, 12.5);
	ASSERT_EQ(FrameCopy.Cast<FLiveLinkAnimationFrameData>()->Transforms.Num(), 1);
	EXPECT_EQ(FrameCopy.Cast<FLiveLinkAnimationFrameData>()->Transforms[0].GetTranslation().Z, 3.0);

	// Copy still holds a skeleton at this point, so this covers replacing old contents with
	// nothing, not just leaving an empty wrapper empty.
	Copy.InitializeWith(FLiveLinkStaticDataStruct());
	EXPECT_FALSE(Copy.IsValid()) << "initializing from an empty wrapper empties";
}

TEST(LiveLinkRoles, AnimationRoleChecksBoneCountsOfStaticAndFrameData)
{
	// The checks run on the class default object, so no role instance has to be created.
	const ULiveLinkAnimationRole* Role = GetDefault<ULiveLinkAnimationRole>();
	struct FRow
	{
		const char* Name;
		int32 Bones;
		int32 Parents;
		int32 Transforms;
		bool bStaticValid;
		bool bFrameValid;
	};
	// The parent count matters only to the static data and the transform count only to the frame.
	// In the row 3, 2, 3 the frame passes although a parent is missing, because transforms are
	// compared with the bones. Zero of everything counts as a match.
	const FRow Rows[] = {
		{"matching counts", 3, 3, 3, true, true},
		{"a parent missing", 3, 2, 3, false, true},
		{"a transform missing", 3, 3, 2, true, false},
		{"a transform too many", 3, 3, 4, true, false},
		{"no bones", 0, 0, 0, true, true},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		FLiveLinkStaticDataStruct Static = MakeSkeleton(Row.Bones, Row.Parents);
		FLiveLinkFrameDataStruct Frame(FLiveLinkAnimationFrameData::StaticStruct());
		for (int32 Index = 0; Index < Row.Transforms; ++Index)
		{
			Frame.Cast<FLiveLinkAnimationFrameData>()->Transforms.Add(FTransform::Identity);
		}
		// Both calls need somewhere to write their warning flag; the test looks only at the
		// returned verdicts.
		bool bWarn = false;
		EXPECT_EQ(Role->IsStaticDataValid(Static, bWarn), Row.bStaticValid);
		EXPECT_EQ(Role->IsFrameDataValid(Static, Frame, bWarn), Row.bFrameValid);
	}
}

TEST(LiveLinkRoles, DataOfAnotherRolesStructIsNotValidAndPropertyValuesMustMatchTheirNames)
{
	bool bWarn = false;
	FLiveLinkStaticDataStruct BaseStatic(FLiveLinkBaseStaticData::StaticStruct());
	FLiveLinkFrameDataStruct BaseFrame(FLiveLinkBaseFrameData::StaticStruct());
	EXPECT_FALSE(GetDefault<ULiveLinkAnimationRole>()->IsStaticDataValid(BaseStatic, bWarn));
	// With zero bones and zero transforms no count could disagree, so the refusal has to come from
	// the type of the frame's struct.
	EXPECT_FALSE(GetDefault<ULiveLinkAnimationRole>()->IsFrameDataValid(MakeSkeleton(0, 0), BaseFrame, bWarn));
	EXPECT_FALSE(GetDefault<ULiveLinkAnimationRole>()->IsStaticDataValid(FLiveLinkStaticDataStruct(), bWarn));

	const ULiveLinkBasicRole* Basic = GetDefault<ULiveLinkBasicRole>();
	// Two names and, for now, no values: the static data is valid by itself, and the mismatch
	// shows only when a frame is checked against it.
	BaseStatic.GetBaseData()->PropertyNames = {TEXT("jaw"), TEXT("blink")};
	EXPECT_TRUE(Basic->IsStaticDataValid(BaseStatic, bWarn));
	EXPECT_FALSE(Basic->IsFrameDataValid(BaseStatic, BaseFrame, bWarn)) << "no values for two names";
	BaseFrame.GetBaseData()->PropertyValues = {0.5f, 1.0f};
	EXPECT_TRUE(Basic->IsFrameDataValid(BaseStatic, BaseFrame, bWarn));
	EXPECT_EQ(ULiveLinkAnimationRole::StaticClass()->GetSuperClass(), ULiveLinkBasicRole::StaticClass());
}

TEST(LiveLinkReflection, ContainerMembersAreRecordedWithTheirElements)
{
	struct FRow
	{
		UScriptStruct* Struct;
		const TCHAR* Property;
		const TCHAR* CPPType;
	};
	// PropertyNames and PropertyValues are members of the base structs but are looked up here
	// through the derived ones, so the search has to include inherited members.
	const FRow Rows[] = {
		{FLiveLinkSkeletonStaticData::StaticStruct(), TEXT("BoneNames"), TEXT("TArray<FName>")},
		{FLiveLinkSkeletonStaticData::StaticStruct(), TEXT("BoneParents"), TEXT("TArray<int32>")},
		{FLiveLinkSkeletonStaticData::StaticStruct(), TEXT("PropertyNames"), TEXT("TArray<FName>")},
		{FLiveLinkAnimationFrameData::StaticStruct(), TEXT("PropertyValues"), TEXT("TArray<float>")},
		{FLiveLinkAnimationFrameData::StaticStruct(), TEXT("Transforms"), TEXT("TArray<FTransform>")},
		{FLiveLinkMetaData::StaticStruct(), TEXT("StringMetaData"), TEXT("TMap<FName, FString>")},
		{FLiveLinkSubjectKey::StaticStruct(), TEXT("Source"), TEXT("FGuid")},
		{FLiveLinkSubjectKey::StaticStruct(), TEXT("SubjectName"), TEXT("FLiveLinkSubjectName")},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Row.Property));
		const FProperty* Property = Row.Struct->FindPropertyByName(FName(Row.Property));
		// Ends the whole test on a missing property, since the next line dereferences it.
		ASSERT_NE(Property, nullptr);
		EXPECT_EQ(Property->GetCPPType(), FString(Row.CPPType));
	}

	// CastField gives null for a property of another kind, so the assertion below covers both a
	// missing member and one not recorded as an array.
	const FArrayProperty* Transforms = CastField<FArrayProperty>(FLiveLinkAnimationFrameData::StaticStruct()->FindPropertyByName(TEXT("Transforms")));
	ASSERT_NE(Transforms, nullptr);
	FLiveLinkAnimationFrameData Frame;
	// The recorded offset, applied to a real object, must land on the actual member.
	EXPECT_EQ(Transforms->ContainerPtrToValuePtr<TArray<FTransform>>(&Frame), &Frame.Transforms);
	const FStructProperty* Element = CastField<FStructProperty>(Transforms->Inner);
	ASSERT_NE(Element, nullptr);
	// Size and alignment are recorded as int32, hence the casts. A wrong value would make code
	// that walks the array through reflection step to the wrong address.
	EXPECT_EQ(Element->Struct->GetStructureSize(), (int32)sizeof(FTransform));
	EXPECT_EQ(Element->Struct->GetMinAlignment(), (int32)alignof(FTransform));
	EXPECT_EQ(Transforms->GetMetaData(TEXT("Category")), TEXT("Properties"));

	const FStructProperty* Guid = CastField<FStructProperty>(FLiveLinkSubjectKey::StaticStruct()->FindPropertyByName(TEXT("Source")));
	ASSERT_NE(Guid, nullptr);
	EXPECT_NE(Guid->Struct->FindPropertyByName(TEXT("D")), nullptr) << "FGuid's members are recorded";
	// The recorded parent has to mirror the C++ base class, because the wrappers' casts between
	// base and derived data depend on it.
	EXPECT_EQ(FLiveLinkAnimationFrameData::StaticStruct()->GetSuperStruct(), FLiveLinkBaseFrameData::StaticStruct());
}
