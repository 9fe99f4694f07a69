/*
 * Turns a posed skeleton, with or without animation frames, into a glTF file through an Assimp
 * scene. Both public functions go through Export, which checks the extension, the pose data and
 * the folder before BuildScene makes nodes, a skinned mesh, a material and, when there are frames,
 * one animation. Transforms arrive in component space, are changed to glTF's axes and units, and
 * are then made relative to the parent bone. BuildScene indexes bones and frames unchecked, so the
 * checks must come first.
 */
#include "pose_gltf.h"

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <new>
#include <set>
#include <system_error>

namespace HeadlessEditor
{
	namespace
	{
		constexpr double MetresPerCentimetre = 0.01;
		// Assimp keeps animation times in ticks; one tick a millisecond keeps them whole numbers.
		constexpr double TicksPerSecond = 1000.0;
		// Sizes of the stand-in mesh, in metres: a marker at each joint and a spindle along each bone.
		constexpr double JointMarkerRadius = 0.015;
		constexpr double SpindleWidthPerLength = 0.08;
		constexpr double SpindleWidest = 0.03;

		// See the header: engine (x, y, z) cm -> glTF (-y, z, x) m, and the rotation conjugated by it.
		FRigidTransform ToGltf(const FRigidTransform& Transform)
		{
			const FPoseVector& Position = Transform.translation;
			const FPoseQuat& Rotation = Transform.rotation;
			// This axis change mirrors space (its determinant is -1), so the rotation's axis takes
			// the position's mapping with all signs turned, while w stays. Position (10, 20, 30)
			// cm becomes (-0.2, 0.3, 0.1) m, and a turn about +z becomes one about -y.
			return FRigidTransform{FPoseVector{-Position.y, Position.z, Position.x} * MetresPerCentimetre, FPoseQuat{Rotation.y, -Rotation.z, -Rotation.x, Rotation.w}};
		}

		// Every bone's component-space transform in glTF's frame.
		std::vector<FRigidTransform> ToGltfComponentSpace(const FPosedSkeleton& Skeleton, const std::vector<FRigidTransform>& Transforms)
		{
			std::vector<FRigidTransform> Result;
			for (const FRigidTransform& Transform : Transforms)
			{
				// The flag comes from Skeleton and not from the transforms, so a take's frames use
				// or drop their rotations as its rest pose says.
				const FPoseQuat Rotation = Skeleton.bHasRotations ? kelvimo_math::normalized_or_identity(Transform.rotation) : FPoseQuat{};
				Result.push_back(ToGltf(FRigidTransform{Transform.translation, Rotation}));
			}
			return Result;
		}

		// Local = the bone's component-space transform seen from its parent's.
		FRigidTransform LocalTransform(const FPosedSkeleton& Skeleton, const std::vector<FRigidTransform>& ComponentSpace, std::size_t Index)
		{
			const int Parent = Skeleton.Bones[Index].ParentIndex;
			if (Parent < 0)
			{
				return ComponentSpace[Index];
			}
			// Both transforms must be in the same frame. With unturned bones, a parent at height
			// 1.0 m and a child at 1.5 m give a local height of 0.5 m.
			return kelvimo_math::relative_to(ComponentSpace[Parent], ComponentSpace[Index]);
		}

		aiQuaternion ToAi(const FPoseQuat& Rotation)
		{
			return aiQuaternion(static_cast<ai_real>(Rotation.w), static_cast<ai_real>(Rotation.x), static_cast<ai_real>(Rotation.y), static_cast<ai_real>(Rotation.z));
		}

		aiMatrix4x4 ToMatrix(const FRigidTransform& Transform)
		{
			const aiQuaternion Rotation = ToAi(Transform.rotation);
			// Built from a 3x3 matrix, the last row is exactly (0 0 0 1). Assimp treats points as
			// columns, which puts the translation in a4, b4 and c4.
			aiMatrix4x4 Matrix(aiMatrix3x3(Rotation.GetMatrix()));
			Matrix.a4 = static_cast<ai_real>(Transform.translation.x);
			Matrix.b4 = static_cast<ai_real>(Transform.translation.y);
			Matrix.c4 = static_cast<ai_real>(Transform.translation.z);
			return Matrix;
		}

		aiVector3D ToAi(const FPoseVector& Vector)
		{
			return aiVector3D(static_cast<ai_real>(Vector.x), static_cast<ai_real>(Vector.y), static_cast<ai_real>(Vector.z));
		}

