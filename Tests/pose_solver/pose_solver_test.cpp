// Copyright kelvimo. All Rights Reserved.

// The pose math checked against an independent model: rotations as 3x3 matrices from Rodrigues'
// formula, poses as affine matrices, each driven bone's translation from Local * NewParent with the
// local transform found by inverting the parent's matrix, a character's facing as a matrix turning the
// performer's rotations. The solver works with quaternions, rotation changes and exact quarter turns
// instead, so agreement means more than the same code run twice. A few cases are worked out by hand as
// well, so the model itself is checked.

#include "kelvimo_joints.h"
#include "pose_solver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
	using kelvimo_pose::FBoneResult;
	using kelvimo_pose::FJointFrame;
	using kelvimo_pose::FPoseQuat;
	using kelvimo_pose::FPoseTransform;
	using kelvimo_pose::FPoseVector;
	using kelvimo_pose::joint_count;
	using kelvimo_pose::none;

	constexpr double pi = 3.14159265358979323846;
	constexpr double tolerance = 1e-9;

	// The joints by name, at their places in the joint table, whose parents the source publishes.
	constexpr int32_t pelvis = kelvimo_joints::find_joint("pelvis");
	constexpr int32_t l_hip = kelvimo_joints::find_joint("l_hip");
	constexpr int32_t r_hip = kelvimo_joints::find_joint("r_hip");
	constexpr int32_t spine1 = kelvimo_joints::find_joint("spine1");
	constexpr int32_t l_knee = kelvimo_joints::find_joint("l_knee");
	constexpr int32_t r_knee = kelvimo_joints::find_joint("r_knee");
	constexpr int32_t spine2 = kelvimo_joints::find_joint("spine2");
	constexpr int32_t l_ankle = kelvimo_joints::find_joint("l_ankle");
	constexpr int32_t r_ankle = kelvimo_joints::find_joint("r_ankle");
	constexpr int32_t spine3 = kelvimo_joints::find_joint("spine3");
	constexpr int32_t l_foot = kelvimo_joints::find_joint("l_foot");
	constexpr int32_t r_foot = kelvimo_joints::find_joint("r_foot");
	constexpr int32_t neck = kelvimo_joints::find_joint("neck");
	constexpr int32_t l_collar = kelvimo_joints::find_joint("l_collar");
	constexpr int32_t r_collar = kelvimo_joints::find_joint("r_collar");
	constexpr int32_t head = kelvimo_joints::find_joint("head");
	constexpr int32_t l_shoulder = kelvimo_joints::find_joint("l_shoulder");
	constexpr int32_t r_shoulder = kelvimo_joints::find_joint("r_shoulder");
	constexpr int32_t l_elbow = kelvimo_joints::find_joint("l_elbow");
	constexpr int32_t r_elbow = kelvimo_joints::find_joint("r_elbow");
	constexpr int32_t l_wrist = kelvimo_joints::find_joint("l_wrist");
	constexpr int32_t r_wrist = kelvimo_joints::find_joint("r_wrist");
	constexpr int32_t l_hand = kelvimo_joints::find_joint("l_hand");
	constexpr int32_t r_hand = kelvimo_joints::find_joint("r_hand");

	using FMat3 = std::array<std::array<double, 3>, 3>;
	using FVec3 = std::array<double, 3>;

	// An axis (need not be unit) and an angle in degrees, right-hand rule: +90 about Z turns +X to +Y.
	struct FAxisAngle
	{
		FVec3 axis{0.0, 0.0, 1.0};
		double degrees = 0.0;
	};

	FVec3 unit(const FVec3& V)
	{
		const double Length = std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
		return {V[0] / Length, V[1] / Length, V[2] / Length};
	}

	FMat3 matrix_of(const FAxisAngle& R)
	{
		const FVec3 K = unit(R.axis);
		const double A = R.degrees * pi / 180.0;
		const double C = std::cos(A);
		const double S = std::sin(A);
		const double T = 1.0 - C;
		return FMat3{{
			{C + T * K[0] * K[0], T * K[0] * K[1] - S * K[2], T * K[0] * K[2] + S * K[1]},
			{T * K[1] * K[0] + S * K[2], C + T * K[1] * K[1], T * K[1] * K[2] - S * K[0]},
			{T * K[2] * K[0] - S * K[1], T * K[2] * K[1] + S * K[0], C + T * K[2] * K[2]},
		}};
	}

	FPoseQuat quat_of(const FAxisAngle& R)
	{
		const FVec3 K = unit(R.axis);
		const double Half = 0.5 * R.degrees * pi / 180.0;
		return FPoseQuat{K[0] * std::sin(Half), K[1] * std::sin(Half), K[2] * std::sin(Half), std::cos(Half)};
	}

	FMat3 matrix_of(const FPoseQuat& Q)
	{
		const double X = Q.x, Y = Q.y, Z = Q.z, W = Q.w;
		return FMat3{{
			{1 - 2 * (Y * Y + Z * Z), 2 * (X * Y - Z * W), 2 * (X * Z + Y * W)},
			{2 * (X * Y + Z * W), 1 - 2 * (X * X + Z * Z), 2 * (Y * Z - X * W)},
			{2 * (X * Z - Y * W), 2 * (Y * Z + X * W), 1 - 2 * (X * X + Y * Y)},
		}};
	}

	FMat3 operator*(const FMat3& A, const FMat3& B)
	{
		FMat3 C{};
		for (int I = 0; I < 3; ++I)
		{
			for (int J = 0; J < 3; ++J)
			{
				for (int K = 0; K < 3; ++K)
				{
					C[I][J] += A[I][K] * B[K][J];
				}
			}
		}
		return C;
	}

	FVec3 operator*(const FMat3& A, const FVec3& V)
	{
		return {A[0][0] * V[0] + A[0][1] * V[1] + A[0][2] * V[2], A[1][0] * V[0] + A[1][1] * V[1] + A[1][2] * V[2], A[2][0] * V[0] + A[2][1] * V[1] + A[2][2] * V[2]};
	}

	FMat3 identity3()
	{
		return FMat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
	}

	FMat3 inverse(const FMat3& M)
	{
		const double Det = M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) + M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
		FMat3 R{};
		R[0][0] = (M[1][1] * M[2][2] - M[1][2] * M[2][1]) / Det;
		R[0][1] = (M[0][2] * M[2][1] - M[0][1] * M[2][2]) / Det;
		R[0][2] = (M[0][1] * M[1][2] - M[0][2] * M[1][1]) / Det;
		R[1][0] = (M[1][2] * M[2][0] - M[1][0] * M[2][2]) / Det;
		R[1][1] = (M[0][0] * M[2][2] - M[0][2] * M[2][0]) / Det;
		R[1][2] = (M[0][2] * M[1][0] - M[0][0] * M[1][2]) / Det;
		R[2][0] = (M[1][0] * M[2][1] - M[1][1] * M[2][0]) / Det;
		R[2][1] = (M[0][1] * M[2][0] - M[0][0] * M[2][1]) / Det;
		R[2][2] = (M[0][0] * M[1][1] - M[0][1] * M[1][0]) / Det;
		return R;
	}

	// x -> Linear x + Offset.
	struct FAffine
	{
		FMat3 linear = identity3();
		FVec3 offset{0.0, 0.0, 0.0};
	};

	FAffine operator*(const FAffine& A, const FAffine& B)
	{
		const FVec3 Moved = A.linear * B.offset;
		return FAffine{A.linear * B.linear, {Moved[0] + A.offset[0], Moved[1] + A.offset[1], Moved[2] + A.offset[2]}};
	}

	FAffine inverse(const FAffine& A)
	{
		const FMat3 Linear = inverse(A.linear);
		const FVec3 Back = Linear * A.offset;
		return FAffine{Linear, {-Back[0], -Back[1], -Back[2]}};
	}

	FMat3 scaled(const FMat3& R, const FVec3& S)
	{
		FMat3 M = R;
		for (int I = 0; I < 3; ++I)
		{
			for (int J = 0; J < 3; ++J)
			{
				M[I][J] *= S[J];
			}
		}
		return M;
	}

	// One bone: its input pose in component space, which is the character's T-pose.
	struct FBoneRow
	{
		std::string name;
		std::string parent;
		FVec3 position;
		FAxisAngle rotation;
		FVec3 scale{1.0, 1.0, 1.0};
	};

	struct FSkeleton
	{
		std::vector<FBoneRow> bones;
		std::vector<int32_t> parents;
		std::map<std::string, int32_t> index;
	};

	FSkeleton make_skeleton(const std::vector<FBoneRow>& Rows)
	{
		FSkeleton Skeleton;
		Skeleton.bones = Rows;
		for (const FBoneRow& Row : Rows)
		{
			Skeleton.parents.push_back(Row.parent.empty() ? none : Skeleton.index.at(Row.parent));
			Skeleton.index[Row.name] = int32_t(Skeleton.parents.size()) - 1;
		}
		return Skeleton;
	}

	// A body in T-pose facing +X, left on -Y, centimetres. Arms, legs, the neck and a hand have bone
	// orientations that are not the identity, as many rigs have, and not all alike.
	FSkeleton body()
	{
		const FAxisAngle Arm{{0, 0, 1}, 90.0};
		const FAxisAngle Leg{{0, 1, 0}, 90.0};
		const FAxisAngle None{};
		return make_skeleton({
			{"root", "", {0, 0, 0}, None},
			{"pelvis", "root", {0, 0, 96}, None},
			{"spine_01", "pelvis", {0, 0, 106}, None},
			{"spine_02", "spine_01", {0, 0, 120}, None},
			{"spine_03", "spine_02", {0, 0, 134}, None},
			{"neck_01", "spine_03", {0, 0, 150}, {{0, 1, 0}, -10.0}},
			{"head", "neck_01", {0, 0, 160}, None},
			{"clavicle_l", "spine_03", {0, -4, 146}, Arm},
			{"upperarm_l", "clavicle_l", {0, -18, 146}, Arm},
			{"lowerarm_l", "upperarm_l", {0, -46, 146}, Arm},
			{"hand_l", "lowerarm_l", {0, -72, 146}, {{0, 0, 1}, 70.0}},
			{"middle_01_l", "hand_l", {0, -82, 146}, Arm},
			{"clavicle_r", "spine_03", {0, 4, 146}, {{0, 0, 1}, -90.0}},
			{"upperarm_r", "clavicle_r", {0, 18, 146}, {{0, 0, 1}, -90.0}},
			{"lowerarm_r", "upperarm_r", {0, 46, 146}, {{0, 0, 1}, -90.0}},
			{"hand_r", "lowerarm_r", {0, 72, 146}, {{0, 0, 1}, -90.0}},
			{"middle_01_r", "hand_r", {0, 82, 146}, {{0, 0, 1}, -90.0}},
			{"thigh_l", "pelvis", {0, -9, 92}, Leg},
			{"calf_l", "thigh_l", {0, -9, 48}, Leg},
			{"foot_l", "calf_l", {0, -9, 6}, None},
			{"ball_l", "foot_l", {14, -9, 0}, None},
			{"thigh_r", "pelvis", {0, 9, 92}, Leg},
			{"calf_r", "thigh_r", {0, 9, 48}, Leg},
			{"foot_r", "calf_r", {0, 9, 6}, None},
			{"ball_r", "foot_r", {14, 9, 0}, None},
		});
	}

	// The same body turned about +Z by a number of quarter turns, as an importer leaves a character
	// facing +Y (one quarter turn) or elsewhere: places and orientations turned, by a matrix.
	FSkeleton turned(const FSkeleton& Skeleton, const int QuarterTurns)
	{
		const FAxisAngle Turn{{0, 0, 1}, 90.0 * QuarterTurns};
		const FMat3 Matrix = matrix_of(Turn);
		std::vector<FBoneRow> Rows = Skeleton.bones;
		for (FBoneRow& Row : Rows)
		{
			Row.position = Matrix * Row.position;
			// The orientation after the turn: Turn * Rotation, as an axis and angle.
			const FPoseQuat Q = quat_of(Turn) * quat_of(Row.rotation);
			const double Sine = std::sqrt(Q.x * Q.x + Q.y * Q.y + Q.z * Q.z);
			Row.rotation = Sine < 1e-12 ? FAxisAngle{} : FAxisAngle{{Q.x, Q.y, Q.z}, 2.0 * std::atan2(Sine, Q.w) * 180.0 / pi};
		}
		return make_skeleton(Rows);
	}

	// The body with the bones a production rig adds: twist bones between the arm joints, an extra spine
	// bone, fingers; scaled bones too.
	FSkeleton rig_with_extra_bones()
	{
		FSkeleton Base = body();
		std::vector<FBoneRow> Rows;
		for (const FBoneRow& Row : Base.bones)
		{
			FBoneRow Copy = Row;
			if (Row.name == "lowerarm_l")
			{
				Rows.push_back({"upperarm_twist_l", "upperarm_l", {2, -32, 146}, {{1, 0, 0}, 20.0}, {1.0, 2.0, 0.5}});
				Copy.parent = "upperarm_twist_l";
			}
			if (Row.name == "spine_03")
			{
				Rows.push_back({"spine_025", "spine_02", {1, 0, 127}, {{0, 1, 0}, 15.0}, {3.0, 1.0, 1.0}});
				Copy.parent = "spine_025";
			}
			if (Row.name == "hand_r")
			{
				Copy.scale = {1.5, 1.5, 1.5};
			}
			Rows.push_back(Copy);
			if (Row.name == "hand_l")
			{
				Rows.push_back({"thumb_01_l", "hand_l", {4, -76, 146}, {{0, 0, 1}, 60.0}});
				Rows.push_back({"thumb_02_l", "thumb_01_l", {7, -79, 146}, {{0, 0, 1}, 60.0}});
			}
		}
		return make_skeleton(Rows);
	}

	const std::map<int32_t, std::string> body_map = {
		{pelvis, "pelvis"},
		{l_hip, "thigh_l"},
		{r_hip, "thigh_r"},
		{spine1, "spine_01"},
		{l_knee, "calf_l"},
		{r_knee, "calf_r"},
		{spine2, "spine_02"},
		{l_ankle, "foot_l"},
		{r_ankle, "foot_r"},
		{spine3, "spine_03"},
		{l_foot, "ball_l"},
		{r_foot, "ball_r"},
		{neck, "neck_01"},
		{l_collar, "clavicle_l"},
		{r_collar, "clavicle_r"},
		{head, "head"},
		{l_shoulder, "upperarm_l"},
		{r_shoulder, "upperarm_r"},
		{l_elbow, "lowerarm_l"},
		{r_elbow, "lowerarm_r"},
		{l_wrist, "hand_l"},
		{r_wrist, "hand_r"},
		{l_hand, "middle_01_l"},
		{r_hand, "middle_01_r"},
	};

	std::map<int32_t, std::string> without(std::map<int32_t, std::string> Map, const std::vector<int32_t>& Joints)
	{
		for (const int32_t Joint : Joints)
		{
			Map.erase(Joint);
		}
		return Map;
	}

	// One frame as the test writes it: per joint, a local rotation; the pelvis position.
	struct FFrameRow
	{
		std::map<int32_t, FAxisAngle> rotations;
		FVec3 position{0.0, 0.0, 96.0};
	};

	FJointFrame make_frame(const FFrameRow& Row)
	{
		FJointFrame Frame{};
		for (int32_t Joint = 0; Joint < joint_count; ++Joint)
		{
			Frame.parents[Joint] = kelvimo_joints::joints[Joint].parent;
			const auto Found = Row.rotations.find(Joint);
			Frame.rotations[Joint] = Found == Row.rotations.end() ? FPoseQuat{} : quat_of(Found->second);
			Frame.translations[Joint] = FPoseVector{0.0, 3.0, -7.0};
		}
		Frame.translations[pelvis] = FPoseVector{Row.position[0], Row.position[1], Row.position[2]};
		return Frame;
	}

	// Runs the solver the way the node does, with buffers made once.
	struct FSolverRun
	{
		std::vector<kelvimo_pose::FSolveStep> steps;
		std::vector<kelvimo_pose::FStepState> state;
		std::vector<FBoneResult> results;
		std::vector<FPoseTransform> input;
		kelvimo_pose::FPlanSize size;
		int32_t result_count = -1;

		FSolverRun(const FSkeleton& Skeleton, const std::array<int32_t, joint_count>& JointBones)
		{
			const int32_t Count = int32_t(Skeleton.bones.size());
			for (const FBoneRow& Row : Skeleton.bones)
			{
				input.push_back(FPoseTransform{quat_of(Row.rotation), {Row.position[0], Row.position[1], Row.position[2]}, {Row.scale[0], Row.scale[1], Row.scale[2]}});
			}
			steps.resize(Count);
			std::vector<int32_t> Scratch(Count);
			size = kelvimo_pose::build_solve_plan({Count, Skeleton.parents.data(), JointBones.data()}, steps.data(), Scratch.data());
			state.resize(size.step_count);
			results.resize(size.driven_count);
		}

		// As the node runs it: the facing read from the input pose, then the solve.
		void solve(const FJointFrame& Frame)
		{
			facing = kelvimo_pose::find_facing(size.facing_bones, input.data());
			result_count = kelvimo_pose::solve_pose(steps.data(), size.step_count, Frame, input.data(), facing, state.data(), results.data());
		}

		kelvimo_facing::FQuarterTurns facing = -1;

		const FBoneResult* find(const int32_t Bone) const
		{
			for (int32_t Index = 0; Index < result_count; ++Index)
			{
				if (results[Index].bone == Bone)
				{
					return &results[Index];
				}
			}
			return nullptr;
		}
	};

	std::array<int32_t, joint_count> joint_bones(const FSkeleton& Skeleton, const std::map<int32_t, std::string>& Map)
	{
		std::array<int32_t, joint_count> Bones;
		Bones.fill(none);
		for (const auto& [Joint, Bone] : Map)
		{
			Bones[Joint] = Skeleton.index.at(Bone);
		}
		return Bones;
	}

	// The model: each bone's new component-space matrix. A driven bone takes Facing * JointGlobal *
	// Facing^-1 * Input as its rotation (Input: its rotation in the input pose; Facing: the character's
	// turn about +Z from +X), keeps its input scale, and sits where Local * NewParent puts it (the pelvis:
	// at the performer's position, turned by Facing); an undriven bone is Local * NewParent.
	std::vector<FAffine> model_pose(const FSkeleton& Skeleton, const std::map<int32_t, std::string>& Map, const FFrameRow& Frame, const int FacingQuarterTurns = 0)
	{
		const FMat3 Facing = matrix_of(FAxisAngle{{0, 0, 1}, 90.0 * FacingQuarterTurns});
		FMat3 Global[joint_count];
		for (int32_t Joint = 0; Joint < joint_count; ++Joint)
		{
			const auto Found = Frame.rotations.find(Joint);
			const FMat3 Local = Found == Frame.rotations.end() ? identity3() : matrix_of(Found->second);
			const int32_t Parent = kelvimo_joints::joints[Joint].parent;
			Global[Joint] = Parent < 0 ? Local : Global[Parent] * Local;
		}
		for (FMat3& Rotation : Global)
		{
			Rotation = Facing * Rotation * inverse(Facing);
		}
		std::map<int32_t, int32_t> DrivenBy;
		for (const auto& [Joint, Bone] : Map)
		{
			DrivenBy.emplace(Skeleton.index.at(Bone), Joint);
		}

		std::vector<FAffine> Input;
		std::vector<FAffine> New;
		for (size_t Bone = 0; Bone < Skeleton.bones.size(); ++Bone)
		{
			const FBoneRow& Row = Skeleton.bones[Bone];
			Input.push_back(FAffine{scaled(matrix_of(Row.rotation), Row.scale), Row.position});
			const int32_t Parent = Skeleton.parents[Bone];
			const FAffine Placed = Parent < 0 ? Input[Bone] : New[Parent] * (inverse(Input[Parent]) * Input[Bone]);
			const auto Driver = DrivenBy.find(int32_t(Bone));
			if (Driver == DrivenBy.end())
			{
				New.push_back(Placed);
				continue;
			}
			FAffine Driven{scaled(Global[Driver->second] * matrix_of(Row.rotation), Row.scale), Placed.offset};
			if (Driver->second == pelvis)
			{
				Driven.offset = Facing * Frame.position;
			}
			New.push_back(Driven);
		}
		return New;
	}

	void expect_rotation(const FPoseQuat& Actual, const FMat3& Expected)
	{
		const FMat3 Got = matrix_of(Actual);
		for (int I = 0; I < 3; ++I)
		{
			for (int J = 0; J < 3; ++J)
			{
				EXPECT_NEAR(Got[I][J], Expected[I][J], tolerance) << "rotation matrix entry " << I << "," << J;
			}
		}
	}

	void expect_translation(const FPoseVector& Actual, const FVec3& Expected)
	{
		EXPECT_NEAR(Actual.x, Expected[0], tolerance);
		EXPECT_NEAR(Actual.y, Expected[1], tolerance);
		EXPECT_NEAR(Actual.z, Expected[2], tolerance);
	}

	bool is_finite(const FPoseTransform& T)
	{
		const double Values[] = {T.rotation.x, T.rotation.y, T.rotation.z, T.rotation.w, T.translation.x, T.translation.y, T.translation.z, T.scale.x, T.scale.y, T.scale.z};
		for (const double Value : Values)
		{
			if (!std::isfinite(Value))
			{
				return false;
			}
		}
		return true;
	}

	const FFrameRow identity_frame{};

	// Every joint turned somewhat, about varied axes; the performer stands elsewhere.
	FFrameRow lively_frame()
	{
		FFrameRow Row;
		for (int32_t Joint = 0; Joint < joint_count; ++Joint)
		{
			Row.rotations[Joint] = FAxisAngle{{std::sin(1.3 * Joint) + 0.1, std::cos(0.7 * Joint), 0.5 - 0.05 * Joint}, 7.0 + 3.0 * Joint};
		}
		Row.position = {31.0, -12.5, 88.0};
		return Row;
	}

	struct FModelCase
	{
		std::string name;
		FSkeleton skeleton;
		std::map<int32_t, std::string> map;
		FFrameRow frame;
		// The character's facing in quarter turns about +Z from +X, as the solver must find it.
		int facing = 0;
	};

	TEST(PoseSolver, AgreesWithTheMatrixModelOnEverySkeletonMapAndFrame)
	{
		FFrameRow Bend;
		Bend.rotations[spine1] = {{0, 1, 0}, 30.0};
		FFrameRow TurnAround;
		TurnAround.rotations[pelvis] = {{0, 0, 1}, 180.0};
		TurnAround.position = {-50.0, 20.0, 90.0};
		FFrameRow ArmForward;
		ArmForward.rotations[l_shoulder] = {{0, 0, 1}, 90.0};
		ArmForward.rotations[l_elbow] = {{1, 0, 0}, 45.0};

		const std::vector<int32_t> SomeUnmapped = {spine2, l_collar, l_elbow, r_knee, head};
		const std::vector<FModelCase> Cases = {
			{"identity frame", body(), body_map, identity_frame},
			{"spine bend carries everything above it", body(), body_map, Bend},
			{"the performer turned round, elsewhere", body(), body_map, TurnAround},
			{"one arm raised forward, elbow bent", body(), body_map, ArmForward},
			{"lively frame", body(), body_map, lively_frame()},
			{"lively frame, some joints unmapped", body(), without(body_map, SomeUnmapped), lively_frame()},
			{"lively frame, pelvis unmapped", body(), without(body_map, {pelvis}), lively_frame()},
			{"arm bent, bones between the arm joints", rig_with_extra_bones(), body_map, ArmForward},
			{"lively frame, bones between the joints, scaled bones", rig_with_extra_bones(), body_map, lively_frame()},
			{"lively frame, extra bones, some joints unmapped", rig_with_extra_bones(), without(body_map, SomeUnmapped), lively_frame()},
			{"facing +Y, as the FBX import leaves a character", turned(body(), 1), body_map, lively_frame(), 1},
			{"facing -X", turned(body(), 2), body_map, lively_frame(), 2},
			{"facing -Y, extra bones, some joints unmapped", turned(rig_with_extra_bones(), 3), without(body_map, SomeUnmapped), lively_frame(), 3},
			{"facing +Y, arm bent", turned(body(), 1), body_map, ArmForward, 1},
			{"facing +Y, without a head: up is +Z", turned(body(), 1), without(body_map, {head}), lively_frame(), 1},
		};
		for (const FModelCase& Case : Cases)
		{
			SCOPED_TRACE(Case.name);
			FSolverRun Run(Case.skeleton, joint_bones(Case.skeleton, Case.map));
			ASSERT_TRUE(Run.size.b_valid);
			Run.solve(make_frame(Case.frame));
			ASSERT_EQ(Run.result_count, int32_t(Case.map.size()));
			EXPECT_EQ(Run.facing, Case.facing);

			const std::vector<FAffine> Expected = model_pose(Case.skeleton, Case.map, Case.frame, Case.facing);
			int32_t Previous = -1;
			for (int32_t Index = 0; Index < Run.result_count; ++Index)
			{
				const FBoneResult& Result = Run.results[Index];
				SCOPED_TRACE(Case.skeleton.bones[Result.bone].name);
				EXPECT_GT(Result.bone, Previous) << "results come in bone order, each bone once";
				Previous = Result.bone;
				const FBoneRow& Row = Case.skeleton.bones[Result.bone];
				// The model's linear part is R * S; the scale is the input's, so R is recovered exactly.
				expect_rotation(Result.transform.rotation, scaled(Expected[Result.bone].linear, {1.0 / Row.scale[0], 1.0 / Row.scale[1], 1.0 / Row.scale[2]}));
				expect_translation(Result.transform.translation, Expected[Result.bone].offset);
				EXPECT_EQ(Result.transform.scale.x, Row.scale[0]);
				EXPECT_EQ(Result.transform.scale.y, Row.scale[1]);
				EXPECT_EQ(Result.transform.scale.z, Row.scale[2]);
			}
		}
	}

	// A character facing +X is turned by nothing: its bones come out bit for bit as the solver posed them
	// before it read the character's facing at all. The values were recorded from that solver, on this
	// body and frame, as hexadecimal floating point.
	TEST(PoseSolver, ACharacterFacingPlusXIsPosedBitForBitAsBeforeFacingWasRead)
	{
		struct FRecorded
		{
			const char* bone;
			double rotation[4];
			double translation[3];
		};
		const FRecorded Recorded[] = {
			{"pelvis", {0x1.646d2c75efdb7p-8, 0x1.bd8877936bd24p-5, 0x1.bd8877936bd24p-6, 0x1.ff0b86387164ap-1}, {0x1.fp+4, -0x1.9p+3, 0x1.6p+6}},
			{"spine_03", {-0x1.4987db363c41bp-4, 0x1.f6715922c197ep-4, 0x1.3c39a596caa56p-3, 0x1.f440b789bc24cp-1}, {0x1.cca61b65db23p+4, -0x1.bb69b9a3ab01cp+3, 0x1.f44288868a131p+6}},
			{"neck_01", {0x1.b823637e6bca9p-4, -0x1.204597599bae6p-2, 0x1.50429abe1b8b5p-4, 0x1.e663d50c4a972p-1}, {0x1.01d3951a2ee4ap+5, -0x1.57867c65d0549p+3, 0x1.18c0b075f16c6p+7}},
			{"hand_l", {0x1.3813a8c55ccf9p-2, 0x1.2e2cb5ef8e317p-4, 0x1.084081d4a2804p-3, 0x1.e1ab4108a1257p-1}, {0x1.4c5eb20b6059ep+5, -0x1.31a15ecc71df8p+6, 0x1.256dd34e9ce61p+7}},
			{"lowerarm_r", {-0x1.1f7986b298f74p-1, 0x1.256284d8c7fb7p-3, -0x1.999abc612b37ep-1, 0x1.3eaafed59e314p-3}, {0x1.268b51b67985ap+5, 0x1.cafdb013bc652p+4, 0x1.d7b00803ff23ep+6}},
			{"ball_r", {0x1.2f4ff95f5dbccp-2, 0x1.547f3dc4eb88ap-3, 0x1.74347e23ffb68p-4, 0x1.df4e2bbec438ep-1}, {0x1.45f477bce8a85p+5, 0x1.723ee1fef900cp+4, -0x1.4ec94396a0e8ap+2}},
		};
		const FSkeleton Body = body();
		FSolverRun Run(Body, joint_bones(Body, body_map));
		Run.solve(make_frame(lively_frame()));
		EXPECT_EQ(Run.facing, 0);
		for (const FRecorded& Bone : Recorded)
		{
			SCOPED_TRACE(Bone.bone);
			const FBoneResult* Result = Run.find(Body.index.at(Bone.bone));
			ASSERT_NE(Result, nullptr);
			const FPoseTransform& Got = Result->transform;
			EXPECT_EQ(Got.rotation.x, Bone.rotation[0]);
			EXPECT_EQ(Got.rotation.y, Bone.rotation[1]);
			EXPECT_EQ(Got.rotation.z, Bone.rotation[2]);
			EXPECT_EQ(Got.rotation.w, Bone.rotation[3]);
			EXPECT_EQ(Got.translation.x, Bone.translation[0]);
			EXPECT_EQ(Got.translation.y, Bone.translation[1]);
			EXPECT_EQ(Got.translation.z, Bone.translation[2]);
		}
	}

	// Worked by hand, so the model is checked too: the left arm lies along -Y at shoulder height; the
	// upper arm joint turns 90 degrees about Z (a positive yaw), which swings the arm from -Y to +X: in
	// front of the performer.
	TEST(PoseSolver, ARaisedUpperArmSwingsTheArmBelowIt)
	{
		const FSkeleton Body = body();
		FSolverRun Run(Body, joint_bones(Body, body_map));
		FFrameRow Row;
		Row.rotations[l_shoulder] = {{0, 0, 1}, 90.0};
		Run.solve(make_frame(Row));

		const FBoneResult* UpperArm = Run.find(Body.index.at("upperarm_l"));
		const FBoneResult* LowerArm = Run.find(Body.index.at("lowerarm_l"));
		const FBoneResult* Hand = Run.find(Body.index.at("hand_l"));
		ASSERT_TRUE(UpperArm && LowerArm && Hand);
		expect_translation(UpperArm->transform.translation, {0, -18, 146});
		expect_translation(LowerArm->transform.translation, {28, -18, 146});
		expect_translation(Hand->transform.translation, {54, -18, 146});
		// The T-pose orientation (+90 about Z) with the joint's +90 on top: 180 about Z. The hand's T-pose
		// orientation is its own (70 degrees), whatever its parent's.
		expect_rotation(UpperArm->transform.rotation, matrix_of(FAxisAngle{{0, 0, 1}, 180.0}));
		expect_rotation(Hand->transform.rotation, matrix_of(FAxisAngle{{0, 0, 1}, 160.0}));
	}

	// A joint's rotation is the product over all its ancestors in the frame, mapped or not; a bone whose
	// parent is not driven stays where the input pose has it.
	TEST(PoseSolver, ABoneWhoseParentJointIsUnmappedGetsItsFullRotation)
	{
		const FSkeleton Body = body();
		FSolverRun Run(Body, joint_bones(Body, {{l_elbow, "lowerarm_l"}}));
		FFrameRow Row;
		Row.rotations[spine2] = {{1, 0, 0}, 30.0};
		Row.rotations[l_collar] = {{0, 0, 1}, 90.0};
		Run.solve(make_frame(Row));

		ASSERT_EQ(Run.result_count, 1);
		const FBoneResult& LowerArm = Run.results[0];
		EXPECT_EQ(LowerArm.bone, Body.index.at("lowerarm_l"));
		expect_translation(LowerArm.transform.translation, {0, -46, 146});
		expect_rotation(LowerArm.transform.rotation, matrix_of(FAxisAngle{{1, 0, 0}, 30.0}) * matrix_of(FAxisAngle{{0, 0, 1}, 90.0}) * matrix_of(FAxisAngle{{0, 0, 1}, 90.0}));
	}

	TEST(PoseSolver, ThePelvisStandsAtThePerformersPositionAndCarriesTheBody)
	{
		const FSkeleton Body = body();
		FSolverRun Run(Body, joint_bones(Body, body_map));
		FFrameRow Row;
		Row.position = {120.0, -35.0, 80.0};
		Row.rotations[pelvis] = {{0, 0, 1}, 90.0};
		Run.solve(make_frame(Row));

		const FBoneResult* Pelvis = Run.find(Body.index.at("pelvis"));
		const FBoneResult* Spine = Run.find(Body.index.at("spine_01"));
		const FBoneResult* Thigh = Run.find(Body.index.at("thigh_l"));
		ASSERT_TRUE(Pelvis && Spine && Thigh);
		expect_translation(Pelvis->transform.translation, {120.0, -35.0, 80.0});
		expect_translation(Spine->transform.translation, {120.0, -35.0, 90.0});
		// The thigh sat at (0, -9, -4) from the pelvis; the pelvis turned 90 about Z: (9, 0, -4).
		expect_translation(Thigh->transform.translation, {129.0, -35.0, 76.0});
	}

	TEST(PoseSolver, BoneLengthsNeverChange)
	{
		for (const FSkeleton& Skeleton : {body(), rig_with_extra_bones()})
		{
			SCOPED_TRACE(Skeleton.bones.size());
			FSolverRun Run(Skeleton, joint_bones(Skeleton, body_map));
			Run.solve(make_frame(lively_frame()));
			for (int32_t Index = 0; Index < Run.result_count; ++Index)
			{
				const FBoneResult& Child = Run.results[Index];
				const FBoneResult* Parent = Run.find(Skeleton.parents[Child.bone]);
				if (Parent == nullptr)
				{
					continue;
				}
				SCOPED_TRACE(Skeleton.bones[Child.bone].name);
				const FVec3& Was = Skeleton.bones[Child.bone].position;
				const FVec3& ParentWas = Skeleton.bones[Skeleton.parents[Child.bone]].position;
				const double Before = std::hypot(Was[0] - ParentWas[0], Was[1] - ParentWas[1], Was[2] - ParentWas[2]);
				const FPoseVector& Now = Child.transform.translation;
				const FPoseVector& ParentNow = Parent->transform.translation;
				EXPECT_NEAR(std::hypot(Now.x - ParentNow.x, Now.y - ParentNow.y, Now.z - ParentNow.z), Before, tolerance);
			}
		}
	}

	TEST(PoseSolver, DegenerateInputNeverYieldsNaN)
	{
		const double NaN = std::numeric_limits<double>::quiet_NaN();
		const double Infinity = std::numeric_limits<double>::infinity();
		struct FCase
		{
			std::string name;
			void (*spoil_frame)(FJointFrame&, double, double);
			void (*spoil_input)(std::vector<FPoseTransform>&);
		};
		const auto NoFrame = [](FJointFrame&, double, double) {
		};
		const auto NoInput = [](std::vector<FPoseTransform>&) {
		};
		const std::vector<FCase> Cases = {
			{"all-zero joint rotations", [](FJointFrame& F, double, double) {
				 for (FPoseQuat& Q : F.rotations)
				 {
					 Q = FPoseQuat{0, 0, 0, 0};
				 }
			 },
				NoInput},
			{"NaN joint rotation", [](FJointFrame& F, double N, double) {
				 F.rotations[spine1] = FPoseQuat{N, 0, 0, 1};
			 },
				NoInput},
			{"infinite joint rotation", [](FJointFrame& F, double, double I) {
				 F.rotations[l_shoulder] = FPoseQuat{I, 0, 0, 1};
			 },
				NoInput},
			{"huge joint rotation", [](FJointFrame& F, double, double) {
				 F.rotations[pelvis] = FPoseQuat{1e200, 1e200, 0, 1};
			 },
				NoInput},
			{"NaN performer position", [](FJointFrame& F, double N, double) {
				 F.translations[pelvis] = FPoseVector{N, 0, 90};
			 },
				NoInput},
			{"infinite performer position", [](FJointFrame& F, double, double I) {
				 F.translations[pelvis] = FPoseVector{0, -I, 90};
			 },
				NoInput},
			{"zero input rotations", NoFrame, [](std::vector<FPoseTransform>& P) {
				 for (FPoseTransform& T : P)
				 {
					 T.rotation = FPoseQuat{0, 0, 0, 0};
				 }
			 }},
			{"zero input scales", NoFrame, [](std::vector<FPoseTransform>& P) {
				 for (FPoseTransform& T : P)
				 {
					 T.scale = FPoseVector{0, 0, 0};
				 }
			 }},
			{"every bone at the origin", NoFrame, [](std::vector<FPoseTransform>& P) {
				 for (FPoseTransform& T : P)
				 {
					 T.translation = FPoseVector{};
				 }
			 }},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.name);
			const FSkeleton Skeleton = rig_with_extra_bones();
			const std::array<int32_t, joint_count> Bones = joint_bones(Skeleton, body_map);
			FSolverRun Run(Skeleton, Bones);
			Case.spoil_input(Run.input);
			FJointFrame Frame = make_frame(lively_frame());
			Case.spoil_frame(Frame, NaN, Infinity);
			Run.solve(Frame);
			ASSERT_EQ(Run.result_count, int32_t(body_map.size()));
			for (int32_t Index = 0; Index < Run.result_count; ++Index)
			{
				EXPECT_TRUE(is_finite(Run.results[Index].transform)) << Skeleton.bones[Run.results[Index].bone].name;
			}
		}
	}

	// What the solver makes of a rotation it cannot use, and a position it cannot use: the identity,
	// and the input pose's place.
	TEST(PoseSolver, UnusableJointValuesCountAsIdentityAndInputPlace)
	{
		const FSkeleton Body = body();
		FSolverRun Clean(Body, joint_bones(Body, body_map));
		FSolverRun Spoiled(Body, joint_bones(Body, body_map));
		FFrameRow Row = lively_frame();
		Row.rotations.erase(l_shoulder);
		Clean.solve(make_frame(Row));

		FJointFrame Frame = make_frame(lively_frame());
		Frame.rotations[l_shoulder] = FPoseQuat{0, 0, 0, 0};
		Frame.translations[pelvis].y = std::numeric_limits<double>::quiet_NaN();
		Spoiled.solve(Frame);

		ASSERT_EQ(Spoiled.result_count, Clean.result_count);
		const int32_t Pelvis = Body.index.at("pelvis");
		expect_translation(Spoiled.find(Pelvis)->transform.translation, Body.bones[Pelvis].position);
		const FBoneResult* CleanHand = Clean.find(Body.index.at("hand_l"));
		const FBoneResult* SpoiledHand = Spoiled.find(Body.index.at("hand_l"));
		expect_rotation(SpoiledHand->transform.rotation, matrix_of(CleanHand->transform.rotation));
	}

	TEST(PoseSolver, TwoJointsOnOneBoneTheFirstInJointOrderDrivesIt)
	{
		const FSkeleton Body = body();
		std::array<int32_t, joint_count> Bones = joint_bones(Body, {{l_wrist, "hand_l"}, {l_hand, "hand_l"}});
		FSolverRun Run(Body, Bones);
		EXPECT_EQ(Run.size.driven_count, 1);
		FFrameRow Row;
		Row.rotations[l_wrist] = {{0, 1, 0}, 40.0};
		Row.rotations[l_hand] = {{1, 0, 0}, 70.0};
		Run.solve(make_frame(Row));

		ASSERT_EQ(Run.result_count, 1);
		expect_rotation(Run.results[0].transform.rotation, matrix_of(FAxisAngle{{0, 1, 0}, 40.0}) * matrix_of(FAxisAngle{{0, 0, 1}, 70.0}));
	}

	TEST(PoseSolver, MalformedHierarchiesDriveNothing)
	{
		const FSkeleton Body = body();
		const std::array<int32_t, joint_count> Bones = joint_bones(Body, body_map);
		std::vector<kelvimo_pose::FSolveStep> Steps(Body.bones.size());
		std::vector<int32_t> Scratch(Body.bones.size());
		const int32_t Count = int32_t(Body.bones.size());

		struct FSkeletonCase
		{
			std::string name;
			int32_t bone;
			int32_t parent;
		};
		for (const FSkeletonCase& Case : std::vector<FSkeletonCase>{{"a parent after its child", 3, 7}, {"a bone its own parent", 4, 4}, {"a parent below -1", 5, -2}})
		{
			SCOPED_TRACE(Case.name);
			std::vector<int32_t> Parents = Body.parents;
			Parents[Case.bone] = Case.parent;
			const kelvimo_pose::FPlanSize Size = kelvimo_pose::build_solve_plan({Count, Parents.data(), Bones.data()}, Steps.data(), Scratch.data());
			EXPECT_FALSE(Size.b_valid);
			EXPECT_EQ(Size.step_count, 0);
			EXPECT_EQ(Size.driven_count, 0);
		}

		// Joint bones outside the skeleton are unmapped, not read past the end.
		std::array<int32_t, joint_count> OutOfRange = Bones;
		OutOfRange[head] = Count;
		OutOfRange[neck] = -7;
		const kelvimo_pose::FPlanSize Size = kelvimo_pose::build_solve_plan({Count, Body.parents.data(), OutOfRange.data()}, Steps.data(), Scratch.data());
		EXPECT_TRUE(Size.b_valid);
		EXPECT_EQ(Size.driven_count, joint_count - 2);

		// A frame whose joint parents do not come before their children passes the pose through.
		FSolverRun Run(Body, Bones);
		for (const std::array<int32_t, 2> Spoil : {std::array<int32_t, 2>{l_knee, r_hand}, std::array<int32_t, 2>{pelvis, pelvis}, std::array<int32_t, 2>{head, -3}})
		{
			SCOPED_TRACE(Spoil[0]);
			FJointFrame Frame = make_frame(lively_frame());
			Frame.parents[Spoil[0]] = Spoil[1];
			Run.solve(Frame);
			EXPECT_EQ(Run.result_count, 0);
		}
	}
} // namespace
