#include "formats/pose_gltf.h"

#include "formats/file_writer.h"

#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <set>
#include <sstream>
#include <system_error>

namespace HeadlessEditor
{
	namespace
	{
		constexpr double MetresPerCentimetre = 0.01;
		// Sizes of the stand-in mesh, in metres: a marker at each joint and a spindle along each bone.
		constexpr double JointMarkerRadius = 0.015;
		constexpr double SpindleWidthPerLength = 0.08;
		constexpr double SpindleWidest = 0.03;
		// A vertex names its joint in an unsigned short, the widest index a glTF skin takes.
		constexpr std::size_t MostSkinJoints = std::numeric_limits<std::uint16_t>::max() + std::size_t{1};

		// See the header: engine (x, y, z) cm -> glTF (-y, z, x) m, and the rotation conjugated by it.
		FRigidTransform ToGltf(const FRigidTransform& Transform)
		{
			const FPoseVector& Position = Transform.translation;
			const FPoseQuat& Rotation = Transform.rotation;
			return FRigidTransform{FPoseVector{-Position.y, Position.z, Position.x} * MetresPerCentimetre, FPoseQuat{Rotation.y, -Rotation.z, -Rotation.x, Rotation.w}};
		}

		// Every bone's component-space transform in glTF's frame.
		std::vector<FRigidTransform> ToGltfComponentSpace(const FPosedSkeleton& Skeleton, const std::vector<FRigidTransform>& Transforms)
		{
			std::vector<FRigidTransform> Result;
			Result.reserve(Transforms.size());
			for (const FRigidTransform& Transform : Transforms)
			{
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
			return kelvimo_math::relative_to(ComponentSpace[Parent], ComponentSpace[Index]);
		}

		// The stand-in mesh: convex little shapes, each vertex weighted fully to one bone.
		struct FMeshBuilder
		{
			std::vector<FPoseVector> Vertices;
			std::vector<int> VertexBones;
			std::vector<std::uint32_t> Indices;

			// Faces of a convex shape wound so that their normals point away from Inside.
			void AddConvex(const std::vector<FPoseVector>& Points, const std::vector<unsigned>& Triangles, const FPoseVector& Inside, int Bone)
			{
				const std::uint32_t First = static_cast<std::uint32_t>(Vertices.size());
				for (const FPoseVector& Point : Points)
				{
					Vertices.push_back(Point);
					VertexBones.push_back(Bone);
				}
				for (std::size_t Index = 0; Index + 2 < Triangles.size(); Index += 3)
				{
					unsigned A = Triangles[Index];
					unsigned B = Triangles[Index + 1];
					unsigned C = Triangles[Index + 2];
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
				const FPoseVector Helper = std::abs(Direction.x) < 0.9 ? FPoseVector{1, 0, 0} : FPoseVector{0, 1, 0};
				FPoseVector U;
				kelvimo_math::direction(kelvimo_math::cross(Direction, Helper), U);
				const FPoseVector V = kelvimo_math::cross(Direction, U);
				const double Width = std::min(SpindleWidthPerLength * Length, SpindleWidest);
				const FPoseVector Waist = From + Along * 0.15;
				// The tip stops short of the child's joint, so no two bones' shapes share a point that
				// an importer might weld across bones.
				const FPoseVector Tip = From + Along * 0.97;
				const std::vector<FPoseVector> Points = {From, Tip, Waist + U * Width, Waist + V * Width, Waist - U * Width, Waist - V * Width};
				AddConvex(Points, {0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 2, 1, 3, 2, 1, 4, 3, 1, 5, 4, 1, 2, 5}, Waist, Bone);
			}
		};

		// The model's one buffer, filled view by view. Each view starts on a 4-byte boundary, which
		// every component type glTF has divides.
		class FBufferBuilder
		{
		public:
			explicit FBufferBuilder(tinygltf::Model& InModel)
				: Model(InModel)
			{
				Model.buffers.emplace_back();
			}

			// An accessor of Count elements of Type over Values in a view of its own. Target is the
			// view's use for vertex data (ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER), or 0 for the rest
			// (inverse bind matrices, animation keys), which the validator wants without a target.
			template <typename TValue>
			int Add(const std::vector<TValue>& Values, int ComponentType, int Type, std::size_t Count, int Target)
			{
				std::vector<unsigned char>& Data = Model.buffers[0].data;
				Data.resize((Data.size() + 3) / 4 * 4, 0);
				tinygltf::BufferView View;
				View.buffer = 0;
				View.byteOffset = Data.size();
				View.byteLength = Values.size() * sizeof(TValue);
				View.target = Target;
				Data.resize(Data.size() + View.byteLength);
				std::memcpy(Data.data() + View.byteOffset, Values.data(), View.byteLength);
				Model.bufferViews.push_back(View);

				tinygltf::Accessor Accessor;
				Accessor.bufferView = static_cast<int>(Model.bufferViews.size() - 1);
				Accessor.componentType = ComponentType;
				Accessor.type = Type;
				Accessor.count = Count;
				Model.accessors.push_back(Accessor);
				return static_cast<int>(Model.accessors.size() - 1);
			}

			// Floats, with the bounds of each component that positions and animation times must carry.
			int AddFloats(const std::vector<float>& Values, int Type, std::size_t Components, int Target, bool bWithBounds)
			{
				const int Index = Add(Values, TINYGLTF_COMPONENT_TYPE_FLOAT, Type, Values.size() / Components, Target);
				if (bWithBounds)
				{
					tinygltf::Accessor& Accessor = Model.accessors[static_cast<std::size_t>(Index)];
					Accessor.minValues.assign(Components, std::numeric_limits<double>::infinity());
					Accessor.maxValues.assign(Components, -std::numeric_limits<double>::infinity());
					for (std::size_t Value = 0; Value < Values.size(); ++Value)
					{
						const std::size_t Component = Value % Components;
						Accessor.minValues[Component] = std::min(Accessor.minValues[Component], static_cast<double>(Values[Value]));
						Accessor.maxValues[Component] = std::max(Accessor.maxValues[Component], static_cast<double>(Values[Value]));
					}
				}
				return Index;
			}

		private:
			tinygltf::Model& Model;
		};

		void AppendVector(std::vector<float>& Out, const FPoseVector& Vector)
		{
			Out.insert(Out.end(), {static_cast<float>(Vector.x), static_cast<float>(Vector.y), static_cast<float>(Vector.z)});
		}

		void AppendQuat(std::vector<float>& Out, const FPoseQuat& Rotation)
		{
			Out.insert(Out.end(), {static_cast<float>(Rotation.x), static_cast<float>(Rotation.y), static_cast<float>(Rotation.z), static_cast<float>(Rotation.w)});
		}

		// Column-major, as glTF stores matrices. Worked out as a rigid transform, so the last row is
		// exactly (0 0 0 1), which the validator asks of inverse bind matrices.
		void AppendMatrix(std::vector<float>& Out, const FRigidTransform& Transform)
		{
			const FPoseVector Columns[] = {kelvimo_math::rotate(Transform.rotation, FPoseVector{1, 0, 0}), kelvimo_math::rotate(Transform.rotation, FPoseVector{0, 1, 0}),
				kelvimo_math::rotate(Transform.rotation, FPoseVector{0, 0, 1}), Transform.translation};
			for (int Column = 0; Column < 4; ++Column)
			{
				AppendVector(Out, Columns[Column]);
				Out.push_back(Column == 3 ? 1.0f : 0.0f);
			}
		}

		// A unit quaternion's components, each within [-1, 1] as the format requires: normalising in
		// doubles can leave a lone component a rounding above 1.
		std::vector<double> UnitComponents(const FPoseQuat& Rotation)
		{
			std::vector<double> Components = {Rotation.x, Rotation.y, Rotation.z, Rotation.w};
			for (double& Component : Components)
			{
				Component = std::clamp(Component, -1.0, 1.0);
			}
			return Components;
		}

		std::string UniqueName(const std::string& Wanted, const std::set<std::string>& Taken)
		{
			std::string Name = Wanted;
			for (int Suffix = 1; Taken.count(Name) > 0; ++Suffix)
			{
				Name = Wanted + "_" + std::to_string(Suffix);
			}
			return Name;
		}

		// One node per bone, in the bones' order, each with its rest transform local to its parent,
		// written whatever its size: importers take a node without one as standing at its parent.
		void AddBoneNodes(tinygltf::Model& Model, const FPosedSkeleton& Rest, const std::vector<FRigidTransform>& RestSpace)
		{
			for (std::size_t Index = 0; Index < Rest.Bones.size(); ++Index)
			{
				const FRigidTransform Local = LocalTransform(Rest, RestSpace, Index);
				tinygltf::Node Node;
				Node.name = Rest.Bones[Index].Name;
				Node.translation = {Local.translation.x, Local.translation.y, Local.translation.z};
				Node.rotation = UnitComponents(Local.rotation);
				Model.nodes.push_back(Node);
				const int Parent = Rest.Bones[Index].ParentIndex;
				if (Parent >= 0)
				{
					Model.nodes[static_cast<std::size_t>(Parent)].children.push_back(static_cast<int>(Index));
				}
			}
		}

		// The small mesh that makes importers see a skeleton: a marker at each joint and a spindle
		// along each bone, skinned to every bone, on a node at the scene's root (a skinned mesh is
		// placed by its joints alone, so glTF wants its node to have no parent to move it).
		void AddSkinnedMesh(tinygltf::Model& Model, FBufferBuilder& Buffer, const FPosedSkeleton& Rest, const std::vector<FRigidTransform>& RestSpace, const std::string& Name)
		{
			FMeshBuilder Builder;
			for (std::size_t Index = 0; Index < Rest.Bones.size(); ++Index)
			{
				Builder.AddJointMarker(RestSpace[Index].translation, static_cast<int>(Index));
				const int Parent = Rest.Bones[Index].ParentIndex;
				if (Parent >= 0)
				{
					Builder.AddSpindle(RestSpace[static_cast<std::size_t>(Parent)].translation, RestSpace[Index].translation, Parent);
				}
			}

			std::vector<float> Positions;
			std::vector<std::uint16_t> Joints;
			std::vector<float> Weights;
			for (std::size_t Vertex = 0; Vertex < Builder.Vertices.size(); ++Vertex)
			{
				AppendVector(Positions, Builder.Vertices[Vertex]);
				Joints.insert(Joints.end(), {static_cast<std::uint16_t>(Builder.VertexBones[Vertex]), 0, 0, 0});
				Weights.insert(Weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
			}
			tinygltf::Primitive Primitive;
			Primitive.mode = TINYGLTF_MODE_TRIANGLES;
			Primitive.attributes["POSITION"] = Buffer.AddFloats(Positions, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
			Primitive.attributes["JOINTS_0"] = Buffer.Add(Joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4, Builder.Vertices.size(), TINYGLTF_TARGET_ARRAY_BUFFER);
			Primitive.attributes["WEIGHTS_0"] = Buffer.AddFloats(Weights, TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER, false);
			Primitive.indices = Buffer.Add(Builder.Indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, Builder.Indices.size(), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
			Primitive.material = 0;

			tinygltf::Material Material;
			Material.name = Name;
			Material.pbrMetallicRoughness.baseColorFactor = {0.12, 0.31, 0.62, 1.0};
			Material.pbrMetallicRoughness.metallicFactor = 0.0;
			Model.materials.push_back(Material);

			tinygltf::Mesh Mesh;
			Mesh.name = Name;
			Mesh.primitives.push_back(Primitive);
			Model.meshes.push_back(Mesh);

			std::vector<float> InverseBinds;
			tinygltf::Skin Skin;
			for (std::size_t Index = 0; Index < Rest.Bones.size(); ++Index)
			{
				AppendMatrix(InverseBinds, kelvimo_math::inverse(RestSpace[Index]));
				Skin.joints.push_back(static_cast<int>(Index));
			}
			Skin.name = Name;
			Skin.skeleton = 0;
			Skin.inverseBindMatrices = Buffer.AddFloats(InverseBinds, TINYGLTF_TYPE_MAT4, 16, 0, false);
			Model.skins.push_back(Skin);

			tinygltf::Node MeshNode;
			MeshNode.name = Name;
			MeshNode.mesh = 0;
			MeshNode.skin = 0;
			Model.nodes.push_back(MeshNode);
		}

		// The take as one animation: a translation and a rotation key per bone at each frame's time,
		// counted from the first frame, whatever clock the frames were stamped with. Each bone's
		// rotation keys keep to one hemisphere, so interpolating between two takes the short way.
		void AddTakeAnimation(tinygltf::Model& Model, FBufferBuilder& Buffer, const FPoseTake& Take, const std::string& Name)
		{
			const FPosedSkeleton& Rest = Take.Rest;
			const std::size_t BoneCount = Rest.Bones.size();
			std::vector<float> Times;
			std::vector<std::vector<float>> Translations(BoneCount);
			std::vector<std::vector<float>> Rotations(BoneCount);
			std::vector<FPoseQuat> Previous(BoneCount);
			for (std::size_t Frame = 0; Frame < Take.Frames.size(); ++Frame)
			{
				Times.push_back(static_cast<float>(Take.FrameSeconds[Frame] - Take.FrameSeconds.front()));
				const std::vector<FRigidTransform> Space = ToGltfComponentSpace(Rest, Take.Frames[Frame]);
				for (std::size_t Bone = 0; Bone < BoneCount; ++Bone)
				{
					FRigidTransform Local = LocalTransform(Rest, Space, Bone);
					if (Frame > 0 && kelvimo_math::dot(Local.rotation, Previous[Bone]) < 0.0)
					{
						Local.rotation = FPoseQuat{-Local.rotation.x, -Local.rotation.y, -Local.rotation.z, -Local.rotation.w};
					}
					Previous[Bone] = Local.rotation;
					AppendVector(Translations[Bone], Local.translation);
					AppendQuat(Rotations[Bone], Local.rotation);
				}
			}

			tinygltf::Animation Animation;
			Animation.name = Name;
			const int Input = Buffer.AddFloats(Times, TINYGLTF_TYPE_SCALAR, 1, 0, true);
			const auto AddChannel = [&](std::size_t Bone, const std::vector<float>& Keys, int Type, std::size_t Components, const char* Path) {
				tinygltf::AnimationSampler Sampler;
				Sampler.input = Input;
				Sampler.output = Buffer.AddFloats(Keys, Type, Components, 0, false);
				Sampler.interpolation = "LINEAR";
				Animation.samplers.push_back(Sampler);
				tinygltf::AnimationChannel Channel;
				Channel.sampler = static_cast<int>(Animation.samplers.size() - 1);
				Channel.target_node = static_cast<int>(Bone);
				Channel.target_path = Path;
				Animation.channels.push_back(Channel);
			};
			for (std::size_t Bone = 0; Bone < BoneCount; ++Bone)
			{
				AddChannel(Bone, Translations[Bone], TINYGLTF_TYPE_VEC3, 3, "translation");
				AddChannel(Bone, Rotations[Bone], TINYGLTF_TYPE_VEC4, 4, "rotation");
			}
			Model.animations.push_back(Animation);
		}

		tinygltf::Model BuildModel(const FPoseTake& Take, const std::string& SceneName)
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

			tinygltf::Model Model;
			Model.asset.version = "2.0";
			Model.asset.generator = "kelvimo headless editor";
			FBufferBuilder Buffer(Model);
			AddBoneNodes(Model, Rest, RestSpace);
			// The mesh's objects are named after the file, apart from every bone's name, so an
			// importer that gives the file's objects one name space keeps the bones' names.
			AddSkinnedMesh(Model, Buffer, Rest, RestSpace, UniqueName(SceneName, Names));
			if (!Take.Frames.empty())
			{
				AddTakeAnimation(Model, Buffer, Take, UniqueName("take", Names));
			}
			tinygltf::Scene Scene;
			Scene.name = UniqueName(SceneName + "_scene", Names);
			Scene.nodes = {0, static_cast<int>(Model.nodes.size() - 1)};
			Model.scenes.push_back(Scene);
			Model.defaultScene = 0;
			return Model;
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
				if (!std::isfinite(Take.FrameSeconds[Frame]) || (Frame > 0 && !(Take.FrameSeconds[Frame] > Take.FrameSeconds[Frame - 1])))
				{
					return Where + " does not come after the frame before it";
				}
				FPosedSkeleton Posed = Take.Rest;
				for (std::size_t Bone = 0; Bone < Posed.Bones.size(); ++Bone)
				{
					Posed.Bones[Bone].Transform = Take.Frames[Frame][Bone];
				}
				const std::string Problem = FindPoseProblem(Posed);
				if (!Problem.empty())
				{
					return Where + ": " + Problem.substr(Problem.rfind("the pose ", 0) == 0 ? 9 : 0);
				}
			}
			return std::string();
		}

		// The buffer file's name: the glTF file's, with every character that a URI would have to
		// escape made '_'. The name is then its own URI, and readers that do not undo escapes (assimp
		// does not) still find the buffer of "my take.gltf".
		std::string BufferFileName(const std::string& Stem)
		{
			std::string Name = Stem;
			for (char& Character : Name)
			{
				const bool bUnreserved = (Character >= 'A' && Character <= 'Z') || (Character >= 'a' && Character <= 'z') || (Character >= '0' && Character <= '9') ||
					Character == '-' || Character == '_' || Character == '.' || Character == '~';
				if (!bUnreserved)
				{
					Character = '_';
				}
			}
			return Name + ".bin";
		}

		// The file's bytes: a .glb with the buffer as its binary chunk, or a .gltf whose buffer
		// points at BinaryName beside it (OutBinary gets the buffer's bytes).
		bool Serialise(const tinygltf::Model& Model, bool bBinary, const std::string& BinaryName, std::string& OutContent, std::string& OutBinary, std::string& OutError)
		{
			tinygltf::TinyGLTF Writer;
			std::ostringstream Stream;
			if (!Writer.WriteGltfSceneToStream(&Model, Stream, false, bBinary) || !Stream)
			{
				OutError = "the glTF writer could not write it";
				return false;
			}
			OutContent = Stream.str();
			if (bBinary)
			{
				return true;
			}
			// Written to a stream, the buffer comes embedded as a data URI; the file names its buffer
			// file instead, which keeps a long take's .gltf small and readable.
			nlohmann::json Json = nlohmann::json::parse(OutContent);
			Json["buffers"][0]["uri"] = BinaryName;
			OutContent = Json.dump(2) + "\n";
			const std::vector<unsigned char>& Data = Model.buffers[0].data;
			OutBinary.assign(Data.begin(), Data.end());
			return true;
		}

		bool Export(const FPoseTake& Take, const std::string& Path, const std::string& What, std::string& OutError)
		{
			const std::string Where = "cannot write the " + What + " " + Path + ": ";
			const std::filesystem::path Target(Path);
			const std::string Extension = Target.extension().string();
			if (Extension != ".gltf" && Extension != ".glb")
			{
				OutError = Where + "its name must end in .gltf or .glb";
				return false;
			}
			std::string Problem = FindPoseProblem(Take.Rest);
			if (Problem.empty() && !Take.Frames.empty())
			{
				Problem = TakeProblem(Take);
			}
			if (Problem.empty() && Take.Rest.Bones.size() > MostSkinJoints)
			{
				Problem = "the skeleton has " + std::to_string(Take.Rest.Bones.size()) + " bones; a glTF skin holds at most " + std::to_string(MostSkinJoints);
			}
			if (!Problem.empty())
			{
				OutError = Where + Problem;
				return false;
			}
			std::error_code FileError;
			const std::filesystem::path Folder = Target.parent_path();
			if (!Folder.empty() && !std::filesystem::is_directory(Folder, FileError))
			{
				OutError = Where + "the folder " + Folder.string() + " does not exist";
				return false;
			}

			const bool bBinary = Extension == ".glb";
			const std::string BinaryName = BufferFileName(Target.stem().string());
			std::string Content;
			std::string Binary;
			// The JSON library reports bad text (a bone name that is not UTF-8) by throwing; that is
			// a sentence for the user like any other problem.
			try
			{
				if (!Serialise(BuildModel(Take, Target.stem().string()), bBinary, BinaryName, Content, Binary, Problem))
				{
					OutError = Where + Problem;
					return false;
				}
			}
			catch (const std::exception& Error)
			{
				OutError = Where + "the glTF writer failed: " + Error.what();
				return false;
			}

			// The buffer first: a .gltf is never left pointing at a buffer that is not there yet.
			if (!bBinary)
			{
				const std::string BinaryPath = (Folder / BinaryName).string();
				if (!WriteWholeFile(BinaryPath, Binary, Problem))
				{
					OutError = Where + "its buffer " + BinaryPath + " was not written: " + Problem;
					return false;
				}
			}
			if (!WriteWholeFile(Path, Content, Problem))
			{
				OutError = Where + Problem;
				return false;
			}
			return true;
		}
	}

	bool WritePoseGltf(const FPosedSkeleton& Pose, const std::string& Path, std::string& OutError)
	{
		FPoseTake Still;
		Still.Rest = Pose;
		return Export(Still, Path, "glTF file", OutError);
	}

	bool WriteTakeGltf(const FPoseTake& Take, const std::string& Path, std::string& OutError)
	{
		if (Take.Frames.empty())
		{
			OutError = "cannot write the take " + Path + ": the take has no frames";
			return false;
		}
		return Export(Take, Path, "take", OutError);
	}
}
