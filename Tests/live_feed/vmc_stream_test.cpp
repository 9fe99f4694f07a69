// Copyright kelvimo. All Rights Reserved.

#include "kelvimo_joints.h"
#include "osc_test_writer.h"
#include "vmc_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace kelvimo_vmc;
using namespace kelvimo_tests;

namespace
{
	using FVec = std::array<double, 3>;

	// Reports an unknown name as a test failure and then returns 0, so the caller still indexes a
	// real joint. ASSERT_NE cannot be used here because it returns nothing from a function that
	// must give a value.
	int joint_named(const char* Name)
	{
		// This lookup takes the project's own joint names, such as "l_hip". The unqualified
		// find_joint used in the tests takes a humanoid bone name and its length instead.
		const int Joint = kelvimo_joints::find_joint(Name);
		EXPECT_NE(Joint, kelvimo_joints::none) << "no joint " << Name;
		return Joint < 0 ? 0 : Joint;
	}

	// Rotates V by the unit quaternion Q through its rotation matrix, written out separately from the
	// decoder's own quaternion code so the two cannot share a mistake.
	FVec turned_by_matrix(const kelvimo_math::FPoseQuat& Q, const FVec& V)
	{
		const double X = Q.x, Y = Q.y, Z = Q.z, W = Q.w;
		// The rows multiply a column vector; the transposed matrix would turn the other way. For Q
		// = (0, 0, 0.7071, 0.7071), M[1][0] is 2 * Z * W = 1, so (1, 0, 0) becomes (0, 1, 0). The
		// formula holds only for a quaternion of length one.
		const double M[3][3] = {
			{1 - 2 * (Y * Y + Z * Z), 2 * (X * Y - Z * W), 2 * (X * Z + Y * W)},
			{2 * (X * Y + Z * W), 1 - 2 * (X * X + Z * Z), 2 * (Y * Z - X * W)},
			{2 * (X * Z - Y * W), 2 * (Y * Z + X * W), 1 - 2 * (X * X + Y * Y)},
		};
		FVec Out{};
		for (int Row = 0; Row < 3; ++Row)
		{
			Out[Row] = M[Row][0] * V[0] + M[Row][1] * V[1] + M[Row][2] * V[2];
		}
		return Out;
	}

	// Compares with a tolerance because the messages carry floats: 0.95f and half_sqrt2 are
	// already rounded before the decoder sees them.
	void expect_near(const FVec& Actual, const FVec& Expected, const double Tolerance = 1e-5)
	{
		for (int Axis = 0; Axis < 3; ++Axis)
		{
			EXPECT_NEAR(Actual[Axis], Expected[Axis], Tolerance) << "axis " << Axis;
		}
	}

	FVec translation_of(const FJointTransform& Transform)
	{
		return {Transform.translation.x, Transform.translation.y, Transform.translation.z};
	}

	// Compares exactly, since a joint that was never driven should hold exactly these values. A
	// rotation with w = -1 turns nothing either, but is not accepted here.
	bool is_identity(const FJointTransform& Transform)
	{
		return Transform.translation.x == 0.0 && Transform.translation.y == 0.0 && Transform.translation.z == 0.0 && Transform.rotation.x == 0.0 &&
			Transform.rotation.y == 0.0 && Transform.rotation.z == 0.0 && Transform.rotation.w == 1.0;
	}

	// Sine and cosine of 45 degrees: as one axis component together with w it makes a turn of 90
	// degrees.
	const float half_sqrt2 = float(std::sqrt(0.5));
	const float nan_value = std::numeric_limits<float>::quiet_NaN();
	const float inf_value = std::numeric_limits<float>::infinity();

	// GoogleTest builds a new fixture for each test, so every test starts with a new stream. Tests
	// that loop over rows have to call stream.reset() themselves where a row must not see the one
	// before.
	class VmcStream : public ::testing::Test
	{
	protected:
		EDatagramResult send(const FBytes& Bytes)
		{
			const FExactBuffer Buffer(Bytes);
			return stream.read_datagram(Buffer.get(), Buffer.length());
		}

