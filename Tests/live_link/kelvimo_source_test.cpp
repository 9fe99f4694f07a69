// The companion's source as Live Link drives it: handed a client, it listens on its port, decodes
// the VMC stream that arrives there into one 24-joint subject, says what it receives and from where
// (or why nothing), and shuts down without leaving its thread, socket or subject behind.

#include "HAL/PlatformTime.h"
#include "ILiveLinkClient.h"
#include "LiveLinkClient.h"
#include "Roles/LiveLinkAnimationRole.h"
#include "Roles/LiveLinkAnimationTypes.h"
#include "kelvimo_bones.h"
#include "kelvimo_joints.h"
#include "kelvimo_source.h"
#include "live_link_test_helpers.h"
#include "osc_test_writer.h"
#include "udp_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	using kelvimo_tests::FBytes;

	using kelvimo_tests::FreePort;
	using kelvimo_tests::FUdpProbe;

	std::string Text(const FText& Value)
	{
		return standin::to_utf8(Value.ToString());
	}

	std::string Status(const FKelvimoSource& Source)
	{
		return Text(Source.GetSourceStatus());
	}

	// One frame as a VMC sender writes it: a bundle with the root, the bones, the model state and the
	// time. The left upper arm, which points left (Unity's -X) in the T-pose, is swung forward to point
	// in front of the body (+90 degrees about Unity's Y).
	FBytes FrameBundle(const float HipsHeight = 0.95f)
	{
		const float Half = std::sqrt(0.5f);
		return kelvimo_tests::bundle({
			kelvimo_tests::vmc_root(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f),
			kelvimo_tests::vmc_bone("Hips", 0.0f, HipsHeight, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f),
			kelvimo_tests::vmc_bone("LeftUpperArm", -0.1f, 0.0f, 0.0f, 0.0f, Half, 0.0f, Half),
			kelvimo_tests::vmc_ok(1),
			kelvimo_tests::vmc_time(1.5f),
		});
	}

	class KelvimoSource : public ::testing::Test
	{
	protected:
		virtual void TearDown() override
		{
			for (const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe>& Source : Started)
			{
				EXPECT_TRUE(kelvimo_tests::ShutDown(*Source));
			}
			FKelvimoSource::SetInstance(nullptr);
		}

		// A source on Port, handed the client as Live Link hands it.
		TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Start(const uint16 Port)
		{
			TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(Port);
			Client.AddSource(Source);
			Started.push_back(Source);
			return Source;
		}

		// Ticks the client until the subject has a frame; false when none came within the bound.
		bool EvaluateWhenThere(const FLiveLinkSubjectName& Subject, FLiveLinkSubjectFrameData& OutFrame)
		{
			return kelvimo_tests::WaitUntil([&] {
				Client.ForceTick();
				return Client.EvaluateFrame_AnyThread(Subject, ULiveLinkAnimationRole::StaticClass(), OutFrame);
			});
		}

		FLiveLinkClient Client;
		std::vector<TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe>> Started;
	};
}

TEST_F(KelvimoSource, BeforeLiveLinkStartsItNothingIsOpened)
{
	const uint16 Port = FreePort();
	FKelvimoSource Source(Port);

	EXPECT_EQ(Source.get_port(), Port);
	EXPECT_TRUE(Source.IsSourceStillValid());
	EXPECT_EQ(Status(Source), "Not listening yet on port " + std::to_string(Port));
	EXPECT_TRUE(Source.get_subject_name().Name.IsNone());
	EXPECT_TRUE(Source.RequestSourceShutdown());

	// The port was never taken.
	FUdpProbe Other;
	EXPECT_TRUE(Other.Bind(Port));
}

