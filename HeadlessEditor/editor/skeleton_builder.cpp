/*
 * Builds a new USkeleton from imported bones, adding them in list order with their transforms.
 */
#include "editor/skeleton_builder.h"

#include "Animation/Skeleton.h"
#include "ReferenceSkeleton.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "editor/text_conversion.h"
#include "formats/skeleton_import.h"

#include <filesystem>

namespace HeadlessEditor
{
	USkeleton* MakeSkeleton(const std::string& ModelPath, const FImportedSkeleton& Imported)
	{
		const std::string Stem = std::filesystem::path(ModelPath).stem().string();
		// Two files can share a stem: both a/hero.fbx and b/hero.fbx ask for hero_Skeleton. The
		// unique name keeps the second from taking over the first one's object in the shared
		// package.
		USkeleton* Skeleton = NewObject<USkeleton>(GetTransientPackage(), MakeUniqueObjectName(GetTransientPackage(), USkeleton::StaticClass(), FName(*ToFString(Stem + "_Skeleton"))));

		{
			// The skeleton sees the bones once the modifier is gone.
			FReferenceSkeletonModifier Modifier(Skeleton);
			for (const FImportedBone& Bone : Imported.Bones)
			{
				const FString Name = ToFString(Bone.Name);
				const FQuat Rotation(Bone.Rotation[0], Bone.Rotation[1], Bone.Rotation[2], Bone.Rotation[3]);
				const FVector Translation(Bone.Translation[0], Bone.Translation[1], Bone.Translation[2]);
				const FVector Scale(Bone.Scale[0], Bone.Scale[1], Bone.Scale[2]);
				// ParentIndex counts positions in this same list, so a parent must be added before
				// its children.
				Modifier.Add(FMeshBoneInfo(FName(*Name), Name, Bone.ParentIndex), FTransform(Rotation, Translation, Scale));
			}
		}
		return Skeleton;
	}
}