		// Copies the joints out, so that a pose taken now can be compared with the stream after
		// later datagrams.
		std::vector<FJointTransform> pose() const
		{
			std::vector<FJointTransform> Out;
			for (int Joint = 0; Joint < joint_count; ++Joint)
			{
				Out.push_back(stream.joint(Joint));
			}
			return Out;
		}

		static bool same_pose(const std::vector<FJointTransform>& A, const std::vector<FJointTransform>& B)
		{
			// Compares bytes, which is stricter than ==: 0.0 and -0.0 count as different. The
			// sizes are compared first, so memcmp never reads past the shorter vector.
			return A.size() == B.size() && std::memcmp(A.data(), B.data(), A.size() * sizeof(FJointTransform)) == 0;
		}

		FVmcStream stream;
	};
} // namespace

TEST_F(VmcStream, EachHumanoidBoneDrivesItsOwnJointOnly)
{
	for (int Joint = 0; Joint < joint_count; ++Joint)
	{
		const char* const Humanoid = kelvimo_joints::joints[Joint].humanoid_bone;
		SCOPED_TRACE(Humanoid);
		// Without this, the joint driven in the previous round would still be away from identity
		// and fail the check on the other joints.
		stream.reset();
		EXPECT_EQ(find_joint(Humanoid, uint32_t(std::strlen(Humanoid))), Joint);
		// Both the position and the rotation differ from identity, so the driven joint cannot pass
		// for an untouched one. A single bone outside a bundle already gives Frame.
		ASSERT_EQ(send(vmc_bone(Humanoid, 0.01f, 0.02f, 0.03f, 0.0f, 0.0f, half_sqrt2, half_sqrt2)), EDatagramResult::Frame);
		for (int Other = 0; Other < joint_count; ++Other)
		{
			// One comparison covers both sides: the driven joint must have changed, and each other
			// joint must not have.
			EXPECT_EQ(is_identity(stream.joint(Other)), Other != Joint) << kelvimo_joints::joints[Other].name;
		}
	}
}

TEST(VmcJointTable, NamesOutsideTheTableFindNoJoint)
{
	// Besides bones that have no joint, the list holds near misses: wrong case, a name cut short,
	// a name with a letter added, and a valid name written twice. A lookup that compared only a
	// prefix or ignored case would find some of them.
	const char* const Names[] = {"LeftIndexProximal", "RightMiddleIntermediate", "LeftEye", "Jaw", "hips", "HIPS", "Hip", "HipsX", "LeftUpperLe", "RightMiddleProximalX", "", "LeftUpperLegLeftUpperLeg"};
	for (const char* Name : Names)
	{
		SCOPED_TRACE(Name);
		EXPECT_EQ(find_joint(Name, uint32_t(std::strlen(Name))), -1);
	}
}

TEST_F(VmcStream, PositionsBecomeCentimetresOnTheEngineAxesAndRotationsAreNormalised)
{
	// Unity (x right, y up, z forward) metres -> engine (forward, right, up) centimetres.
	ASSERT_EQ(send(bundle({vmc_bone("Hips", 0.1f, 0.95f, 0.2f, 0.0f, 0.0f, 0.0f, 1.0f), vmc_bone("LeftUpperLeg", -0.08f, -0.05f, 0.01f, 0.0f, 3.0f, 0.0f, 4.0f)})),
		EDatagramResult::Frame);
	// Unity's z, x and y become the engine's x, y and z, times 100: (0.1, 0.95, 0.2) gives (20,
	// 10, 95). No root was sent, so the pelvis is the hips' placement alone.
	expect_near(translation_of(stream.joint(0)), {20.0, 10.0, 95.0});
	const FJointTransform& Hip = stream.joint(joint_named("l_hip"));
	expect_near(translation_of(Hip), {1.0, -8.0, -5.0});
	// (0, 3, 0, 4) in Unity is a turn about its up axis; normalised, and about the engine's up axis.
	EXPECT_NEAR(Hip.rotation.x, 0.0, 1e-12);
	EXPECT_NEAR(Hip.rotation.y, 0.0, 1e-12);
	// The length of (0, 3, 0, 4) is 5, which gives 0.6 and 0.8. The axes are only swapped in a
	// cycle, which keeps the handedness, so Unity's y component moves to z without changing sign.
	EXPECT_NEAR(Hip.rotation.z, 0.6, 1e-7);
	EXPECT_NEAR(Hip.rotation.w, 0.8, 1e-7);
}

