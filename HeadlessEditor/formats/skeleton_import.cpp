#include "formats/skeleton_import.h"

#include "formats/bvh_reader.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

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

		// How many levels the node tree has, walked without recursion: a damaged file can nest its
		// nodes deeper than any stack.
		int SceneDepth(const aiNode& Root)
		{
			int Deepest = 0;
			std::vector<std::pair<const aiNode*, int>> Pending{{&Root, 1}};
			while (!Pending.empty())
			{
				const auto [Node, Depth] = Pending.back();
				Pending.pop_back();
				Deepest = std::max(Deepest, Depth);
				for (unsigned ChildIndex = 0; ChildIndex < Node->mNumChildren; ++ChildIndex)
				{
					Pending.emplace_back(Node->mChildren[ChildIndex], Depth + 1);
				}
			}
			return Deepest;
		}

		std::string LowerCase(std::string Text)
		{
			std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) {
				return static_cast<char>(std::tolower(C));
			});
			return Text;
		}

		// assimp reports a failed allocation inside a reader by the exception's name.
		std::string ReasonAssimpGave(const char* Reason)
		{
			const std::string Text = Reason != nullptr ? Reason : "";
			if (Text.find("bad_alloc") != std::string::npos)
			{
				return "reading it needs more memory than there is";
			}
			if (Text.empty() || Text.find("No suitable reader") != std::string::npos)
			{
				return "it is not a model file assimp reads (FBX, glTF, BVH, Collada, ...)";
			}
			return "it is damaged: assimp's reader stopped with \"" + Text + "\"";
		}

		// A change of axes and units from the file's frame to the engine's (X forward, Y right, Z up,
		// left-handed, centimetres): engine component i = Sign[i] * file component Axis[i] * Scale.
		struct FFrameConversion
		{
			int Axis[3] = {2, 0, 1};
			double Sign[3] = {1.0, -1.0, 1.0};
			double Scale = 100.0;

			double Determinant() const
			{
				// A signed permutation: the permutation's parity times the signs.
				const bool bOddPermutation = !((Axis[0] == 0 && Axis[1] == 1) || (Axis[0] == 1 && Axis[1] == 2) || (Axis[0] == 2 && Axis[1] == 0));
				return (bOddPermutation ? -1.0 : 1.0) * Sign[0] * Sign[1] * Sign[2];
			}
		};

		std::string LowerExtension(const std::string& Path)
		{
			std::string Extension = std::filesystem::path(Path).extension().string();
			std::transform(Extension.begin(), Extension.end(), Extension.begin(), [](unsigned char C) {
				return static_cast<char>(std::tolower(C));
			});
			return Extension;
		}

		// glTF and BVH have fixed conventions: Y up, the character facing +Z, its left at +X
		// (right-handed); glTF in metres, BVH captures in centimetres. Both become the engine's
		// (z, -x, y), as its importers do. Other formats (FBX, ...) say their axes in the scene
		// metadata assimp reports (UpAxis, FrontAxis, CoordAxis with signs, CoordAxis being the
		// character's left as in the Y-up default) and FBX its centimetres per unit (UnitScaleFactor);
		// what is not reported is taken as glTF has it. Collada's up axis and unit are already folded
		// into the scene's root node by assimp, which the root bone takes in (see below).
		FFrameConversion ConversionFor(const std::string& Path, const aiScene& Scene)
		{
			FFrameConversion Conversion;
			const std::string Extension = LowerExtension(Path);
			if (Extension == ".bvh")
			{
				Conversion.Scale = 1.0;
				return Conversion;
			}
			if (Extension == ".gltf" || Extension == ".glb" || Scene.mMetaData == nullptr)
			{
				return Conversion;
			}
			const aiMetadata& Metadata = *Scene.mMetaData;
			int32_t Up = 1, UpSign = 1, Front = 2, FrontSign = 1, Coord = 0, CoordSign = 1;
			Metadata.Get("UpAxis", Up);
			Metadata.Get("UpAxisSign", UpSign);
			Metadata.Get("FrontAxis", Front);
			Metadata.Get("FrontAxisSign", FrontSign);
			Metadata.Get("CoordAxis", Coord);
			Metadata.Get("CoordAxisSign", CoordSign);
			const auto Valid = [](int32_t Axis) {
				return Axis >= 0 && Axis <= 2;
			};
			if (Valid(Up) && Valid(Front) && Valid(Coord) && Up != Front && Up != Coord && Front != Coord)
			{
				Conversion.Axis[0] = Front;
				Conversion.Axis[1] = Coord;
				Conversion.Axis[2] = Up;
				Conversion.Sign[0] = FrontSign < 0 ? -1.0 : 1.0;
				Conversion.Sign[1] = CoordSign < 0 ? 1.0 : -1.0;
				Conversion.Sign[2] = UpSign < 0 ? -1.0 : 1.0;
			}
			double UnitScale = 0.0;
			float UnitScaleFloat = 0.0f;
			if (Metadata.Get("UnitScaleFactor", UnitScale) && UnitScale > 0.0)
			{
				Conversion.Scale = UnitScale;
			}
			else if (Metadata.Get("UnitScaleFactor", UnitScaleFloat) && UnitScaleFloat > 0.0f)
			{
				Conversion.Scale = UnitScaleFloat;
			}
			return Conversion;
		}

		// A bone's parent-relative transform expressed in converted frames: its own axes and its
		// parent's are both re-expressed, so the rotation is conjugated (M R M^-1, whose axis is
		// det(M) M axis) and the offset mapped (M t); bone lengths scale uniformly and stay rigid.
		void ConvertBone(const FFrameConversion& Conversion, FImportedBone& Bone)
		{
			const double Translation[3] = {Bone.Translation[0], Bone.Translation[1], Bone.Translation[2]};
			const double Rotation[3] = {Bone.Rotation[0], Bone.Rotation[1], Bone.Rotation[2]};
			const double Scale[3] = {Bone.Scale[0], Bone.Scale[1], Bone.Scale[2]};
			const double Determinant = Conversion.Determinant();
			for (int Index = 0; Index < 3; ++Index)
			{
				const int From = Conversion.Axis[Index];
				Bone.Translation[Index] = Conversion.Sign[Index] * Translation[From] * Conversion.Scale;
				Bone.Rotation[Index] = Determinant * Conversion.Sign[Index] * Rotation[From];
				Bone.Scale[Index] = Scale[From];
			}
		}
	}

	namespace
	{
		// Why a path cannot be read as a file, or empty when it can.
		std::string FileProblem(const std::string& Path)
		{
			std::error_code Error;
			if (!std::filesystem::exists(Path, Error))
			{
				return "there is no such file";
			}
			if (std::filesystem::is_directory(Path, Error))
			{
				return "it is a folder, not a file";
			}
			if (!std::filesystem::is_regular_file(Path, Error))
			{
				return "it is not a regular file";
			}
			if (!std::ifstream(Path))
			{
				return "it cannot be opened (no permission to read it)";
			}
			return std::string();
		}

		// Keeps the name among those seen; false when the engine would take it for one seen before,
		// with the first such pair said in OutDuplicate.
		bool NoteName(std::map<std::string, std::string>& InOutSeen, const std::string& Name, std::string& OutDuplicate)
		{
			// The engine names bones by FName, which ignores case: two such bones would be one.
			const auto [Earlier, bNew] = InOutSeen.emplace(LowerCase(Name), Name);
			if (!bNew && OutDuplicate.empty())
			{
				OutDuplicate = Earlier->second == Name ? "two bones are named \"" + Name + "\""
													   : "two bones are named \"" + Earlier->second + "\" and \"" + Name + "\", one name to the engine, which ignores case";
			}
			return bNew;
		}

		// The scene's nodes that are bones, or lie between a bone and the root.
		std::set<const aiNode*> FindSkeletonNodes(const aiScene& Scene, const std::set<std::string>& BoneNames)
		{
			std::set<const aiNode*> Marked;
			MarkSkeletonNodes(*Scene.mRootNode, BoneNames, Marked);
			// The scene's own root is a container unless it is itself a bone (a BVH's root joint is).
			if (BoneNames.count(Scene.mRootNode->mName.C_Str()) == 0)
			{
				Marked.erase(Scene.mRootNode);
			}
			return Marked;
		}

		// The marked nodes as bones, parents first, in the engine's frame.
		class FBoneCollector
		{
		public:
			FBoneCollector(const std::set<const aiNode*>& InMarked, const FFrameConversion& InConversion)
				: Marked(InMarked)
				, Conversion(InConversion)
			{
			}

			void Collect(const aiNode& Node, int ParentIndex, const aiMatrix4x4& Above)
			{
				int Index = ParentIndex;
				if (Marked.count(&Node) > 0)
				{
					Index = AddBone(Node, ParentIndex, Above);
					if (Index < 0)
					{
						return;
					}
				}
				const aiMatrix4x4 Below = Index < 0 ? Above * Node.mTransformation : aiMatrix4x4();
				for (unsigned ChildIndex = 0; ChildIndex < Node.mNumChildren; ++ChildIndex)
				{
					Collect(*Node.mChildren[ChildIndex], Index, Below);
				}
			}

			std::vector<FImportedBone> Bones;
			// The first two bones of one name, when there are any.
			std::string Duplicate;

		private:
			// The bone's place, or -1 when it repeats a name (and is left out with what is below it).
			int AddBone(const aiNode& Node, int ParentIndex, const aiMatrix4x4& Above)
			{
				std::string Name = Node.mName.C_Str();
				// The engine names bones by FName, which ignores case: two such bones would be one.
				if (!NoteName(Seen, Name, Duplicate))
				{
					return -1;
				}
				FImportedBone Bone{std::move(Name), ParentIndex};
				// The node's own transform is relative to its parent node, which is the parent bone:
				// every node between two bones is marked a bone too. A root bone also takes the
				// container nodes above it, where assimp puts a file's own axis and unit fix (Collada).
				aiVector3D Scaling;
				aiQuaternion Rotation;
				aiVector3D Position;
				const aiMatrix4x4 Transform = ParentIndex < 0 ? Above * Node.mTransformation : Node.mTransformation;
				Transform.Decompose(Scaling, Rotation, Position);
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
				ConvertBone(Conversion, Bone);
				Bones.push_back(std::move(Bone));
				return static_cast<int>(Bones.size()) - 1;
			}

			const std::set<const aiNode*>& Marked;
			const FFrameConversion& Conversion;
			std::map<std::string, std::string> Seen;
		};

		// Empty when the bones make a skeleton the engine takes: unique names, not too many, one root.
		// Duplicate names the first two bones of one name, when there are any.
		std::string SkeletonProblem(const std::vector<FImportedBone>& Bones, const std::string& Duplicate)
		{
			if (!Duplicate.empty())
			{
				return Duplicate + "; bone names must be unique";
			}
			if (Bones.size() > static_cast<std::size_t>(MaxBoneCount))
			{
				return "it has " + std::to_string(Bones.size()) + " bones, more than the " + std::to_string(MaxBoneCount) + " a skeleton can hold";
			}
			// A skeleton has exactly one root bone, as the editor's importer insists.
			std::string Roots;
			int RootCount = 0;
			for (const FImportedBone& Bone : Bones)
			{
				if (Bone.ParentIndex < 0)
				{
					Roots += (RootCount++ == 0 ? "" : ", ") + Bone.Name;
				}
			}
			if (RootCount != 1)
			{
				return "its bone hierarchy has " + std::to_string(RootCount) + " roots (" + Roots + "), and a skeleton needs exactly one";
			}
			return std::string();
		}

		// A BVH by its name or by its first word: assimp would take a BVH under any name, and BVH
		// files are the editor's own reader's to read.
		bool IsCapture(const std::string& Path)
		{
			if (LowerExtension(Path) == ".bvh")
			{
				return true;
			}
			std::ifstream Stream(Path, std::ios::binary);
			std::string Head(64, '\0');
			Stream.read(Head.data(), static_cast<std::streamsize>(Head.size()));
			Head.resize(static_cast<std::size_t>(Stream.gcount()));
			std::size_t At = Head.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
			while (At < Head.size() && std::isspace(static_cast<unsigned char>(Head[At])))
			{
				++At;
			}
			return Head.compare(At, 9, "HIERARCHY") == 0;
		}

		// A BVH capture's bones are its ROOT and JOINT entries, read by the editor's own BVH reader
		// (bounded by the file's size); rest rotations are none, offsets are the bones' translations.
		bool ImportCapture(const std::string& Path, FImportedSkeleton& OutSkeleton, std::string& OutError)
		{
			FBvhClip Clip;
			std::string Reason;
			if (!ReadBvhFile(Path, Clip, Reason))
			{
				OutError = Reason.rfind("line ", 0) == 0 ? "it is a damaged BVH capture: " + Reason : Reason;
				return false;
			}
			FFrameConversion Conversion;
			Conversion.Scale = 1.0;
			std::vector<FImportedBone> Bones;
			Bones.reserve(Clip.Joints.size());
			std::map<std::string, std::string> Seen;
			std::string Duplicate;
			for (const FBvhJoint& Joint : Clip.Joints)
			{
				NoteName(Seen, Joint.Name, Duplicate);
				FImportedBone Bone{Joint.Name, Joint.ParentIndex};
				for (int Axis = 0; Axis < 3; ++Axis)
				{
					Bone.Translation[Axis] = Joint.Offset[Axis];
				}
				ConvertBone(Conversion, Bone);
				Bones.push_back(std::move(Bone));
			}
			const std::string Problem = SkeletonProblem(Bones, Duplicate);
			if (!Problem.empty())
			{
				OutError = Problem;
				return false;
			}
			OutSkeleton.Bones = std::move(Bones);
			return true;
		}
	}

	bool ImportSkeleton(const std::string& Path, FImportedSkeleton& OutSkeleton, std::string& OutError)
	{
		OutSkeleton.Bones.clear();
		const std::string Unreadable = FileProblem(Path);
		if (!Unreadable.empty())
		{
			OutError = Unreadable;
			return false;
		}
		if (IsCapture(Path))
		{
			return ImportCapture(Path, OutSkeleton, OutError);
		}

		Assimp::Importer Importer;
		// Pivot helper nodes ("<bone>_$AssimpFbx$_Translation") would otherwise show up as bones.
		Importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
		const aiScene* Scene = Importer.ReadFile(Path, 0);
		if (Scene == nullptr || Scene->mRootNode == nullptr)
		{
			OutError = ReasonAssimpGave(Importer.GetErrorString());
			return false;
		}
		const int Depth = SceneDepth(*Scene->mRootNode);
		if (Depth > MaxSkeletonDepth + 1)
		{
			OutError = "its nodes nest " + std::to_string(Depth) + " levels deep, more than the " + std::to_string(MaxSkeletonDepth) + " a skeleton may have";
			return false;
		}
		const std::set<std::string> BoneNames = CollectBoneNames(*Scene);
		if (BoneNames.empty())
		{
			OutError = "it holds no skeleton: no mesh is skinned to a bone and no joint is animated";
			return false;
		}

		const FFrameConversion Conversion = ConversionFor(Path, *Scene);
		const std::set<const aiNode*> SkeletonNodes = FindSkeletonNodes(*Scene, BoneNames);
		FBoneCollector Collector(SkeletonNodes, Conversion);
		Collector.Collect(*Scene->mRootNode, -1, aiMatrix4x4());
		const std::string Problem = SkeletonProblem(Collector.Bones, Collector.Duplicate);
		if (!Problem.empty())
		{
			OutError = Problem;
			return false;
		}
		OutSkeleton.Bones = std::move(Collector.Bones);
		return true;
	}
}