		// The stand-in mesh: convex little shapes, each vertex weighted fully to one bone.
		struct FMeshBuilder
		{
			// Vertices and VertexBones grow together, one bone index for each vertex. Indices
			// holds three entries for each triangle and counts from the start of Vertices.
			std::vector<aiVector3D> Vertices;
			std::vector<int> VertexBones;
			std::vector<unsigned> Indices;

			// Faces of a convex shape wound so that their normals point away from Inside.
			void AddConvex(const std::vector<FPoseVector>& Points, const std::vector<unsigned>& Triangles, const FPoseVector& Inside, int Bone)
			{
				// Triangles counts from this shape's own first point, so First shifts it past the
				// vertices already stored.
				const unsigned First = static_cast<unsigned>(Vertices.size());
				for (const FPoseVector& Point : Points)
				{
					Vertices.push_back(ToAi(Point));
					VertexBones.push_back(Bone);
				}
				for (std::size_t Index = 0; Index + 2 < Triangles.size(); Index += 3)
				{
					unsigned A = Triangles[Index];
					unsigned B = Triangles[Index + 1];
					unsigned C = Triangles[Index + 2];
					// If the normal leans towards Inside, exchanging B and C turns the face over,
					// so callers may list corners in either order as long as Inside lies strictly
					// within the shape. For the marker's face 0, 2, 4 the normal is (R*R, R*R,
					// R*R) and its dot with (R, 0, 0) is positive, so it stays.
					const FPoseVector Normal = kelvimo_math::cross(Points[B] - Points[A], Points[C] - Points[A]);
					if (kelvimo_math::dot(Normal, Points[A] - Inside) < 0.0)
					{
						std::swap(B, C);
					}
					Indices.insert(Indices.end(), {First + A, First + B, First + C});
				}
			}

			void AddJointMarker(const FPoseVector& Centre, int Bone)
			{
				const double R = JointMarkerRadius;
				// An octahedron whose eight faces each join one point from the x, y and z axes.
				// Every bone gets a marker, so every bone has at least six vertices to carry
				// weights.
				const std::vector<FPoseVector> Points = {Centre + FPoseVector{R, 0, 0}, Centre + FPoseVector{-R, 0, 0}, Centre + FPoseVector{0, R, 0},
					Centre + FPoseVector{0, -R, 0}, Centre + FPoseVector{0, 0, R}, Centre + FPoseVector{0, 0, -R}};
				AddConvex(Points, {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5}, Centre, Bone);
			}

			void AddSpindle(const FPoseVector& From, const FPoseVector& To, int Bone)
			{
				const FPoseVector Along = To - From;
				FPoseVector Direction;
				if (!kelvimo_math::direction(Along, Direction))
				{
					return;
				}
				const double Length = kelvimo_math::length(Along);
				// The helper must not be nearly parallel to the bone, or the cross product would
				// shrink towards zero. Below 0.9 the product with x is at least sqrt(1 - 0.81),
				// about 0.44 long; otherwise y is far enough from the bone. That is why the next
				// direction call goes unchecked.
				const FPoseVector Helper = std::abs(Direction.x) < 0.9 ? FPoseVector{1, 0, 0} : FPoseVector{0, 1, 0};
				FPoseVector U;
				kelvimo_math::direction(kelvimo_math::cross(Direction, Helper), U);
				const FPoseVector V = kelvimo_math::cross(Direction, U);
				// Measured from the axis to a corner of the waist. A 0.25 m bone gets 0.08 * 0.25
				// = 0.02 m, while a 0.5 m bone would get 0.04 m and is held at 0.03 m.
				const double Width = std::min(SpindleWidthPerLength * Length, SpindleWidest);
				const FPoseVector Waist = From + Along * 0.15;
				// The tip stops short of the child's joint: a vertex there would be the same point as
				// the child's own spindle's start, and the exporter would merge the two across bones.
				const FPoseVector Tip = From + Along * 0.97;
				const std::vector<FPoseVector> Points = {From, Tip, Waist + U * Width, Waist + V * Width, Waist - U * Width, Waist - V * Width};
				AddConvex(Points, {0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 2, 1, 3, 2, 1, 4, 3, 1, 5, 4, 1, 2, 5}, Waist, Bone);
			}
		};

		// With walk and walk_1 taken, walk gives walk_2. The result is not added to Taken, so a
		// caller that needs more names afterwards must insert it first.
		std::string UniqueName(const std::string& Wanted, const std::set<std::string>& Taken)
		{
			std::string Name = Wanted;
			for (int Suffix = 1; Taken.count(Name) > 0; ++Suffix)
			{
				Name = Wanted + "_" + std::to_string(Suffix);
			}
			return Name;
		}