TEST_F(VmcStream, RaisedArmsPointWhereAPersonWouldSeeThem)
{
	struct FRow
	{
		const char* name;
		const char* bone;
		// In the order x, y, z, w and on Unity's axes, as the message carries it; the two
		// directions below are on the engine's axes.
		float rotation[4];
		FVec rest_direction;     // the arm in the T-pose, engine frame
		FVec expected_direction; // where the raised arm must point, engine frame
	};
	// In Unity the avatar faces +Z; its left arm lies along -X in the T-pose. Turning +90 degrees about
	// Unity's up axis takes -X to +Z: the left arm raised in front of the body.
	const FRow Rows[] = {
		{"left arm raised in front", "LeftUpperArm", {0.0f, half_sqrt2, 0.0f, half_sqrt2}, {0.0, -1.0, 0.0}, {1.0, 0.0, 0.0}},
		{"right arm raised in front", "RightUpperArm", {0.0f, -half_sqrt2, 0.0f, half_sqrt2}, {0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}},
		{"left arm raised overhead", "LeftUpperArm", {0.0f, 0.0f, -half_sqrt2, half_sqrt2}, {0.0, -1.0, 0.0}, {0.0, 0.0, 1.0}},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.name);
		stream.reset();
		ASSERT_EQ(send(vmc_bone(Row.bone, 0.0f, 0.0f, 0.0f, Row.rotation[0], Row.rotation[1], Row.rotation[2], Row.rotation[3])), EDatagramResult::Frame);
		const int Joint = find_joint(Row.bone, uint32_t(std::strlen(Row.bone)));
		// Checks where the arm ends up, not the quaternion's components, so a wrong sign or axis
		// shows as a wrong direction. For the overhead row, Unity's -z component becomes the
		// engine's -x, a turn of -90 degrees about forward, which takes (0, -1, 0) to (0, 0, 1).
		expect_near(turned_by_matrix(stream.joint(Joint).rotation, Row.rest_direction), Row.expected_direction);
	}
}

TEST_F(VmcStream, PelvisIsTheRootPlacementComposedWithTheHips)
{
	// Root: 2 m forward, 1 m right, turned 90 degrees so that it faces the engine's +Y.
	// Hips: 0.95 m up, 0.5 m in front of the root, pitched forward 90 degrees (up becomes forward).
	const FBytes Root = vmc_root(1.0f, 0.0f, 2.0f, 0.0f, half_sqrt2, 0.0f, half_sqrt2);
	const FBytes Hips = vmc_bone("Hips", 0.0f, 0.95f, 0.5f, half_sqrt2, 0.0f, 0.0f, half_sqrt2);
	// The root lies at (200, 100, 0) and the hips at (50, 0, 95) relative to it. The root's turn
	// takes the hips' 50 forward to 50 right, so the sum is (200, 150, 95). Adding without turning
	// would give (250, 100, 95).
	const FVec ExpectedPosition = {200.0, 150.0, 95.0};
	// The hips tip the up axis forward; the root's turn then takes forward to the right. The other
	// order (hips after root) would leave it forward.
	const FVec ExpectedUp = {0.0, 1.0, 0.0};

	struct FRow
	{
		const char* name;
		std::vector<FBytes> datagrams;
	};
	// The separate datagrams give the same pelvis in either order only if the stream keeps the
	// root and the hips apart and composes them again when one of them arrives.
	const std::vector<FRow> Rows = {
		{"root then hips in one bundle", {bundle({Root, Hips})}},
		{"hips then root in one bundle", {bundle({Hips, Root})}},
		{"root and hips as separate datagrams", {Root, Hips}},
		{"hips and root as separate datagrams", {Hips, Root}},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.name);
		stream.reset();
		for (const FBytes& Datagram : Row.datagrams)
		{
			// Each half sent alone also completes a frame, so the pelvis is checked only after the
			// last datagram of the row.
			ASSERT_EQ(send(Datagram), EDatagramResult::Frame);
		}
		const FJointTransform& Pelvis = stream.joint(0);
		// The looser tolerance leaves room for the rounding of half_sqrt2, which the root's turn
		// multiplies by distances in centimetres.
		expect_near(translation_of(Pelvis), ExpectedPosition, 1e-4);
		expect_near(turned_by_matrix(Pelvis.rotation, {0.0, 0.0, 1.0}), ExpectedUp);
	}

	// The long form of the root message (with scale and offset) places the same way.
	stream.reset();
	// The scale is 1 and the offset 0, so this row shows that the longer argument list is
	// accepted, not what other values of them would do.
	const FBytes LongRoot = FMessageWriter("/VMC/Ext/Root/Pos").s("root").f(1.0f).f(0.0f).f(2.0f).f(0.0f).f(half_sqrt2).f(0.0f).f(half_sqrt2).f(1.0f).f(1.0f).f(1.0f).f(0.0f).f(0.0f).f(0.0f).bytes();
	ASSERT_EQ(send(bundle({LongRoot, Hips})), EDatagramResult::Frame);
	expect_near(translation_of(stream.joint(0)), ExpectedPosition, 1e-4);
	EXPECT_EQ(stream.messages_ignored(), 0u);
}

