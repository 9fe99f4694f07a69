// Suggesting a Kelvimo Body Pose bone map from a skeleton's bone names. Skeletons come named by a
// handful of schemes (the engine's mannequin, MetaHuman, Mixamo, CMU and other BVH captures, Unity's
// and VRM's humanoids, SMPL); the scheme that names most of the joints is taken, and each joint gets
// the bone that scheme gives it. A joint the scheme has no bone for stays unset, so the compile
// check flags it rather than a guess driving the wrong bone.

#pragma once

#include <string>
#include <vector>

namespace HeadlessEditor
{
	struct FImportedSkeleton;

	enum class ESuggestionCertainty
	{
		// The scheme's own name for the joint (also in a namespace, "mixamorig:Hips"), in a skeleton
		// that scheme names well.
		Sure,
		// The scheme's name under a model's tag ("m_avg_L_Hip"), or from a scheme that names fewer
		// than half of the joints.
		Likely,
		// Nothing found: the joint is left unset.
		Unset,
	};

	struct FJointSuggestion
	{
		std::string Joint;
		// Index into the skeleton's bones, or -1 when unset.
		int Bone = -1;
		ESuggestionCertainty Certainty = ESuggestionCertainty::Unset;
	};

	struct FBoneMapSuggestion
	{
		// The naming scheme taken ("CMU (BVH)"), or empty when no scheme names any joint.
		std::string Scheme;
		// One per joint, in the joint order given.
		std::vector<FJointSuggestion> Joints;
		// Bones no joint was given, in skeleton order.
		std::vector<int> LeftOver;
	};

	// Joints are the pose node's joints in its order, the joint table's (editor/joint_names.h).
	FBoneMapSuggestion SuggestBoneMap(const FImportedSkeleton& Skeleton, const std::vector<std::string>& Joints);

	// The names of the schemes, as SuggestBoneMap reports them.
	std::vector<std::string> KnownNamingSchemes();

	const char* CertaintyName(ESuggestionCertainty Certainty);
}
