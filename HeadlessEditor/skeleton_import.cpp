#include "skeleton_import.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

namespace HeadlessEditor
{
	namespace
	{
		// A node is a bone when a mesh is skinned to it or an animation drives it; the nodes between
		// such a node and the scene root belong to the skeleton too (an FBX "Armature" node becomes its
		// root bone, as the editor's importer makes it).
		std::set<std::string> CollectBoneNames(const aiScene& Scene)
		{
			std::set<std::string> Names;
			for (unsigned MeshIndex = 0; MeshIndex < Scene.mNumMeshes; ++MeshIndex)
			{
				const aiMesh& Mesh = *Scene.mMeshes[MeshIndex];
				for (unsigned BoneIndex = 0; BoneIndex < Mesh.mNumBones; ++BoneIndex)
				{
					Names.insert(Mesh.mBones[BoneIndex]->mName.C_Str());
				}
			}
			for (unsigned AnimIndex = 0; AnimIndex < Scene.mNumAnimations; ++AnimIndex)
			{
				const aiAnimation& Animation = *Scene.mAnimations[AnimIndex];
				for (unsigned ChannelIndex = 0; ChannelIndex < Animation.mNumChannels; ++ChannelIndex)
				{
					Names.insert(Animation.mChannels[ChannelIndex]->mNodeName.C_Str());
				}
			}
			return Names;
		}

		// Marks every node that is a bone or has a bone below it.
		bool MarkSkeletonNodes(const aiNode& Node, const std::set<std::string>& BoneNames, std::set<const aiNode*>& OutMarked)
		{
			bool bBelow = false;
			for (unsigned ChildIndex = 0; ChildIndex < Node.mNumChildren; ++ChildIndex)
			{
				bBelow |= MarkSkeletonNodes(*Node.mChildren[ChildIndex], BoneNames, OutMarked);
			}
			const bool bIsBone = BoneNames.count(Node.mName.C_Str()) > 0;
			if (bIsBone || bBelow)
			{
				OutMarked.insert(&Node);
			}
			return bIsBone || bBelow;
		}
	}

	bool ImportSkeleton(const std::string& Path, FImportedSkeleton& OutSkeleton, std::string& OutError)
	{
		OutSkeleton.Bones.clear();

		std::error_code Error;
		if (!std::filesystem::exists(Path, Error))
		{
			OutError = "no such file";
			return false;
		}
		if (!std::filesystem::is_regular_file(Path, Error))
		{
			OutError = "not a file";
			return false;
		}

		Assimp::Importer Importer;
		// Pivot helper nodes ("<bone>_$AssimpFbx$_Translation") would otherwise show up as bones.
		Importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
		const aiScene* Scene = Importer.ReadFile(Path, 0);
		if (Scene == nullptr || Scene->mRootNode == nullptr)
		{
			const char* Reason = Importer.GetErrorString();
			OutError = std::string("cannot read the model: ") + (Reason != nullptr && *Reason != '\0' ? Reason : "unknown format");
			return false;
		}

		const std::set<std::string> BoneNames = CollectBoneNames(*Scene);
		if (BoneNames.empty())
		{
			OutError = "the model has no skeleton (no skinned mesh and no animated joint)";
			return false;
		}

		std::set<const aiNode*> Marked;
		MarkSkeletonNodes(*Scene->mRootNode, BoneNames, Marked);
		// The scene's own root is a container unless it is itself a bone (a BVH's root joint is).
		if (BoneNames.count(Scene->mRootNode->mName.C_Str()) == 0)
		{
			Marked.erase(Scene->mRootNode);
		}

		std::set<std::string> Seen;
		std::function<void(const aiNode&, int)> Walk = [&](const aiNode& Node, int ParentIndex)
		{
			int Index = ParentIndex;
			if (Marked.count(&Node) > 0)
			{
				std::string Name = Node.mName.C_Str();
				if (!Seen.insert(Name).second)
				{
					// Two nodes of one name cannot both be bones of a skeleton; keep the first.
					return;
				}
				Index = static_cast<int>(OutSkeleton.Bones.size());
				FImportedBone Bone{std::move(Name), ParentIndex};
				// The node's own transform is relative to its parent node, which is the parent bone:
				// every node between two bones is marked a bone too. Taken as the file has it, with no
				// axis or unit conversion.
				aiVector3D Scaling;
				aiQuaternion Rotation;
				aiVector3D Position;
				Node.mTransformation.Decompose(Scaling, Rotation, Position);
				Bone.Translation[0] = Position.x;
				Bone.Translation[1] = Position.y;
				Bone.Translation[2] = Position.z;
				Bone.Rotation[0] = Rotation.x;
				Bone.Rotation[1] = Rotation.y;
				Bone.Rotation[2] = Rotation.z;
				Bone.Rotation[3] = Rotation.w;
				Bone.Scale[0] = Scaling.x;
				Bone.Scale[1] = Scaling.y;
				Bone.Scale[2] = Scaling.z;
				OutSkeleton.Bones.push_back(std::move(Bone));
			}
			for (unsigned ChildIndex = 0; ChildIndex < Node.mNumChildren; ++ChildIndex)
			{
				Walk(*Node.mChildren[ChildIndex], Index);
			}
		};
		Walk(*Scene->mRootNode, -1);

		// A skeleton has exactly one root bone, as the editor's importer insists.
		std::string Roots;
		int RootCount = 0;
		for (const FImportedBone& Bone : OutSkeleton.Bones)
		{
			if (Bone.ParentIndex < 0)
			{
				Roots += (RootCount++ == 0 ? "" : ", ") + Bone.Name;
			}
		}
		if (RootCount != 1)
		{
			OutError = "the bone hierarchy has " + std::to_string(RootCount) + " roots (" + Roots + "); a skeleton needs exactly one";
			OutSkeleton.Bones.clear();
			return false;
		}
		return true;
	}
}