TEST_F(VmcStream, OptionalBonesStayIdentityWhenASenderHasNone)
{
	std::vector<FBytes> Frame;
	for (int Joint = 0; Joint < joint_count; ++Joint)
	{
		const std::string Bone = kelvimo_joints::joints[Joint].humanoid_bone;
		if (Bone != "UpperChest" && Bone != "LeftMiddleProximal" && Bone != "RightMiddleProximal")
		{
			// The rotation is not of unit length (its squares add up to 0.95), which is allowed
			// because the decoder normalises it. Every bone sent is therefore clearly away from
			// identity.
			Frame.push_back(vmc_bone(Bone, 0.0f, 0.1f, 0.0f, 0.1f, 0.2f, 0.3f, 0.9f));
		}
	}
	ASSERT_EQ(send(bundle(Frame)), EDatagramResult::Frame);
	for (const char* Optional : {"spine3", "l_hand", "r_hand"})
	{
		SCOPED_TRACE(Optional);
		EXPECT_TRUE(is_identity(stream.joint(joint_named(Optional))));
	}
	// The counterpart to the checks above: a bone that was sent has to show.
	EXPECT_FALSE(is_identity(stream.joint(joint_named("neck"))));
	// An index outside the table gives identity instead of a read out of bounds. -1 is also what
	// find_joint returns for an unknown name.
	EXPECT_TRUE(is_identity(stream.joint(-1)));
	EXPECT_TRUE(is_identity(stream.joint(joint_count)));
}