		// Builds the scene the exporter writes. The aiScene owns everything it points to.
		std::unique_ptr<aiScene> BuildScene(const FPoseTake& Take, const std::string& SceneName)
		{
			const FPosedSkeleton& Rest = Take.Rest;
			std::vector<FRigidTransform> RestTransforms;
			std::set<std::string> Names;
			for (const FPosedBone& Bone : Rest.Bones)
			{
				RestTransforms.push_back(Bone.Transform);
				Names.insert(Bone.Name);
			}
			const std::vector<FRigidTransform> RestSpace = ToGltfComponentSpace(Rest, RestTransforms);

			auto Scene = std::make_unique<aiScene>();
			// The skinned mesh sits beside the skeleton under one root, so it is not moved by a bone.
			// The exporter gives every object of the file one name space (an animation named like a
			// node fails the export), so each name added here is made unique against the bones'.
			aiNode* Root = new aiNode(UniqueName(SceneName, Names));
			Scene->mRootNode = Root;
			Names.insert(Root->mName.C_Str());

			std::vector<aiNode*> Nodes;
			// Children are gathered first and attached in one call for each parent, since
			// addChildren builds a new array each time. A bone may therefore stand before its
			// parent in the list.
			std::vector<std::vector<aiNode*>> Children(Rest.Bones.size());
			for (std::size_t Index = 0; Index < Rest.Bones.size(); ++Index)
			{
				// Bone nodes keep their names unchanged, because the mesh bones and animation
				// channels below refer to nodes by name.
				aiNode* Node = new aiNode(Rest.Bones[Index].Name);
				Node->mTransformation = ToMatrix(LocalTransform(Rest, RestSpace, Index));
				Nodes.push_back(Node);
				if (Rest.Bones[Index].ParentIndex >= 0)
				{
					Children[Rest.Bones[Index].ParentIndex].push_back(Node);
				}
			}
			for (std::size_t Index = 0; Index < Nodes.size(); ++Index)
			{
				if (!Children[Index].empty())
				{
					Nodes[Index]->addChildren(static_cast<unsigned>(Children[Index].size()), Children[Index].data());
				}
			}
			aiNode* MeshNode = new aiNode(UniqueName(SceneName + "_mesh", Names));
			Names.insert(MeshNode->mName.C_Str());
			MeshNode->mNumMeshes = 1;
			MeshNode->mMeshes = new unsigned[1]{0};
			// Only bone 0 is hung under the root, so it has to be the skeleton's one parentless
			// bone; a second one would be in no child list and stay outside the tree. There must
			// also be at least one bone.
			aiNode* TopNodes[] = {Nodes[0], MeshNode};
			Root->addChildren(2, TopNodes);

			FMeshBuilder Builder;
			for (std::size_t Index = 0; Index < Rest.Bones.size(); ++Index)
			{
				Builder.AddJointMarker(RestSpace[Index].translation, static_cast<int>(Index));
				const int Parent = Rest.Bones[Index].ParentIndex;
				if (Parent >= 0)
				{
					// The spindle is weighted to the parent, since the parent's rotation is what
					// swings the stretch between the two joints.
					Builder.AddSpindle(RestSpace[Parent].translation, RestSpace[Index].translation, Parent);
				}
			}

			aiMesh* Mesh = new aiMesh();
			Mesh->mName = MeshNode->mName;
			Mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
			Mesh->mMaterialIndex = 0;
			Mesh->mNumVertices = static_cast<unsigned>(Builder.Vertices.size());
			Mesh->mVertices = new aiVector3D[Mesh->mNumVertices];
			std::copy(Builder.Vertices.begin(), Builder.Vertices.end(), Mesh->mVertices);
			Mesh->mNumFaces = static_cast<unsigned>(Builder.Indices.size() / 3);
			Mesh->mFaces = new aiFace[Mesh->mNumFaces];
			for (unsigned Face = 0; Face < Mesh->mNumFaces; ++Face)
			{
				Mesh->mFaces[Face].mNumIndices = 3;
				Mesh->mFaces[Face].mIndices = new unsigned[3]{Builder.Indices[Face * 3], Builder.Indices[Face * 3 + 1], Builder.Indices[Face * 3 + 2]};
			}
			Mesh->mNumBones = static_cast<unsigned>(Rest.Bones.size());
			Mesh->mBones = new aiBone*[Mesh->mNumBones];
			for (std::size_t Index = 0; Index < Rest.Bones.size(); ++Index)
			{
				aiBone* Bone = new aiBone();
				Bone->mName = Rest.Bones[Index].Name;
				// The mesh node has no transform, so the bind pose is the bone's global transform. Its
				// inverse is worked out as a rigid one: a general 4x4 inverse in floats leaves the last
				// row a rounding away from (0 0 0 1), which validators reject.
				Bone->mOffsetMatrix = ToMatrix(kelvimo_math::inverse(RestSpace[Index]));
				// Each vertex is listed under exactly one bone with weight 1, so the weights at a
				// vertex add up to 1 without scaling.
				std::vector<aiVertexWeight> Weights;
				for (std::size_t Vertex = 0; Vertex < Builder.VertexBones.size(); ++Vertex)
				{
					if (Builder.VertexBones[Vertex] == static_cast<int>(Index))
					{
						Weights.emplace_back(static_cast<unsigned>(Vertex), 1.0f);
					}
				}
				Bone->mNumWeights = static_cast<unsigned>(Weights.size());
				Bone->mWeights = new aiVertexWeight[Weights.size()];
				std::copy(Weights.begin(), Weights.end(), Bone->mWeights);
				Mesh->mBones[Index] = Bone;
			}
			Scene->mNumMeshes = 1;
			Scene->mMeshes = new aiMesh* [1] {
				Mesh
			};

			aiMaterial* Material = new aiMaterial();
			const aiString MaterialName(UniqueName(SceneName + "_material", Names));
			Names.insert(MaterialName.C_Str());
			Material->AddProperty(&MaterialName, AI_MATKEY_NAME);
			const aiColor4D Colour(0.12f, 0.31f, 0.62f, 1.0f);
			Material->AddProperty(&Colour, 1, AI_MATKEY_COLOR_DIFFUSE);
			Scene->mNumMaterials = 1;
			Scene->mMaterials = new aiMaterial* [1] {
				Material
			};

			if (!Take.Frames.empty())
			{
				aiAnimation* Animation = new aiAnimation();
				Animation->mName = UniqueName("take", Names);
				Animation->mTicksPerSecond = TicksPerSecond;
				// Stamps of 5.0, 5.5 and 6.0 s give keys at 0, 500 and 1000 ticks and a duration
				// of 1000; a single frame gives 0.
				Animation->mDuration = (Take.FrameSeconds.back() - Take.FrameSeconds.front()) * TicksPerSecond;
				const std::size_t FrameCount = Take.Frames.size();
				Animation->mNumChannels = static_cast<unsigned>(Rest.Bones.size());
				// Channels are set up before their keys because the loop below goes frame by
				// frame: a whole frame is converted before its bones are made relative to their
				// parents.
				Animation->mChannels = new aiNodeAnim*[Animation->mNumChannels];
				for (std::size_t Bone = 0; Bone < Rest.Bones.size(); ++Bone)
				{
					aiNodeAnim* Channel = new aiNodeAnim();
					Channel->mNodeName = Rest.Bones[Bone].Name;
					Channel->mNumPositionKeys = static_cast<unsigned>(FrameCount);
					Channel->mPositionKeys = new aiVectorKey[FrameCount];
					Channel->mNumRotationKeys = static_cast<unsigned>(FrameCount);
					Channel->mRotationKeys = new aiQuatKey[FrameCount];
					Animation->mChannels[Bone] = Channel;
				}
				for (std::size_t Frame = 0; Frame < FrameCount; ++Frame)
				{
					const std::vector<FRigidTransform> Space = ToGltfComponentSpace(Rest, Take.Frames[Frame]);
					// The take starts at its first frame, whatever clock the frames were stamped with.
					const double Ticks = (Take.FrameSeconds[Frame] - Take.FrameSeconds.front()) * TicksPerSecond;
					for (std::size_t Bone = 0; Bone < Rest.Bones.size(); ++Bone)
					{
						const FRigidTransform Local = LocalTransform(Rest, Space, Bone);
						aiNodeAnim* Channel = Animation->mChannels[Bone];
						Channel->mPositionKeys[Frame] = aiVectorKey(Ticks, ToAi(Local.translation));
						Channel->mRotationKeys[Frame] = aiQuatKey(Ticks,
							ToAi(Local.rotation));
					}
				}
				Scene->mNumAnimations = 1;
				Scene->mAnimations = new aiAnimation* [1] {
					Animation
				};
			}
			return Scene;
		}

