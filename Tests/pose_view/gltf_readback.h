// glTF files read back for the tests, two ways that share nothing with the writer: a small reader of
// our own (the JSON, the buffer, nodes' TRS or matrix, parents, animation samplers) and assimp's
// importer; and the poses they hold compared with what was posed, bone by bone, as world transforms.

#pragma once

#include "formats/posed_skeleton.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

struct aiScene;

namespace gltf_readback
{
	// A 4x4 matrix, column-major as glTF stores it, in doubles.
	using FMatrix = std::array<double, 16>;

	FMatrix Identity();
	FMatrix Multiply(const FMatrix& A, const FMatrix& B);
	// Translation T (x y z) and rotation Q (x y z w) as one matrix.
	FMatrix MatrixOf(const std::array<double, 3>& T, const std::array<double, 4>& Q);

	struct FNode
	{
		std::string Name;
		int Parent = -1;
		FMatrix Local;
		// Whether the node states its transform (TRS or matrix) rather than leaving it out.
		bool bHasTransform = false;
	};

	// One animation channel with its sampler's keys.
	struct FChannel
	{
		int Node = -1;
		std::string Path;
		std::string Interpolation;
		std::vector<float> Times;
		// Three (translation) or four (rotation) floats per key.
		std::vector<float> Values;
	};

	struct FFile
	{
		nlohmann::json Json;
		std::vector<unsigned char> Buffer;
		std::vector<FNode> Nodes;
		std::vector<FChannel> Channels;

		int NodeNamed(const std::string& Name) const;
		// The node's transform in the scene, its parents' chained in front of Locals' (by node).
		FMatrix World(int Node, const std::vector<FMatrix>& Locals) const;
		FMatrix World(int Node) const;
		// The floats an accessor points at (float accessors only; a test fails on others).
		std::vector<float> Floats(int Accessor) const;
	};

	// Reads a .gltf (with its buffer file) or a .glb; false with OutError saying what was wrong.
	bool ReadFile(const std::string& Path, FFile& OutFile, std::string& OutError);

	// A model file's skeleton at its reference pose, as the editor imports it, bones in component
	// space; a test fails when it cannot be read.
	HeadlessEditor::FPosedSkeleton ReferencePose(const std::string& ModelPath);

	// The engine's component-space transform (centimetres, X forward, Z up) as glTF would place it:
	// metres, Y up, the character facing +Z with its left at +X. Worked from the axes themselves: a
	// rotation is re-expressed as M R M^T.
	FMatrix ExpectedInGltf(const kelvimo_math::FRigidTransform& EngineTransform, bool bWithRotation = true);

	// How far apart two rigid placements are: metres and degrees.
	struct FDistance
	{
		double Metres = 0.0;
		double Degrees = 0.0;
	};
	FDistance DistanceBetween(const FMatrix& A, const FMatrix& B);

	// Every bone of Pose against the node of its name in the file, as world transforms, within
	// 1e-5 m and 1e-4 degrees; failures name the bone. Worlds are the file's nodes' world
	// transforms by node index.
	void ExpectWorldsMatchPose(const FFile& File, const std::vector<FMatrix>& Worlds, const HeadlessEditor::FPosedSkeleton& Pose);

	// The same through assimp's importer: every bone's node, chained up to the scene's root.
	void ExpectAssimpWorldsMatchPose(const aiScene& Scene, const HeadlessEditor::FPosedSkeleton& Pose);
}