TEST_F(KelvimoSource, AFramePublishesTheSkeletonOnceAndItsJointsInTheEngineFrame)
{
	const uint16 Port = FreePort();
	const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = Start(Port);
	ASSERT_TRUE(Source->IsSourceStillValid()) << Status(*Source);
	EXPECT_EQ(Text(Source->GetSourceType()), "Kelvimo");
	EXPECT_EQ(Source->get_subject_name().Name.ToString(), FString::Printf(TEXT("Kelvimo %d"), int32(Port)));

	FUdpProbe Sender;
	ASSERT_TRUE(Sender.SendTo(Port, FrameBundle()));
	FLiveLinkSubjectFrameData Frame;
	ASSERT_TRUE(EvaluateWhenThere(Source->get_subject_name(), Frame)) << Status(*Source);

	const FLiveLinkSkeletonStaticData* Skeleton = Frame.StaticData.Cast<FLiveLinkSkeletonStaticData>();
	const FLiveLinkAnimationFrameData* Pose = Frame.FrameData.Cast<FLiveLinkAnimationFrameData>();
	ASSERT_NE(Skeleton, nullptr);
	ASSERT_NE(Pose, nullptr);
	ASSERT_EQ(Skeleton->GetBoneNames().Num(), kelvimo_bones::joint_count);
	ASSERT_EQ(Pose->Transforms.Num(), kelvimo_bones::joint_count);
	for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
	{
		SCOPED_TRACE(Joint);
		EXPECT_EQ(Skeleton->GetBoneNames()[Joint], kelvimo_bones::joint(Joint));
		EXPECT_EQ(Skeleton->GetBoneParents()[Joint], kelvimo_joints::joints[Joint].parent);
	}

	// The hips stand 95 cm up the engine's Z; the arm sits 10 cm to the left (the engine's -Y) and
	// points forward, along the engine's +X.
	const int32 Pelvis = 0;
	const int32 LeftShoulder = 16;
	EXPECT_TRUE(Pose->Transforms[Pelvis].GetTranslation().Equals(FVector(0.0, 0.0, 95.0), 1e-3)) << standin::to_utf8(Pose->Transforms[Pelvis].GetTranslation().ToString());
	EXPECT_TRUE(Pose->Transforms[LeftShoulder].GetTranslation().Equals(FVector(0.0, -10.0, 0.0), 1e-3));
	const FVector Bone = Pose->Transforms[LeftShoulder].GetRotation().RotateVector(FVector(0.0, -1.0, 0.0));
	EXPECT_TRUE(Bone.Equals(FVector(1.0, 0.0, 0.0), 1e-5)) << standin::to_utf8(Bone.ToString());
	// Joints the sender did not send keep the T-pose.
	EXPECT_TRUE(Pose->Transforms[15].GetRotation().Equals(FQuat::Identity, 1e-9));

	// More frames go to the same subject; the skeleton is not announced again, which would drop them.
	for (int32 Index = 0; Index < 5; ++Index)
	{
		ASSERT_TRUE(Sender.SendTo(Port, FrameBundle(1.0f)));
	}
	ASSERT_TRUE(kelvimo_tests::WaitUntil([&] {
		return Source->get_frame_count() == 6;
	})) << Status(*Source);
	ASSERT_TRUE(EvaluateWhenThere(Source->get_subject_name(), Frame));
	EXPECT_NEAR(Frame.FrameData.Cast<FLiveLinkAnimationFrameData>()->Transforms[Pelvis].GetTranslation().Z, 100.0, 1e-3);
	EXPECT_EQ(Client.GetSubjects(true, true).Num(), 1);
}

