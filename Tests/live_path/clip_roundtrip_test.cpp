// A clip played the way `stream play` plays it arrives in Live Link as the frames that were sent: the
// sender's values, turned from Unity's frame into the engine's by this test's own arithmetic, match
// each evaluated frame within float precision.

#include "LiveLinkClient.h"
#include "Roles/LiveLinkAnimationRole.h"
#include "Roles/LiveLinkAnimationTypes.h"
#include "bounded_wait.h"
#include "formats/motion_clip.h"
#include "kelvimo_bones.h"
#include "kelvimo_joints.h"
#include "kelvimo_source.h"
#include "live/stream_player.h"
#include "live/vmc_sender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
	// Unity (x, y, z) in metres is the engine's (z, x, y) in centimetres; a quaternion's vector part
	// turns the same way.
	FVector ToEngine(const kelvimo_math::FPoseVector& Position)
	{
		return FVector(Position.z, Position.x, Position.y) * 100.0;
	}

	FQuat ToEngine(const kelvimo_math::FPoseQuat& Rotation)
	{
		return FQuat(Rotation.z, Rotation.x, Rotation.y, Rotation.w);
	}

	// Each frame waits for the one before it to arrive, not for its time: the pace is not what this
	// test is about.
	class FNoWaitClock : public HeadlessEditor::FPlayClock
	{
	public:
		virtual double Now() override
		{
			return Time;
		}

		virtual void WaitUntil(double Seconds) override
		{
			Time = std::max(Time, Seconds);
		}

	private:
		double Time = 0.0;
	};
}

TEST(LivePath, AClipPlayedToTheSourceArrivesAsTheFramesThatWereSent)
{
	HeadlessEditor::FMotionClip Clip;
	std::string Error;
	ASSERT_TRUE(Clip.Load(KELVIMO_SOURCE_DIR "/Examples/clips/cmu_01_01_jump.bvh", HeadlessEditor::FMotionClipOptions(), Error)) << Error;

	FLiveLinkClient Client;
	const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(uint16(0));
	Client.AddSource(Source);
	ASSERT_TRUE(Source->IsSourceStillValid());

	HeadlessEditor::FVmcSender Sender;
	ASSERT_TRUE(Sender.Open(Source->get_port(), Error)) << Error;
	HeadlessEditor::FStreamPlayOptions Options;
	Options.Port = Source->get_port();
	Options.FramesPerSecond = 30.0;
	Options.Seconds = 1.0;

	int Compared = 0;
	int JointsSent = 0;
	const auto CheckLatestFrame = [&](double FrameSeconds) {
		const int Sent = Compared + 1;
		EXPECT_DOUBLE_EQ(FrameSeconds, Compared / Options.FramesPerSecond);
		ASSERT_TRUE(kelvimo_tests::WaitUntil([&] {
			return Source->get_frame_count() == uint64(Sent);
		})) << "frame "
			<< Sent << " never arrived";
		Client.ForceTick();
		FLiveLinkSubjectFrameData Frame;
		ASSERT_TRUE(Client.EvaluateFrame_AnyThread(Source->get_subject_name(), ULiveLinkAnimationRole::StaticClass(), Frame));
		const FLiveLinkAnimationFrameData* Pose = Frame.FrameData.Cast<FLiveLinkAnimationFrameData>();
		ASSERT_NE(Pose, nullptr);
		ASSERT_EQ(Pose->Transforms.Num(), kelvimo_bones::joint_count);

		const HeadlessEditor::FHumanoidFrame& Expected = Clip.GetFrame(HeadlessEditor::ClipFrameAt(Clip, Compared / Options.FramesPerSecond, false));
		for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
		{
			const char* const Humanoid = kelvimo_joints::joints[Joint].humanoid_bone;
			SCOPED_TRACE(std::string("frame ") + std::to_string(Compared) + ", joint " + Humanoid);
			const FTransform& Arrived = Pose->Transforms[Joint];
			const HeadlessEditor::FHumanoidBonePose* Bone = Expected.Find(Humanoid);
			if (Bone == nullptr)
			{
				EXPECT_TRUE(Arrived.GetRotation().Equals(FQuat::Identity, 1e-9));
				continue;
			}
			++JointsSent;
			// The root is sent at the origin, so the pelvis is the hips' own transform.
			EXPECT_NEAR(Arrived.GetTranslation().X, ToEngine(Bone->LocalPosition).X, 1e-3);
			EXPECT_NEAR(Arrived.GetTranslation().Y, ToEngine(Bone->LocalPosition).Y, 1e-3);
			EXPECT_NEAR(Arrived.GetTranslation().Z, ToEngine(Bone->LocalPosition).Z, 1e-3);
			// q and -q are the same rotation; floats carry about seven digits.
			const FQuat Sent = ToEngine(Bone->LocalRotation).GetNormalized();
			const FQuat Got = Arrived.GetRotation();
			const double Dot = Sent.X * Got.X + Sent.Y * Got.Y + Sent.Z * Got.Z + Sent.W * Got.W;
			EXPECT_NEAR(std::abs(Dot), 1.0, 1e-6);
		}
		++Compared;
	};

	FNoWaitClock Clock;
	HeadlessEditor::FStreamPlayResult Result;
	ASSERT_TRUE(HeadlessEditor::PlayStream(Clip, Options, Sender, Clock, CheckLatestFrame, Result, Error)) << Error;
	EXPECT_EQ(Result.FramesSent, 30);
	EXPECT_EQ(Compared, 30);
	// The clip maps every joint, so every joint of every frame was compared.
	EXPECT_EQ(JointsSent, 30 * kelvimo_bones::joint_count);
	EXPECT_EQ(Source->get_rejected_count(), 0u);

	Client.RemoveAllSources();
}