		std::string TakeProblem(const FPoseTake& Take)
		{
			if (Take.Frames.empty())
			{
				return "the take has no frames";
			}
			if (Take.FrameSeconds.size() != Take.Frames.size())
			{
				return "the take has " + std::to_string(Take.Frames.size()) + " frames but " + std::to_string(Take.FrameSeconds.size()) + " frame times";
			}
			for (std::size_t Frame = 0; Frame < Take.Frames.size(); ++Frame)
			{
				const std::string Where = "frame " + std::to_string(Frame + 1);
				if (Take.Frames[Frame].size() != Take.Rest.Bones.size())
				{
					return Where + " has " + std::to_string(Take.Frames[Frame].size()) + " bones, not the skeleton's " + std::to_string(Take.Rest.Bones.size());
				}
				// Key times must rise strictly, so a repeated time is refused like an earlier one:
				// 0.0, 0.5, 0.5 fails at frame 3.
				if (!std::isfinite(Take.FrameSeconds[Frame]) || (Frame > 0 && !(Take.FrameSeconds[Frame] > Take.FrameSeconds[Frame - 1])))
				{
					return Where + " does not come after the frame before it";
				}
				// The frame is laid over a copy of the rest skeleton, so FindPoseProblem sees it
				// with the same names and parents.
				FPosedSkeleton Posed = Take.Rest;
				for (std::size_t Bone = 0; Bone < Posed.Bones.size(); ++Bone)
				{
					Posed.Bones[Bone].Transform = Take.Frames[Frame][Bone];
				}
				const std::string Problem = FindPoseProblem(Posed);
				if (!Problem.empty())
				{
					// rfind with position 0 can only match at the very start, so it tests for a
					// prefix. Its nine characters are dropped to let the text read on after the
					// frame number.
					return Where + ": " + Problem.substr(Problem.rfind("the pose ", 0) == 0 ? 9 : 0);
				}
			}
			return std::string();
		}

