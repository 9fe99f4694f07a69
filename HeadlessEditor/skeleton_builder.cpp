/*
 * Turns an imported bone list into a transient USkeleton, taking names and parent indices but not
 * the bones' transforms.
 */
#include "skeleton_builder.h"

#include "Animation/Skeleton.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "skeleton_import.h"
#include "standin/skeleton_building.h"
#include "text_conversion.h"

#include <filesystem>

namespace HeadlessEditor
{
	USkeleton* MakeSkeleton(const std::string& ModelPath, const FImportedSkeleton& Imported)
	{
		const std::string Stem = std::filesystem::path(ModelPath).stem().string();
		// For walk.fbx the wanted name is walk_Skeleton; making it unique keeps a second such
		// model off the first one's object.
		USkeleton* Skeleton = NewObject<USkeleton>(GetTransientPackage(), MakeUniqueObjectName(GetTransientPackage(), USkeleton::StaticClass(), FName(*ToFString(Stem + "_Skeleton"))));

		TArray<standin::bone_spec> Bones;
		for (const FImportedBone& Bone : Imported.Bones)
		{
			standin::bone_spec NewBone;
			NewBone.name = FName(*ToFString(Bone.Name));
			// Still valid, since bones are added in imported order.
			NewBone.parent_index = Bone.ParentIndex;
			Bones.Add(NewBone);
		}
		standin::set_skeleton_bones(*Skeleton, Bones);
		return Skeleton;
	}
}