TEST_F(VmcStream, MessagesItDoesNotUseAreIgnoredAndCounted)
{
	struct FRow
	{
		const char* name;
		FBytes datagram;
	};
	const std::vector<FRow> Rows = {
		{"a finger bone", vmc_bone("LeftIndexProximal", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f)},
		{"an eye", vmc_bone("LeftEye", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f)},
		{"the jaw", vmc_bone("Jaw", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f)},
		{"a name in the wrong case", vmc_bone("hips", 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f)},
		{"a face shape", FMessageWriter("/VMC/Ext/Blend/Val").s("A").f(1.0f).bytes()},
		{"the camera", FMessageWriter("/VMC/Ext/Cam").s("Camera").f(0).f(0).f(0).f(0).f(0).f(0).f(1).f(60).bytes()},
		{"an address that is not VMC", FMessageWriter("/foo").i(1).bytes()},
		{"a bone with a missing float", FMessageWriter("/VMC/Ext/Bone/Pos").s("Hips").f(0).f(0).f(0).f(0).f(0).f(1).bytes()},
		{"a bone with doubles", FMessageWriter("/VMC/Ext/Bone/Pos").s("Hips").d(0).d(0).d(0).d(0).d(0).d(0).d(1).bytes()},
		{"a root with three floats", FMessageWriter("/VMC/Ext/Root/Pos").s("root").f(0).f(0).f(0).bytes()},
		{"model state with two ints", FMessageWriter("/VMC/Ext/OK").i(1).i(1).bytes()},
		{"time as a double", FMessageWriter("/VMC/Ext/T").d(1.0).bytes()},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.name);
		stream.reset();
		// All rows are well-formed OSC, so the datagram counts as decoded and only its message as
		// ignored. Rejection is kept for datagrams that are broken or carry unusable numbers.
		EXPECT_EQ(send(Row.datagram), EDatagramResult::NoFrame);
		EXPECT_EQ(stream.messages_ignored(), 1u);
		EXPECT_EQ(stream.datagrams_decoded(), 1u);
		EXPECT_EQ(stream.datagrams_rejected(), 0u);
		EXPECT_EQ(stream.frames_completed(), 0u);
		EXPECT_FALSE(stream.has_model_state());
		EXPECT_FALSE(stream.has_sender_time());
		for (int Joint = 0; Joint < joint_count; ++Joint)
		{
			EXPECT_TRUE(is_identity(stream.joint(Joint))) << kelvimo_joints::joints[Joint].name;
		}
	}

	// Ignored messages of a frame are counted with it, and do not stop the frame.
	stream.reset();
	// Picks the finger bone and the face shape by their position in Rows, so rows added before
	// them shift what is sent here.
	EXPECT_EQ(send(bundle({Rows[0].datagram, vmc_bone("Head", 0, 0.1f, 0, 0, 0, 0, 1), Rows[4].datagram})), EDatagramResult::Frame);
	EXPECT_EQ(stream.messages_ignored(), 2u);
}

TEST_F(VmcStream, ModelStateAndSenderTimeFollowTheLatestMessages)
{
	EXPECT_FALSE(stream.has_model_state());
	EXPECT_FALSE(stream.is_model_loaded());
	EXPECT_EQ(send(vmc_ok(1)), EDatagramResult::NoFrame);
	EXPECT_TRUE(stream.has_model_state());
	EXPECT_TRUE(stream.is_model_loaded());
	// Later protocol versions add calibration state and mode, and tracking status.
	EXPECT_EQ(send(FMessageWriter("/VMC/Ext/OK").i(0).i(3).i(1).bytes()), EDatagramResult::NoFrame);
	// Only the first integer decides whether the model is loaded: here it is 0 while the ones
	// after it are not.
	EXPECT_FALSE(stream.is_model_loaded());
	EXPECT_EQ(send(FMessageWriter("/VMC/Ext/OK").i(1).i(3).i(1).i(1).bytes()), EDatagramResult::NoFrame);
	EXPECT_TRUE(stream.is_model_loaded());

	EXPECT_FALSE(stream.has_sender_time());
	EXPECT_EQ(send(vmc_time(12.5f)), EDatagramResult::NoFrame);
	EXPECT_TRUE(stream.has_sender_time());
	EXPECT_EQ(stream.sender_time(), 12.5);
	EXPECT_EQ(stream.frames_completed(), 0u);
	// Three model states and one time: each was decoded, though none completed a frame.
	EXPECT_EQ(stream.datagrams_decoded(), 4u);
	EXPECT_EQ(stream.messages_ignored(), 0u);

	stream.reset();
	EXPECT_FALSE(stream.has_model_state());
	EXPECT_FALSE(stream.has_sender_time());
	EXPECT_EQ(stream.datagrams_decoded(), 0u);
}