		bool Export(const FPoseTake& Take, const std::string& Path, const std::string& What, std::string& OutError)
		{
			const std::string Where = "cannot write the " + What + " " + Path + ": ";
			// The comparison below is case-sensitive, so a name ending in .GLB is refused.
			const std::string Extension = std::filesystem::path(Path).extension().string();
			const char* Format = Extension == ".gltf" ? "gltf2" : Extension == ".glb" ? "glb2"
																					  : nullptr;
			if (Format == nullptr)
			{
				OutError = Where + "its name must end in .gltf or .glb";
				return false;
			}
			std::string Problem = FindPoseProblem(Take.Rest);
			if (Problem.empty() && !Take.Frames.empty())
			{
				Problem = TakeProblem(Take);
			}
			if (!Problem.empty())
			{
				OutError = Where + Problem;
				return false;
			}
			std::error_code FileError;
			const std::filesystem::path Folder = std::filesystem::path(Path).parent_path();
			// A bare file name has an empty parent path and means the current folder, so it is not
			// checked. With the error_code overload a failed lookup counts as a missing folder
			// instead of throwing.
			if (!Folder.empty() && !std::filesystem::is_directory(Folder, FileError))
			{
				OutError = Where + "the folder " + Folder.string() + " does not exist";
				return false;
			}
			// Assimp reports through its return value but may still throw (memory, its own checks);
			// nothing of that may reach the user as it is.
			try
			{
				const std::unique_ptr<aiScene> Scene = BuildScene(Take, std::filesystem::path(Path).stem().string());
				Assimp::Exporter Exporter;
				if (Exporter.Export(Scene.get(), Format, Path) != aiReturn_SUCCESS)
				{
					OutError = Where + "the glTF exporter could not write it there";
					return false;
				}
			}
			catch (...)
			{
				OutError = Where + "the glTF exporter failed";
				return false;
			}
			return true;
		}
	}

	bool WritePoseGltf(const FPosedSkeleton& Pose, const std::string& Path, std::string& OutError)
	{
		// Frames stays empty, which makes Export skip the take checks and BuildScene skip the
		// animation.
		FPoseTake Still;
		Still.Rest = Pose;
		return Export(Still, Path, "glTF file", OutError);
	}

	bool WriteTakeGltf(const FPoseTake& Take, const std::string& Path, std::string& OutError)
	{
		// Export would take an empty Frames for a still pose and write a file without animation,
		// so it is refused here.
		if (Take.Frames.empty())
		{
			OutError = "cannot write the take " + Path + ": the take has no frames";
			return false;
		}
		return Export(Take, Path, "take", OutError);
	}
}