TEST_F(KelvimoSource, StatusNamesWhatArrivesAndFromWhere)
{
	const uint16 Port = FreePort();
	const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = Start(Port);
	const std::string PortText = std::to_string(Port);
	EXPECT_EQ(Status(*Source), "Waiting for data on port " + PortText);

	FUdpProbe Sender;
	const std::string From = Sender.LoopbackName();

	struct FStep
	{
		const char* What;
		FBytes Datagram;
		uint64 DatagramsAfter;
		std::string Expected;
	};
	const std::vector<FStep> Steps = {
		{"garbage is not VMC", FBytes{'h', 'e', 'l', 'l', 'o'}, 1, "Not VMC: 1 datagram rejected"},
		{"a broken bundle is not VMC either", FBytes{'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0}, 2, "Not VMC: 2 datagrams rejected"},
		{"foreign OSC is no body pose", kelvimo_tests::FMessageWriter("/foo/bar").i(3).bytes(), 3, "No body pose in what arrives on port " + PortText + ", 2 rejected"},
		{"a frame: receiving, and the rejects still show", FrameBundle(), 4, "Receiving from " + From + ", 2 rejected"},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.What);
		ASSERT_TRUE(Sender.SendTo(Port, Step.Datagram));
		ASSERT_TRUE(kelvimo_tests::WaitUntil([&] {
			return Source->get_datagram_count() == Step.DatagramsAfter;
		}));
		EXPECT_EQ(Status(*Source), Step.Expected);
	}

	// Garbage never stops the stream: a full-size datagram and more garbage, then frames again.
	ASSERT_TRUE(Sender.SendTo(Port, FBytes(65000, 0xff)));
	ASSERT_TRUE(Sender.SendTo(Port, FBytes{0, 0, 0}));
	const double BeforeLast = FPlatformTime::Seconds();
	for (int32 Index = 0; Index < 20; ++Index)
	{
		ASSERT_TRUE(Sender.SendTo(Port, FrameBundle()));
	}
	ASSERT_TRUE(kelvimo_tests::WaitUntil([&] {
		return Source->get_frame_count() == 21;
	})) << Status(*Source);
	const double AfterLast = FPlatformTime::Seconds();
	EXPECT_EQ(Source->get_rejected_count(), 4u);
	const std::string Receiving = Status(*Source);
	EXPECT_EQ(Receiving.rfind("Receiving ", 0), 0u) << Receiving;
	EXPECT_NE(Receiving.find("from " + From), std::string::npos) << Receiving;
	EXPECT_NE(Receiving.find(", 4 rejected"), std::string::npos) << Receiving;

	// A sender gone quiet, as of ten seconds after its last frame came (which was between the two
	// readings of the clock): the status says for how long and who it was.
	const std::string Quiet = standin::to_utf8(Source->get_status_at(AfterLast + 10.0).ToString());
	const std::string Prefix = "No data for ";
	ASSERT_EQ(Quiet.rfind(Prefix, 0), 0u) << Quiet;
	const int32 QuietSeconds = std::atoi(Quiet.c_str() + Prefix.size());
	EXPECT_GE(QuietSeconds, 10) << Quiet;
	EXPECT_LE(QuietSeconds, 10 + int32(std::ceil(AfterLast - BeforeLast))) << Quiet;
	EXPECT_NE(Quiet.find(" s (last from " + From + "), 4 rejected"), std::string::npos) << Quiet;

	// As of now it is still receiving.
	EXPECT_EQ(Status(*Source).rfind("Receiving ", 0), 0u) << Status(*Source);
}

TEST_F(KelvimoSource, SaysSoWhenItsPortIsTaken)
{
	FUdpProbe Holder;
	ASSERT_TRUE(Holder.Bind(0));
	const uint16 Port = Holder.LocalPort();

	FKelvimoSource Source(Port);
	Source.ReceiveClient(&Client, FGuid::NewGuid());

	EXPECT_FALSE(Source.IsSourceStillValid());
	EXPECT_EQ(Status(Source), "Port " + std::to_string(Port) + " is in use by another program");
	EXPECT_TRUE(Source.RequestSourceShutdown());
	EXPECT_EQ(Status(Source), "Port " + std::to_string(Port) + " is in use by another program");
}

TEST_F(KelvimoSource, PortZeroNamesThePortTheSystemChoseEverywhere)
{
	const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = Start(0);
	ASSERT_TRUE(Source->IsSourceStillValid()) << Status(*Source);
	const uint16 Chosen = Source->get_port();
	ASSERT_GT(Chosen, 0);
	const std::string PortText = std::to_string(Chosen);

	EXPECT_EQ(Status(*Source), "Waiting for data on port " + PortText);
	EXPECT_EQ(Text(Source->GetSourceMachineName()), "0.0.0.0:" + PortText);
	EXPECT_EQ(standin::to_utf8(Source->get_subject_name().Name.ToString()), "Kelvimo " + PortText);

	FUdpProbe Sender;
	ASSERT_TRUE(Sender.SendTo(Chosen, FrameBundle()));
	ASSERT_TRUE(kelvimo_tests::WaitUntil([&] {
		return Source->get_frame_count() == 1;
	}));

	ASSERT_TRUE(kelvimo_tests::ShutDown(*Source));
	EXPECT_EQ(Status(*Source), "Stopped (port " + PortText + ")");
	EXPECT_EQ(Text(Source->GetSourceMachineName()), "0.0.0.0:" + PortText);
}

TEST_F(KelvimoSource, TwoSourcesPublishTwoSubjectsAndShutdownRemovesEach)
{
	const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> First = Start(0);
	const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Second = Start(0);
	ASSERT_NE(First->get_subject_name().Name, Second->get_subject_name().Name);

	FUdpProbe Sender;
	ASSERT_TRUE(Sender.SendTo(First->get_port(), FrameBundle(1.0f)));
	ASSERT_TRUE(Sender.SendTo(Second->get_port(), FrameBundle(2.0f)));
	FLiveLinkSubjectFrameData Frame;
	ASSERT_TRUE(EvaluateWhenThere(First->get_subject_name(), Frame));
	EXPECT_NEAR(Frame.FrameData.Cast<FLiveLinkAnimationFrameData>()->Transforms[0].GetTranslation().Z, 100.0, 1e-3);
	ASSERT_TRUE(EvaluateWhenThere(Second->get_subject_name(), Frame));
	EXPECT_NEAR(Frame.FrameData.Cast<FLiveLinkAnimationFrameData>()->Transforms[0].GetTranslation().Z, 200.0, 1e-3);

	ASSERT_TRUE(kelvimo_tests::ShutDown(*First));
	EXPECT_FALSE(First->IsSourceStillValid());
	Client.ForceTick();
	EXPECT_FALSE(Client.EvaluateFrame_AnyThread(First->get_subject_name(), ULiveLinkAnimationRole::StaticClass(), Frame));
	EXPECT_TRUE(Client.EvaluateFrame_AnyThread(Second->get_subject_name(), ULiveLinkAnimationRole::StaticClass(), Frame));
	EXPECT_EQ(Client.GetSubjects(true, true).Num(), 1);

	// The socket is closed: the port can be taken again.
	FUdpProbe Other;
	EXPECT_TRUE(Other.Bind(First->get_port()));
}

TEST_F(KelvimoSource, ASenderNobodyHereWroteDrivesTheSubject)
{
	const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = Start(0);
	const std::string Port = std::to_string(Source->get_port());
	// Debian's liblo-tools: one OSC message per call, as a VMC sender that sends each bone apart.
	const std::string Command = "oscsend 127.0.0.1 " + Port + " /VMC/Ext/Bone/Pos sfffffff LeftUpperArm -0.1 0 0 0 0.70710678 0 0.70710678";
	ASSERT_EQ(std::system(Command.c_str()), 0) << Command;

	FLiveLinkSubjectFrameData Frame;
	ASSERT_TRUE(EvaluateWhenThere(Source->get_subject_name(), Frame)) << Status(*Source);
	const FTransform& Arm = Frame.FrameData.Cast<FLiveLinkAnimationFrameData>()->Transforms[16];
	EXPECT_TRUE(Arm.GetRotation().RotateVector(FVector(0.0, -1.0, 0.0)).Equals(FVector(1.0, 0.0, 0.0), 1e-5));
	EXPECT_TRUE(Arm.GetTranslation().Equals(FVector(0.0, -10.0, 0.0), 1e-4));
}

TEST_F(KelvimoSource, LastReferenceGoneStopsTheThreadAndFreesThePort)
{
	const uint16 Port = FreePort();
	{
		TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(Port);
		Source->ReceiveClient(&Client, FGuid::NewGuid());
		ASSERT_TRUE(Source->IsSourceStillValid()) << Status(*Source);
	}
	FUdpProbe Other;
	EXPECT_TRUE(Other.Bind(Port));
}

TEST_F(KelvimoSource, SetInstanceKeepsTheLatestSource)
{
	TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> First = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(uint16(1000));
	TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Second = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(uint16(2000));

	FKelvimoSource::SetInstance(First);
	EXPECT_EQ(FKelvimoSource::get_instance(), First);
	FKelvimoSource::SetInstance(Second);
	EXPECT_EQ(FKelvimoSource::get_instance(), Second);

	// The companion holds a reference of its own.
	TWeakPtr<FKelvimoSource, ESPMode::ThreadSafe> WeakSecond = Second;
	Second.Reset();
	EXPECT_TRUE(WeakSecond.IsValid());
	FKelvimoSource::SetInstance(nullptr);
	EXPECT_FALSE(WeakSecond.IsValid());
}