TEST_F(VmcStream, ABrokenDatagramLeavesThePreviousFrameUntouched)
{
	// Sets one value of every kind the stream keeps, so that a datagram applied only in part would
	// show in at least one of them.
	const FBytes Good = bundle({vmc_root(0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f), vmc_bone("Hips", 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f),
		vmc_bone("LeftUpperArm", 0.1f, 0.0f, 0.0f, 0.0f, half_sqrt2, 0.0f, half_sqrt2), vmc_time(1.0f), vmc_ok(1)});
	ASSERT_EQ(send(Good), EDatagramResult::Frame);
	const std::vector<FJointTransform> Before = pose();

	// A next frame that moves everything and says the model is gone, broken at its end in each way.
	auto NextFrameEndingWith = [](const FBytes& Last) {
		// Everything before Last is valid and differs from Good, so a decoder that applied
		// messages as it read them would be caught. The unused /foo message does the same for the
		// ignored count, which must stay 0.
		return bundle({vmc_root(9.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f), vmc_bone("Hips", 0.0f, 0.5f, 0.0f, half_sqrt2, 0.0f, 0.0f, half_sqrt2),
			vmc_bone("LeftUpperArm", 0.2f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f), vmc_time(2.0f), vmc_ok(0), FMessageWriter("/foo").bytes(), Last});
	};
	FBytes LyingSize = NextFrameEndingWith(vmc_bone("Head", 0, 0, 0, 0, 0, 0, 1));
	// In a bundle, a four-byte big-endian size stands before each element. The last message ends
	// the datagram, so its size field starts four bytes before that message.
	const size_t LastElementSizeAt = LyingSize.size() - vmc_bone("Head", 0, 0, 0, 0, 0, 0, 1).size() - 4;
	// Index 3 is the lowest byte of the size. The message takes 68 bytes, so the field now claims
	// 76, eight more than are left; the size stays a multiple of four, so only its reach is wrong.
	LyingSize[LastElementSizeAt + 3] += 8;

	struct FRow
	{
		const char* name;
		FBytes datagram;
	};
	const std::vector<FRow> Rows = {
		{"element size past the end", LyingSize},
		{"a NaN rotation", NextFrameEndingWith(vmc_bone("Head", 0, 0, 0, nan_value, 0, 0, 1))},
		{"an infinite rotation", NextFrameEndingWith(vmc_bone("Head", 0, 0, 0, 0, inf_value, 0, 1))},
		{"a zero-length rotation", NextFrameEndingWith(vmc_bone("Head", 0, 0, 0, 0, 0, 0, 0))},
		{"a NaN position", NextFrameEndingWith(vmc_bone("Neck", nan_value, 0, 0, 0, 0, 0, 1))},
		{"an infinite root position", NextFrameEndingWith(vmc_root(0, -inf_value, 0, 0, 0, 0, 1))},
		{"a NaN root rotation", NextFrameEndingWith(vmc_root(0, 0, 0, 0, 0, 0, nan_value))},
		{"a NaN time", NextFrameEndingWith(vmc_time(nan_value))},
		{"a message that is not OSC", NextFrameEndingWith({'x', 0, 0, 0})},
	};
	// Runs on across the rows because the stream is not reset between them: the state set by Good
	// has to survive all nine rejections in a row.
	uint64_t Rejected = 0;
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.name);
		EXPECT_EQ(send(Row.datagram), EDatagramResult::Rejected);
		EXPECT_EQ(stream.datagrams_rejected(), ++Rejected);
		EXPECT_TRUE(same_pose(pose(), Before));
		EXPECT_TRUE(stream.is_model_loaded());
		EXPECT_EQ(stream.sender_time(), 1.0);
		EXPECT_EQ(stream.messages_ignored(), 0u);
		EXPECT_EQ(stream.datagrams_decoded(), 1u);
		EXPECT_EQ(stream.frames_completed(), 1u);
	}

	// The same frame whole is applied: the rows failed for their fault alone.
	EXPECT_EQ(send(NextFrameEndingWith(vmc_bone("Head", 0, 0, 0, 0, 0, 0, 1))), EDatagramResult::Frame);
	EXPECT_FALSE(same_pose(pose(), Before));
	EXPECT_FALSE(stream.is_model_loaded());
	EXPECT_EQ(stream.sender_time(), 2.0);
	// The /foo message, which is counted now that its datagram is applied.
	EXPECT_EQ(stream.messages_ignored(), 1u);
	// The root's 9 m along Unity's x gives 900 on the engine's y, and the hips' 0.5 m up gives 50
	// on z. The root does not turn, so the two simply add.
	expect_near(translation_of(stream.joint(0)), {0.0, 900.0, 50.0});
}
