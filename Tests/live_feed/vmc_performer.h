// Copyright kelvimo. All Rights Reserved.

#pragma once

// A VMC performer for tests: frame after frame of a moving body, written in the ways real senders
// write them (one bundle a frame, one message per datagram, a frame split over bundles, nested
// bundles, with and without frame markers), and what the receiving side must make of each frame:
// the joints in the engine's frame. The joint table and the quaternion algebra are the core's (checked
// by their own tests); the change of frame from Unity's is written out here apart from the decoder.

#include "kelvimo_joints.h"
#include "kelvimo_math.h"
#include "osc_test_writer.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kelvimo_tests
{
	enum class EVmcStyle
	{
		/** [OK, T, Root, bones..., face values, Blend/Apply] in one bundle. */
		Bundled,
		/** [Root, bones...] in one bundle: no markers at all. */
		BundledBare,
		/** [Root, bones..., T, OK] in one bundle: the time and model state after the pose. */
		BundledTimeLast,
		/** Each message of Bundled in its own datagram. */
		Unbundled,
		/** Each bone in its own datagram, nothing else. */
		UnbundledBare,
		/** Bundled cut into two bundles, the second ending with Blend/Apply. */
		Split,
		/** [OK, T, Root, first bones] then [the other bones]: two bundles, no end marker. */
		SplitBare,
		/** A bundle of bundles: [[OK, T, Root], [bones...], [face values, Blend/Apply]]. */
		Nested,
	};

	/** Whether a style sends the root placement. */
	inline bool sends_root(const EVmcStyle Style)
	{
		return Style != EVmcStyle::UnbundledBare;
	}

	inline const char* style_name(const EVmcStyle Style)
	{
		switch (Style)
		{
		case EVmcStyle::Bundled:
			return "bundled";
		case EVmcStyle::BundledBare:
			return "bundled, no markers";
		case EVmcStyle::BundledTimeLast:
			return "bundled, time last";
		case EVmcStyle::Unbundled:
			return "unbundled";
		case EVmcStyle::UnbundledBare:
			return "unbundled, bones only";
		case EVmcStyle::Split:
			return "split over two bundles";
		case EVmcStyle::SplitBare:
			return "split over two bundles, no end marker";
		case EVmcStyle::Nested:
			return "nested bundles";
		}
		return "?";
	}

	inline const std::vector<EVmcStyle>& every_style()
	{
		static const std::vector<EVmcStyle> Styles = {EVmcStyle::Bundled, EVmcStyle::BundledBare, EVmcStyle::BundledTimeLast, EVmcStyle::Unbundled,
			EVmcStyle::UnbundledBare, EVmcStyle::Split, EVmcStyle::SplitBare, EVmcStyle::Nested};
		return Styles;
	}

	/** A joint in the engine's frame: translation in cm, rotation as a unit quaternion. */
	using FExpectedJoint = kelvimo_math::FRigidTransform;
	using FExpectedPose = std::array<FExpectedJoint, kelvimo_joints::joint_count>;

	class FVmcPerformer
	{
	public:
		/** A performer sending every joint's bone, plus bones no joint reads (as a 55-bone humanoid does). */
		FVmcPerformer()
		{
			for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
			{
				joints.push_back(Joint);
			}
		}

		/** A performer sending only these joints' bones (an avatar without UpperChest, ...). */
		explicit FVmcPerformer(std::vector<int> InJoints)
			: joints(std::move(InJoints))
		{
		}

		/** Which frame of the motion frame number 0 is; two performers with other offsets move differently. */
		int offset = 0;
		/** Seconds of sender time per frame. */
		float frame_seconds = 1.0f / 60.0f;

		const std::vector<int>& sent_joints() const
		{
			return joints;
		}

		/** The datagrams of frame Frame in a style. */
		std::vector<FBytes> datagrams(const int Frame, const EVmcStyle Style) const
		{
			const std::vector<FBytes> Head = {vmc_ok(1), vmc_time(sender_time(Frame)), root_message(Frame)};
			std::vector<FBytes> Bones;
			for (std::size_t Index = 0; Index < joints.size(); ++Index)
			{
				Bones.push_back(bone_message(joints[Index], Frame));
				// Bones no joint reads, between the ones that count.
				if (Index == 3)
				{
					Bones.push_back(vmc_bone("LeftIndexProximal", 0.0f, 0.01f, 0.0f, 0.0f, 0.0f, 0.1f, 1.0f));
					Bones.push_back(vmc_bone("Jaw", 0.0f, 0.0f, 0.02f, 0.1f, 0.0f, 0.0f, 1.0f));
				}
			}
			const std::vector<FBytes> Face = {FMessageWriter("/VMC/Ext/Blend/Val").s("A").f(0.5f).bytes(), FMessageWriter("/VMC/Ext/Blend/Val").s("Blink").f(0.1f).bytes()};
			const FBytes Apply = FMessageWriter("/VMC/Ext/Blend/Apply").bytes();

			std::vector<FBytes> All = Head;
			All.insert(All.end(), Bones.begin(), Bones.end());
			All.insert(All.end(), Face.begin(), Face.end());
			All.push_back(Apply);
			switch (Style)
			{
			case EVmcStyle::Bundled:
				return {bundle(All)};
			case EVmcStyle::BundledBare:
			{
				std::vector<FBytes> Bare = {root_message(Frame)};
				Bare.insert(Bare.end(), Bones.begin(), Bones.end());
				return {bundle(Bare)};
			}
			case EVmcStyle::BundledTimeLast:
			{
				std::vector<FBytes> Late = {root_message(Frame)};
				Late.insert(Late.end(), Bones.begin(), Bones.end());
				Late.push_back(vmc_time(sender_time(Frame)));
				Late.push_back(vmc_ok(1));
				return {bundle(Late)};
			}
			case EVmcStyle::Unbundled:
				return All;
			case EVmcStyle::UnbundledBare:
				return Bones;
			case EVmcStyle::Split:
			case EVmcStyle::SplitBare:
			{
				const std::size_t Half = Bones.size() / 2;
				std::vector<FBytes> First = Head;
				First.insert(First.end(), Bones.begin(), Bones.begin() + std::ptrdiff_t(Half));
				std::vector<FBytes> Second(Bones.begin() + std::ptrdiff_t(Half), Bones.end());
				if (Style == EVmcStyle::Split)
				{
					Second.insert(Second.end(), Face.begin(), Face.end());
					Second.push_back(Apply);
				}
				return {bundle(First), bundle(Second)};
			}
			case EVmcStyle::Nested:
			{
				std::vector<FBytes> Tail = Face;
				Tail.push_back(Apply);
				return {bundle({bundle(Head), bundle(Bones), bundle(Tail)})};
			}
			}
			return {};
		}

		float sender_time(const int Frame) const
		{
			return 10.0f + float(Frame) * frame_seconds;
		}

		/**
		 * Frame Frame as the receiving side must show it: joints not sent are in the T-pose, and the
		 * pelvis is placed by the root when the style sends one.
		 */
		FExpectedPose expected(const int Frame, const bool bWithRoot = true) const
		{
			FExpectedPose Pose;
			float Root[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
			if (bWithRoot)
			{
				root_values(Frame, Root);
			}
			for (const int Joint : joints)
			{
				float Values[7];
				bone_values(Joint, Frame, Values);
				Pose[Joint] = to_engine(Values);
			}
			// The pelvis is the root placement composed with the hips.
			Pose[0] = kelvimo_math::compose(to_engine(Root), Pose[0]);
			return Pose;
		}

		FBytes bone_message(const int Joint, const int Frame) const
		{
			float Values[7];
			bone_values(Joint, Frame, Values);
			return vmc_bone(kelvimo_joints::joints[std::size_t(Joint)].humanoid_bone, Values[0], Values[1], Values[2], Values[3], Values[4], Values[5], Values[6]);
		}

		FBytes root_message(const int Frame) const
		{
			float Values[7];
			root_values(Frame, Values);
			return vmc_root(Values[0], Values[1], Values[2], Values[3], Values[4], Values[5], Values[6]);
		}

	private:
		void bone_values(const int Joint, const int Frame, float Out[7]) const
		{
			const double Angle = 0.1 * double(Frame + offset) + 0.05 * double(Joint) + 0.01;
			const double Axis[3] = {1.0 / std::sqrt(14.0), 2.0 / std::sqrt(14.0), (Joint % 2 == 0 ? 3.0 : -3.0) / std::sqrt(14.0)};
			Out[0] = 0.01f * float(Joint);
			Out[1] = Joint == 0 ? 0.9f + 0.001f * float(Frame + offset) : 0.1f;
			Out[2] = -0.002f * float(Frame + offset);
			for (int Index = 0; Index < 3; ++Index)
			{
				Out[3 + Index] = float(std::sin(Angle / 2.0) * Axis[Index]);
			}
			Out[6] = float(std::cos(Angle / 2.0));
		}

		void root_values(const int Frame, float Out[7]) const
		{
			const double Angle = 0.02 * double(Frame + offset);
			Out[0] = 0.05f * float(Frame + offset);
			Out[1] = 0.0f;
			Out[2] = 0.5f;
			Out[3] = 0.0f;
			Out[4] = float(std::sin(Angle / 2.0));
			Out[5] = 0.0f;
			Out[6] = float(std::cos(Angle / 2.0));
		}

		// Unity (x right, y up, z forward, metres) to the engine (x forward, y right, z up, cm).
		static FExpectedJoint to_engine(const float Values[7])
		{
			FExpectedJoint Out;
			Out.translation = kelvimo_math::FPoseVector{double(Values[2]) * 100.0, double(Values[0]) * 100.0, double(Values[1]) * 100.0};
			const kelvimo_math::FPoseQuat Q{double(Values[5]), double(Values[3]), double(Values[4]), double(Values[6])};
			const double Length = std::sqrt(kelvimo_math::dot(Q, Q));
			Out.rotation = kelvimo_math::FPoseQuat{Q.x / Length, Q.y / Length, Q.z / Length, Q.w / Length};
			return Out;
		}

		std::vector<int> joints;
	};

	/** Whether two joints are the same within Tolerance (a quaternion and its negation are the same turn). */
	inline bool same_joint(const FExpectedJoint& A, const FExpectedJoint& B, const double Tolerance = 1e-9)
	{
		const kelvimo_math::FPoseVector Offset = A.translation - B.translation;
		if (std::fabs(Offset.x) > Tolerance * 100.0 || std::fabs(Offset.y) > Tolerance * 100.0 || std::fabs(Offset.z) > Tolerance * 100.0)
		{
			return false;
		}
		return std::fabs(std::fabs(kelvimo_math::dot(A.rotation, B.rotation)) - 1.0) <= Tolerance;
	}

	inline std::string describe_joint(const FExpectedJoint& Joint)
	{
		char Text[160];
		std::snprintf(Text, sizeof(Text), "t (%.6f %.6f %.6f) q (%.8f %.8f %.8f %.8f)", Joint.translation.x, Joint.translation.y, Joint.translation.z,
			Joint.rotation.x, Joint.rotation.y, Joint.rotation.z, Joint.rotation.w);
		return Text;
	}
} // namespace kelvimo_tests
