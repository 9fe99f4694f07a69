#include "AnimGraphNode_Base.h"

#include "AnimGraphNode_SkeletalControlBase.h"
#include "Animation/BoneReference.h"
#include "Animation/Skeleton.h"
#include "Kismet2/CompilerResultsLog.h"
#include "ReferenceSkeleton.h"
#include "UObject/UnrealType.h"
#include "standin/call_trace.h"

#define LOCTEXT_NAMESPACE "UAnimGraphNode_Base"

namespace
{
	// Calls Visit with every FBoneReference among the values of Struct's properties in Container: in
	// struct properties (the runtime node among them) and in each element of fixed-size arrays, however
	// deep. The stand-in reflects no TArray of structs, so dynamic arrays have nothing to give here.
	template <typename FVisit>
	void for_each_bone_reference(const UStruct* Struct, const void* Container, FVisit& Visit)
	{
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			const FStructProperty* Property = CastField<FStructProperty>(*It);
			if (Property == nullptr || Property->Struct == nullptr)
			{
				continue;
			}
			for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
			{
				const void* Value = Property->ContainerPtrToValuePtr<void>(Container, Index);
				if (Property->Struct == FBoneReference::StaticStruct())
				{
					Visit(*static_cast<const FBoneReference*>(Value));
				}
				else
				{
					for_each_bone_reference(Property->Struct, Value, Visit);
				}
			}
		}
	}
}

UAnimGraphNode_Base::UAnimGraphNode_Base(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void UAnimGraphNode_Base::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	// The call is recorded so tests can see that a node ran its base check.
	standin::record_engine_call(TEXT("UAnimGraphNode_Base::ValidateAnimNodeDuringCompilation"), GetName());

	// The engine also checks the node's function bindings here; nodes of the stand-in have none. A
	// skeleton still waiting for its post-load may not have its bones yet, so it is not asked.
	if (ForSkeleton == nullptr || ForSkeleton->HasAnyFlags(RF_NeedPostLoad))
	{
		return;
	}
	const FReferenceSkeleton& Reference = ForSkeleton->GetReferenceSkeleton();
	auto Check = [&](const FBoneReference& Bone) {
		if (Bone.BoneName == NAME_None || Reference.FindBoneIndex(Bone.BoneName) != INDEX_NONE)
		{
			return;
		}
		FFormatNamedArguments Args;
		Args.Add(TEXT("BoneName"), FText::FromName(Bone.BoneName));
		const FText Message = FText::Format(LOCTEXT("NoBoneFoundToModify", "@@ - Bone {BoneName} not found in Skeleton"), Args);
		MessageLog.Warning(*Message.ToString(), this);
	};
	for_each_bone_reference(GetClass(), this, Check);
}

UAnimGraphNode_SkeletalControlBase::UAnimGraphNode_SkeletalControlBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

FText UAnimGraphNode_SkeletalControlBase::GetTooltipText() const
{
	return GetControllerDescription();
}

FText UAnimGraphNode_SkeletalControlBase::GetControllerDescription() const
{
	return FText::FromString(TEXT("Skeletal Control Base"));
}

#undef LOCTEXT_NAMESPACE
