/*
 * Builds the pose fed to a skeleton's node as one parent-relative transform per bone, in the order
 * of the reference skeleton. The request text picks the source: empty leaves the pose ungiven,
 * "tpose" straightens the skeleton's own reference pose, and other text is read as a model file
 * path. Straightening works in component space, so that route converts there and back, while the
 * file route copies local transforms bone by bone. Both set bGiven last, once Local is filled.
 */
#include "editor/input_pose.h"

#include "Animation/Skeleton.h"
#include "ReferenceSkeleton.h"
#include "kelvimo_facing.h"
#include "formats/skeleton_import.h"
#include "formats/skeleton_reader.h"
#include "editor/text_conversion.h"
#include "formats/tpose_straightening.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <vector>

namespace HeadlessEditor
{
	namespace
	{
		std::string Lower(std::string Text)
		{
			// The lambda takes unsigned char because std::tolower is undefined for negative
			// values, which a plain char holding a non-ASCII byte can be.
			std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) {
				return static_cast<char>(std::tolower(C));
			});
			return Text;
		}

		std::string FileName(const std::string& Path)
		{
			return std::filesystem::path(Path).filename().string();
		}

		// Relies on parents coming before their children, so Result[Parent] is ready when a child
		// needs it. The product applies the left transform first: a bone at x 5 under an unrotated
		// root at x 10 with scale 2 lands at 10 + 2 * 5 = 20.
		TArray<FTransform> ComponentSpace(const FReferenceSkeleton& Reference)
		{
			TArray<FTransform> Result;
			for (int32 Bone = 0; Bone < Reference.GetNum(); ++Bone)
			{
				const int32 Parent = Reference.GetParentIndex(Bone);
				const FTransform& Local = Reference.GetRefBonePose()[Bone];
				Result.Add(Parent == INDEX_NONE ? Local : Local * Result[Parent]);
			}
			return Result;
		}

		bool StraightenedPose(const USkeleton& Skeleton, const std::array<std::string, kelvimo_joints::joint_count>& JointBones, FInputPose& OutPose)
		{
			const FReferenceSkeleton& Reference = Skeleton.GetReferenceSkeleton();
			const TArray<FTransform> Rest = ComponentSpace(Reference);
			std::vector<int> Parents;
			std::vector<FRigidTransform> RestRigid;
			for (int32 Bone = 0; Bone < Reference.GetNum(); ++Bone)
			{
				const FVector T = Rest[Bone].GetTranslation();
				const FQuat Q = Rest[Bone].GetRotation();
				Parents.push_back(Reference.GetParentIndex(Bone));
				RestRigid.push_back(FRigidTransform{FPoseVector{T.X, T.Y, T.Z}, FPoseQuat{Q.X, Q.Y, Q.Z, Q.W}});
			}
			std::array<int, kelvimo_joints::joint_count> Bones;
			for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
			{
				// A joint without a bone name gets -1, the same value FindBoneIndex returns for a
				// name the skeleton lacks, so both count as unmapped.
				Bones[Joint] = JointBones[Joint].empty() ? -1 : Reference.FindBoneIndex(FName(ToFString(JointBones[Joint])));
			}
			const FStraightenedSkeleton Straight = StraightenSkeleton(Parents, RestRigid, Bones);

			// The straightening is rigid: each bone keeps the scale it has in the reference pose.
			TArray<FTransform> Posed;
			int Turned = 0;
			for (int32 Bone = 0; Bone < Reference.GetNum(); ++Bone)
			{
				const FRigidTransform& Rigid = Straight.ComponentSpace[static_cast<std::size_t>(Bone)];
				Posed.Add(FTransform(FQuat(Rigid.rotation.x, Rigid.rotation.y, Rigid.rotation.z, Rigid.rotation.w), FVector(Rigid.translation.x, Rigid.translation.y, Rigid.translation.z),
					Rest[Bone].GetScale3D()));
			}
			for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
			{
				// The threshold keeps rounding noise out of the count: a bone turned by 0.004
				// degrees is not counted, one turned by 0.5 is.
				Turned += Straight.JointBones[Joint] >= 0 && Straight.TurnedDegrees[Joint] > 0.01 ? 1 : 0;
			}
			OutPose.Local.Reset();
			for (int32 Bone = 0; Bone < Reference.GetNum(); ++Bone)
			{
				const int32 Parent = Reference.GetParentIndex(Bone);
				// Undoes ComponentSpace, against the posed parent and not the resting one, since
				// the parent may have turned too. With a parent at x 10 and a child at x 15, both
				// unrotated and unscaled, the child's local x is 5.
				OutPose.Local.Add(Parent == INDEX_NONE ? Posed[Bone] : Posed[Bone].GetRelativeTransform(Posed[Parent]));
			}
			OutPose.bGiven = true;
			// Appended piece by piece: GCC 12's -O2 array-bounds check misreads a chain of + on a
			// temporary std::string and stops the optimised builds.
			std::string& Description = OutPose.Description;
			Description = "the T-pose tpose straightens the skeleton to (facing ";
			Description.append(kelvimo_facing::facing_name(Straight.Facing));
			Description.append(", ");
			Description.append(std::to_string(Turned));
			Description.append(" mapped bones turned)");
			return true;
		}

		// On failure OutError says why and bGiven stays unset, though Local may already hold
		// reference transforms; callers must go by the return value.
		bool ModelFilePose(const std::string& Path, const USkeleton& Skeleton, FInputPose& OutPose, std::string& OutError)
		{
			FImportedSkeleton Imported;
			std::string Reason;
			if (!ReadSkeletonIsolated(Path, Imported, Reason))
			{
				OutError = "cannot read the input pose " + Path + ": " + Reason;
				return false;
			}
			std::map<std::string, FTransform> ByName;
			for (const FImportedBone& Bone : Imported.Bones)
			{
				// File rotations may not be of unit length, which FTransform expects; a near-zero
				// quaternion becomes the identity.
				const FQuat Rotation = FQuat(Bone.Rotation[0], Bone.Rotation[1], Bone.Rotation[2], Bone.Rotation[3]).GetNormalized();
				// emplace keeps the first entry, so of two bones whose names differ only in case
				// the earlier one counts.
				ByName.emplace(Lower(Bone.Name),
					FTransform(Rotation, FVector(Bone.Translation[0], Bone.Translation[1], Bone.Translation[2]), FVector(Bone.Scale[0], Bone.Scale[1], Bone.Scale[2])));
			}
			// Names compare as the engine's do, without regard to case; a bone the file lacks keeps its
			// reference transform.
			const FReferenceSkeleton& Reference = Skeleton.GetReferenceSkeleton();
			int Matched = 0;
			OutPose.Local.Reset();
			for (int32 Bone = 0; Bone < Reference.GetNum(); ++Bone)
			{
				const auto Found = ByName.find(Lower(ToStd(Reference.GetBoneName(Bone))));
				// The file's local transform is taken as it stands; its bone hierarchy is not
				// compared with the skeleton's.
				OutPose.Local.Add(Found != ByName.end() ? Found->second : Reference.GetRefBonePose()[Bone]);
				Matched += Found != ByName.end() ? 1 : 0;
			}
			// One matching bone is enough to go on; the description then reports the share, such
			// as 1 of 60.
			if (Matched == 0)
			{
				OutError = "the input pose " + Path + " has no bone of the skeleton's (its bones are matched by name)";
				return false;
			}
			OutPose.bGiven = true;
			OutPose.Description = "the reference pose of " + FileName(Path) + " (" + std::to_string(Matched) + " of " + std::to_string(Reference.GetNum()) + " bones by name)";
			return true;
		}
	}

	bool MakeInputPose(const std::string& InputPose, const USkeleton& Skeleton, const std::array<std::string, kelvimo_joints::joint_count>& JointBones,
		FInputPose& OutPose, std::string& OutError)
	{
		// Clears what an earlier call left, so an empty request succeeds with only a description
		// set.
		OutPose = FInputPose{};
		if (InputPose.empty())
		{
			OutPose.Description = "the reference pose";
			return true;
		}
		// The comparison is exact, so a model file itself named "tpose" has to be given with a
		// path, as in "./tpose".
		if (InputPose == "tpose")
		{
			return StraightenedPose(Skeleton, JointBones, OutPose);
		}
		return ModelFilePose(InputPose, Skeleton, OutPose, OutError);
	}
}
