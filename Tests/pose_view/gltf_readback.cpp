/*
 * Reads a glTF file into nodes, a raw byte buffer and animation channels, and judges skeleton
 * poses by comparing world transforms bone by bone. ReadFile fills the JSON and buffer first,
 * because the node pass and then Floats draw on them. Matrices are column-major throughout, with
 * the translation at indices 12 to 14, and World chains a node's local matrix up through its
 * parents. The expected side starts from engine transforms, which ExpectedInGltf carries into glTF
 * axes and metres. Both the file's own node transforms and assimp's node tree end up in the same
 * distance check, which reports gtest failures without stopping the test.
 */
#include "gltf_readback.h"

#include "formats/skeleton_import.h"

#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace gltf_readback
{
	namespace
	{
		// A hundredth of a millimetre, or 0.001 of the engine's centimetres.
		constexpr double MetresTolerance = 1e-5;
		constexpr double DegreesTolerance = 1e-4;

		// A file that cannot be opened gives an empty vector rather than an error, so callers have
		// to notice the missing bytes themselves.
		std::vector<unsigned char> ReadBytes(const std::string& Path)
		{
			std::ifstream File(Path, std::ios::binary);
			return std::vector<unsigned char>(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
		}

		// Copies four bytes in the machine's own byte order, which agrees with a .glb's
		// little-endian words on a little-endian machine. The caller must already know that At + 4
		// lies within Bytes.
		std::uint32_t Word(const std::vector<unsigned char>& Bytes, std::size_t At)
		{
			std::uint32_t Value = 0;
			std::memcpy(&Value, Bytes.data() + At, 4);
			return Value;
		}

		// Percent-escapes undone, as a URI's reader must.
		std::string Unescaped(const std::string& Uri)
		{
			std::string Text;
			for (std::size_t Index = 0; Index < Uri.size(); ++Index)
			{
				// "my%20take" becomes "my take": hex 20 is 32, a blank, and the two digits are
				// skipped. A percent sign with fewer than two characters after it is copied as it
				// stands.
				if (Uri[Index] == '%' && Index + 2 < Uri.size())
				{
					Text += static_cast<char>(std::stoi(Uri.substr(Index + 1, 2), nullptr, 16));
					Index += 2;
				}
				else
				{
					Text += Uri[Index];
				}
			}
			return Text;
		}

		// A stated matrix wins over translation, rotation and scale. Otherwise each absent part
		// keeps its neutral value, so a node that states nothing gets the identity and
		// OutHasTransform is false.
		FMatrix LocalOf(const nlohmann::json& Node, bool& OutHasTransform)
		{
			OutHasTransform = Node.contains("matrix") || Node.contains("translation") || Node.contains("rotation") || Node.contains("scale");
			if (Node.contains("matrix"))
			{
				FMatrix Matrix{};
				for (int Index = 0; Index < 16; ++Index)
				{
					Matrix[Index] = Node["matrix"][Index].get<double>();
				}
				return Matrix;
			}
			std::array<double, 3> T{0, 0, 0};
			std::array<double, 4> Q{0, 0, 0, 1};
			for (int Index = 0; Index < 3 && Node.contains("translation"); ++Index)
			{
				T[Index] = Node["translation"][Index].get<double>();
			}
			for (int Index = 0; Index < 4 && Node.contains("rotation"); ++Index)
			{
				Q[Index] = Node["rotation"][Index].get<double>();
			}
			FMatrix Matrix = MatrixOf(T, Q);
			if (Node.contains("scale"))
			{
				// Scaling whole columns puts the scale to the right of the rotation, so it acts
				// along the node's own axes. The translation column is left alone.
				for (int Column = 0; Column < 3; ++Column)
				{
					for (int Row = 0; Row < 3; ++Row)
					{
						Matrix[Column * 4 + Row] *= Node["scale"][Column].get<double>();
					}
				}
			}
			return Matrix;
		}

		// Listing the elements down each column transposes them into FMatrix order, so a4, b4 and
		// c4 land at 12, 13 and 14, where DistanceBetween looks for the translation.
		FMatrix MatrixOf(const aiMatrix4x4& M)
		{
			// assimp's matrices are row-major with the translation in the fourth column.
			return {M.a1, M.b1, M.c1, M.d1, M.a2, M.b2, M.c2, M.d2, M.a3, M.b3, M.c3, M.d3, M.a4, M.b4, M.c4, M.d4};
		}

		// Uses EXPECT rather than ASSERT, so one misplaced bone does not hide the results for the
		// rest.
		void ExpectNear(const FMatrix& Actual, const FMatrix& Expected, const std::string& Bone)
		{
			const FDistance Distance = DistanceBetween(Actual, Expected);
			EXPECT_LE(Distance.Metres, MetresTolerance) << "bone " << Bone << " is " << Distance.Metres << " m from where it was posed";
			EXPECT_LE(Distance.Degrees, DegreesTolerance) << "bone " << Bone << " is turned " << Distance.Degrees << " deg from how it was posed";
		}
	}

	FMatrix Identity()
	{
		return MatrixOf({0, 0, 0}, {0, 0, 0, 1});
	}

	// The product applies B first and then A to a column vector, so a parent's matrix belongs on
	// the left. Result starts zeroed because the inner loop adds into it.
	FMatrix Multiply(const FMatrix& A, const FMatrix& B)
	{
		FMatrix Result{};
		for (int Column = 0; Column < 4; ++Column)
		{
			for (int Row = 0; Row < 4; ++Row)
			{
				for (int K = 0; K < 4; ++K)
				{
					Result[Column * 4 + Row] += A[K * 4 + Row] * B[Column * 4 + K];
				}
			}
		}
		return Result;
	}

	// Q must be of unit length, as nothing here normalizes it. A quarter turn about Z, Q = (0, 0,
	// 0.7071, 0.7071), gives the first column (0, 1, 0): X is carried onto Y.
	FMatrix MatrixOf(const std::array<double, 3>& T, const std::array<double, 4>& Q)
	{
		const double X = Q[0], Y = Q[1], Z = Q[2], W = Q[3];
		return {1 - 2 * (Y * Y + Z * Z), 2 * (X * Y + Z * W), 2 * (X * Z - Y * W), 0, 2 * (X * Y - Z * W), 1 - 2 * (X * X + Z * Z), 2 * (Y * Z + X * W), 0,
			2 * (X * Z + Y * W), 2 * (Y * Z - X * W), 1 - 2 * (X * X + Y * Y), 0, T[0], T[1], T[2], 1};
	}

	// The first node of that name wins when names repeat; -1 means there is none.
	int FFile::NodeNamed(const std::string& Name) const
	{
		for (std::size_t Index = 0; Index < Nodes.size(); ++Index)
		{
			if (Nodes[Index].Name == Name)
			{
				return static_cast<int>(Index);
			}
		}
		return -1;
	}

	// For a root R with child A and grandchild B, the result grows from B to A * B to R * A * B.
	// Locals needs an entry for every node on the way up, and the walk ends at a Parent of -1.
	FMatrix FFile::World(int Node, const std::vector<FMatrix>& Locals) const
	{
		FMatrix Result = Locals[static_cast<std::size_t>(Node)];
		for (int Parent = Nodes[static_cast<std::size_t>(Node)].Parent; Parent >= 0; Parent = Nodes[static_cast<std::size_t>(Parent)].Parent)
		{
			Result = Multiply(Locals[static_cast<std::size_t>(Parent)], Result);
		}
		return Result;
	}

	FMatrix FFile::World(int Node) const
	{
		std::vector<FMatrix> Locals;
		for (const FNode& Each : Nodes)
		{
			Locals.push_back(Each.Local);
		}
		return World(Node, Locals);
	}

	// Values are read as one packed run from the sum of the view's and the accessor's offsets. Six
	// VEC3 keys, for instance, are 18 floats or 72 bytes.
	std::vector<float> FFile::Floats(int Accessor) const
	{
		const nlohmann::json& Info = Json["accessors"][static_cast<std::size_t>(Accessor)];
		const nlohmann::json& View = Json["bufferViews"][Info["bufferView"].get<std::size_t>()];
		EXPECT_EQ(Info["componentType"], 5126) << "accessor " << Accessor << " is not of floats";
		const std::map<std::string, std::size_t> Components = {{"SCALAR", 1}, {"VEC3", 3}, {"VEC4", 4}, {"MAT4", 16}};
		const std::size_t Count = Info["count"].get<std::size_t>() * Components.at(Info["type"].get<std::string>());
		const std::size_t Offset = View.value("byteOffset", std::size_t{0}) + Info.value("byteOffset", std::size_t{0});
		if (Offset + Count * 4 > Buffer.size() || Count * 4 > View["byteLength"].get<std::size_t>())
		{
			// The failure is recorded but the caller carries on with an empty vector, so sizes
			// should be checked before indexing by key.
			ADD_FAILURE() << "accessor " << Accessor << " reaches past its buffer view or the buffer";
			return {};
		}
		std::vector<float> Values(Count);
		std::memcpy(Values.data(), Buffer.data() + Offset, Count * 4);
		return Values;
	}

	bool ReadFile(const std::string& Path, FFile& OutFile, std::string& OutError)
	{
		const std::vector<unsigned char> Bytes = ReadBytes(Path);
		// The extension alone picks the reading path, and the comparison is case-sensitive.
		const bool bBinary = std::filesystem::path(Path).extension() == ".glb";
		try
		{
			if (bBinary)
			{
				// Twenty bytes are the 12-byte file header and the first chunk's 8-byte header.
				// The size test has to come first, since it is what keeps the Word calls here and
				// below within the data.
				if (Bytes.size() < 20 || std::string(Bytes.begin(), Bytes.begin() + 4) != "glTF" || Word(Bytes, 4) != 2 || Word(Bytes, 8) != Bytes.size())
				{
					OutError = "not a glTF 2 binary of its own length";
					return false;
				}
				const std::size_t JsonLength = Word(Bytes, 12);
				if (Word(Bytes, 16) != 0x4E4F534A || 20 + JsonLength > Bytes.size())
				{
					OutError = "no JSON chunk first";
					return false;
				}
				OutFile.Json = nlohmann::json::parse(Bytes.begin() + 20, Bytes.begin() + 20 + static_cast<std::ptrdiff_t>(JsonLength));
				const std::size_t Binary = 20 + JsonLength;
				// The binary chunk may be absent, which leaves Buffer empty. With 100 bytes of
				// JSON, its length stands at byte 120, its tag at 124 and its data at 128.
				if (Binary + 8 <= Bytes.size())
				{
					if (Word(Bytes, Binary + 4) != 0x004E4942)
					{
						OutError = "the second chunk is not BIN";
						return false;
					}
					OutFile.Buffer.assign(Bytes.begin() + static_cast<std::ptrdiff_t>(Binary + 8), Bytes.begin() + static_cast<std::ptrdiff_t>(Binary + 8 + Word(Bytes, Binary)));
				}
			}
			else
			{
				OutFile.Json = nlohmann::json::parse(Bytes.begin(), Bytes.end());
				if (OutFile.Json.contains("buffers"))
				{
					const std::string Uri = OutFile.Json["buffers"][0]["uri"].get<std::string>();
					if (Uri.rfind("data:", 0) == 0)
					{
						OutError = "the buffer is embedded, not a file beside it";
						return false;
					}
					// The URI is resolved against the .gltf's own folder, not the working
					// directory.
					OutFile.Buffer = ReadBytes((std::filesystem::path(Path).parent_path() / Unescaped(Uri)).string());
				}
			}
		}
		catch (const nlohmann::json::exception& Error)
		{
			OutError = std::string("bad JSON: ") + Error.what();
			return false;
		}
		// Longer is accepted because a .glb pads its binary chunk to a multiple of four bytes.
		// This also catches a buffer file that could not be opened, when a nonzero length is
		// declared.
		if (OutFile.Json.contains("buffers") && OutFile.Buffer.size() < OutFile.Json["buffers"][0]["byteLength"].get<std::size_t>())
		{
			OutError = "the buffer is shorter than its byteLength";
			return false;
		}

		const nlohmann::json& Nodes = OutFile.Json["nodes"];
		OutFile.Nodes.assign(Nodes.size(), FNode{});
		for (std::size_t Index = 0; Index < Nodes.size(); ++Index)
		{
			FNode& Node = OutFile.Nodes[Index];
			Node.Name = Nodes[Index].value("name", "");
			Node.Local = LocalOf(Nodes[Index], Node.bHasTransform);
		}
		// glTF lists children, not parents, and a child may come before or after its parent, so
		// links are set once all nodes exist. A node nobody lists keeps -1 and is a root.
		for (std::size_t Index = 0; Index < Nodes.size(); ++Index)
		{
			for (const nlohmann::json& Child : Nodes[Index].value("children", nlohmann::json::array()))
			{
				OutFile.Nodes[Child.get<std::size_t>()].Parent = static_cast<int>(Index);
			}
		}
		for (const nlohmann::json& Animation : OutFile.Json.value("animations", nlohmann::json::array()))
		{
			for (const nlohmann::json& Channel : Animation["channels"])
			{
				const nlohmann::json& Sampler = Animation["samplers"][Channel["sampler"].get<std::size_t>()];
				FChannel Read;
				Read.Node = Channel["target"]["node"].get<int>();
				Read.Path = Channel["target"]["path"].get<std::string>();
				// LINEAR is glTF's default when a sampler leaves its interpolation out.
				Read.Interpolation = Sampler.value("interpolation", "LINEAR");
				Read.Times = OutFile.Floats(Sampler["input"].get<int>());
				Read.Values = OutFile.Floats(Sampler["output"].get<int>());
				OutFile.Channels.push_back(Read);
			}
		}
		return true;
	}

	HeadlessEditor::FPosedSkeleton ReferencePose(const std::string& ModelPath)
	{
		HeadlessEditor::FImportedSkeleton Imported;
		std::string Error;
		EXPECT_TRUE(HeadlessEditor::ImportSkeleton(ModelPath, Imported, Error)) << Error;
		HeadlessEditor::FPosedSkeleton Pose;
		for (const HeadlessEditor::FImportedBone& Bone : Imported.Bones)
		{
			const kelvimo_math::FRigidTransform Local{
				{Bone.Translation[0], Bone.Translation[1], Bone.Translation[2]}, {Bone.Rotation[0], Bone.Rotation[1], Bone.Rotation[2], Bone.Rotation[3]}};
			// Composes onto the parent's finished component-space transform, which requires every
			// parent to come before its children in Imported.Bones.
			const kelvimo_math::FRigidTransform Space =
				Bone.ParentIndex < 0 ? Local : kelvimo_math::compose(Pose.Bones[static_cast<std::size_t>(Bone.ParentIndex)].Transform, Local);
			Pose.Bones.push_back(HeadlessEditor::FPosedBone{Bone.Name, Bone.ParentIndex, Space});
		}
		return Pose;
	}

	FMatrix ExpectedInGltf(const kelvimo_math::FRigidTransform& EngineTransform, bool bWithRotation)
	{
		// Columns of M: engine X (forward) is glTF +Z, engine Y (the right) is glTF -X, engine Z
		// (up) is glTF +Y.
		const double M[3][3] = {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}};
		const kelvimo_math::FPoseQuat& Q = EngineTransform.rotation;
		// Without rotation the identity is used, and M I M^T is again the identity, so the bone is
		// expected to be unturned in glTF too.
		const FMatrix Engine = bWithRotation ? MatrixOf({0, 0, 0}, {Q.x, Q.y, Q.z, Q.w}) : Identity();
		FMatrix Result = Identity();
		for (int Row = 0; Row < 3; ++Row)
		{
			for (int Column = 0; Column < 3; ++Column)
			{
				double Sum = 0.0;
				for (int A = 0; A < 3; ++A)
				{
					for (int B = 0; B < 3; ++B)
					{
						// Engine[B * 4 + A] is row A, column B, and M[Column][B] reads M
						// transposed. M mirrors, having determinant -1, but applying it on both
						// sides cancels the mirroring and leaves a proper rotation.
						Sum += M[Row][A] * Engine[B * 4 + A] * M[Column][B];
					}
				}
				Result[Column * 4 + Row] = Sum;
			}
		}
		const double P[3] = {EngineTransform.translation.x, EngineTransform.translation.y, EngineTransform.translation.z};
		for (int Row = 0; Row < 3; ++Row)
		{
			// Engine (10, 20, 95) cm becomes (-0.2, 0.95, 0.1) m.
			Result[12 + Row] = (M[Row][0] * P[0] + M[Row][1] * P[1] + M[Row][2] * P[2]) * 0.01;
		}
		return Result;
	}

	FDistance DistanceBetween(const FMatrix& A, const FMatrix& B)
	{
		FDistance Distance;
		Distance.Metres = std::sqrt(std::pow(A[12] - B[12], 2) + std::pow(A[13] - B[13], 2) + std::pow(A[14] - B[14], 2));
		// Two rotations an angle t apart differ by 2 sqrt(2) sin(t / 2) in the Frobenius norm, which
		// stays exact for the smallest angles, where an arc cosine of the trace would not.
		double Squares = 0.0;
		for (int Column = 0; Column < 3; ++Column)
		{
			for (int Row = 0; Row < 3; ++Row)
			{
				Squares += std::pow(A[Column * 4 + Row] - B[Column * 4 + Row], 2);
			}
		}
		// The cap at 1 keeps rounding near a half turn from pushing asin out of its domain, which
		// would give NaN. For 0.05 degrees the norm is about 0.001234, and the formula returns
		// 0.05.
		Distance.Degrees = 2.0 * std::asin(std::min(1.0, std::sqrt(Squares) / (2.0 * std::sqrt(2.0)))) * 180.0 / M_PI;
		return Distance;
	}

	void ExpectWorldsMatchPose(const FFile& File, const std::vector<FMatrix>& Worlds, const HeadlessEditor::FPosedSkeleton& Pose)
	{
		for (const HeadlessEditor::FPosedBone& Bone : Pose.Bones)
		{
			const int Node = File.NodeNamed(Bone.Name);
			if (Node < 0)
			{
				ADD_FAILURE() << "no node for bone " << Bone.Name;
				continue;
			}
			// Worlds is indexed by node, not by bone, so the two orders may differ.
			ExpectNear(Worlds[static_cast<std::size_t>(Node)], ExpectedInGltf(Bone.Transform, Pose.bHasRotations), Bone.Name);
		}
	}

	void ExpectAssimpWorldsMatchPose(const aiScene& Scene, const HeadlessEditor::FPosedSkeleton& Pose)
	{
		for (const HeadlessEditor::FPosedBone& Bone : Pose.Bones)
		{
			const aiNode* Node = Scene.mRootNode->FindNode(Bone.Name.c_str());
			if (Node == nullptr)
			{
				ADD_FAILURE() << "assimp has no node for bone " << Bone.Name;
				continue;
			}
			aiMatrix4x4 World = Node->mTransformation;
			// Parents multiply from the left up to and including the scene's root, so a transform
			// held on the root counts towards every bone.
			for (const aiNode* Parent = Node->mParent; Parent != nullptr; Parent = Parent->mParent)
			{
				World = Parent->mTransformation * World;
			}
			ExpectNear(MatrixOf(World), ExpectedInGltf(Bone.Transform, Pose.bHasRotations), Bone.Name);
		}
	}
}
