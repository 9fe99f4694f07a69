// Copyright kelvimo. All Rights Reserved.

#include "kelvimo_source.h"

#include "Common/UdpSocketBuilder.h"
#include "HAL/PlatformTime.h"
#include "HAL/RunnableThread.h"
#include "ILiveLinkClient.h"
#include "IPAddress.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"
#include "Roles/LiveLinkAnimationRole.h"
#include "Roles/LiveLinkAnimationTypes.h"
#include "SocketSubsystem.h"
#include "Sockets.h"
#include "kelvimo_bones.h"
#include "kelvimo_joints.h"
#include "vmc_stream.h"

#define LOCTEXT_NAMESPACE "KelvimoSource"

namespace
{
	// Largest UDP payload; a datagram that does not fit would be cut short.
	constexpr int32 MaxDatagramSize = 65536;

	// How long the receiving thread sleeps on the socket before it looks at the stop flag again;
	// this bounds how long a shutdown request waits.
	constexpr double ReceiveWaitMilliseconds = 20.0;

	// The frame rate shown is measured over windows of about this length.
	constexpr double RateWindowSeconds = 1.0;

	// A sender silent for longer than this has stopped, as far as the user is concerned: VMC senders
	// send many times a second.
	constexpr double SilenceSeconds = 2.0;

	// Set and read on the game thread only, like every other call Live Link makes on a source.
	TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe>& CurrentInstance()
	{
		static TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Instance;
		return Instance;
	}
}

FKelvimoSource::FKelvimoSource(uint16 InPort)
	: requested_port_(InPort)
{
}

FKelvimoSource::~FKelvimoSource()
{
	b_stopping_ = true;
	if (thread_)
	{
		thread_->Kill(true);
		delete thread_;
		thread_ = nullptr;
	}
	close_socket();
}

TSharedRef<FKelvimoSource, ESPMode::ThreadSafe> FKelvimoSource::make_source(uint16 InPort)
{
	return MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(InPort);
}

void FKelvimoSource::SetInstance(TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> InInstance)
{
	CurrentInstance() = MoveTemp(InInstance);
}

TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> FKelvimoSource::GetInstance()
{
	return CurrentInstance();
}

uint16 FKelvimoSource::GetPort() const
{
	const uint16 Bound = bound_port_.load();
	return Bound != 0 ? Bound : requested_port_;
}

FLiveLinkSubjectName FKelvimoSource::get_subject_name() const
{
	return subject_key_.SubjectName;
}

uint64 FKelvimoSource::get_datagram_count() const
{
	return datagram_count_.load();
}

uint64 FKelvimoSource::get_frame_count() const
{
	return frame_count_.load();
}

uint64 FKelvimoSource::get_rejected_count() const
{
	return rejected_count_.load();
}

void FKelvimoSource::ReceiveClient(ILiveLinkClient* InClient, FGuid InSourceGuid)
{
	if (state_.load() != EState::Idle)
	{
		return;
	}
	client_ = InClient;

	// Not reusable: a second source on a port already taken must fail and say so, rather than
	// silently share the stream.
	// clang-format off
	socket_ = FUdpSocketBuilder(TEXT("KelvimoSource"))
		.AsNonBlocking()
		.BoundToAddress(FIPv4Address::Any)
		.BoundToPort(requested_port_)
		.WithReceiveBufferSize(4 * MaxDatagramSize)
		.Build();
	// clang-format on
	if (!socket_)
	{
		ISocketSubsystem* Sockets = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM);
		const ESocketErrors Error = Sockets->GetLastErrorCode();
		if (Error == SE_EADDRINUSE)
		{
			failure_text_ = FString::Printf(TEXT("Port %d is in use by another program"), int32(requested_port_));
		}
		else
		{
			failure_text_ = FString::Printf(TEXT("Cannot open port %d: %s"), int32(requested_port_), Sockets->GetSocketError(Error));
		}
		state_ = EState::Failed;
		return;
	}
	bound_port_ = static_cast<uint16>(socket_->GetPortNo());
	subject_key_ = FLiveLinkSubjectKey(InSourceGuid, FName(*FString::Printf(TEXT("Kelvimo %d"), int32(GetPort()))));

	state_ = EState::Listening;
	thread_ = FRunnableThread::Create(this, TEXT("KelvimoSourceReceiver"));
	if (!thread_)
	{
		close_socket();
		failure_text_ = FString::Printf(TEXT("Cannot receive on port %d: no thread could be started"), int32(GetPort()));
		state_ = EState::Failed;
	}
}

void FKelvimoSource::InitializeSettings(ULiveLinkSourceSettings* /*Settings*/)
{
	// The port is fixed when the source is made; nothing in the settings changes how it receives.
}

bool FKelvimoSource::IsSourceStillValid() const
{
	const EState Current = state_.load();
	return Current == EState::Idle || Current == EState::Listening;
}

bool FKelvimoSource::RequestSourceShutdown()
{
	b_stopping_ = true;
	if (thread_)
	{
		// Live Link asks again until this returns true, so never block the game thread here.
		if (!b_run_finished_.load())
		{
			return false;
		}
		thread_->WaitForCompletion();
		delete thread_;
		thread_ = nullptr;
	}
	close_socket();
	if (client_ != nullptr && b_subject_announced_.exchange(false))
	{
		client_->RemoveSubject_AnyThread(subject_key_);
	}
	if (state_.load() != EState::Failed)
	{
		state_ = EState::Stopped;
	}
	return true;
}

FText FKelvimoSource::GetSourceType() const
{
	return LOCTEXT("SourceType", "Kelvimo");
}

FText FKelvimoSource::GetSourceMachineName() const
{
	return FText::FromString(FIPv4Endpoint(FIPv4Address::Any, GetPort()).ToString());
}

FText FKelvimoSource::GetSourceStatus() const
{
	const int32 ShownPort = GetPort();
	switch (state_.load())
	{
	case EState::Idle:
		return FText::FromString(FString::Printf(TEXT("Not listening yet on port %d"), ShownPort));
	case EState::Failed:
		return FText::FromString(failure_text_);
	case EState::Stopped:
		return FText::FromString(FString::Printf(TEXT("Stopped (port %d)"), ShownPort));
	case EState::Listening:
	default:
		break;
	}

	const uint64 Rejected = rejected_count_.load();
	if (frame_count_.load() == 0)
	{
		if (Rejected > 0)
		{
			return FText::FromString(FString::Printf(TEXT("Not VMC: %llu %s rejected"), static_cast<unsigned long long>(Rejected), Rejected == 1 ? TEXT("datagram") : TEXT("datagrams")));
		}
		if (datagram_count_.load() > 0)
		{
			return FText::FromString(FString::Printf(TEXT("No body pose in what arrives on port %d"), ShownPort));
		}
		return FText::FromString(FString::Printf(TEXT("Waiting for data on port %d"), ShownPort));
	}

	const double Silence = FPlatformTime::Seconds() - last_frame_time_.load();
	const double Rate = frame_rate_.load();
	FString Text;
	if (Silence > SilenceSeconds)
	{
		Text = FString::Printf(TEXT("No data for %d s (last from %s)"), static_cast<int32>(Silence), *describe_last_sender());
	}
	else if (Rate > 0.0)
	{
		Text = FString::Printf(TEXT("Receiving at %.0f fps from %s"), Rate, *describe_last_sender());
	}
	else
	{
		// One frame so far: no rate to tell yet.
		Text = FString::Printf(TEXT("Receiving from %s"), *describe_last_sender());
	}
	if (Rejected > 0)
	{
		Text += FString::Printf(TEXT(", %llu rejected"), static_cast<unsigned long long>(Rejected));
	}
	return FText::FromString(Text);
}

uint32 FKelvimoSource::Run()
{
	kelvimo_vmc::FVmcStream Stream;
	TArray<uint8> Buffer;
	Buffer.SetNumUninitialized(MaxDatagramSize);
	TSharedRef<FInternetAddr> Sender = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->CreateInternetAddr();
	while (!b_stopping_.load())
	{
		if (!socket_->Wait(ESocketWaitConditions::WaitForRead, FTimespan::FromMilliseconds(ReceiveWaitMilliseconds)))
		{
			continue;
		}
		int32 BytesRead = 0;
		while (!b_stopping_.load() && socket_->RecvFrom(Buffer.GetData(), Buffer.Num(), BytesRead, *Sender))
		{
			uint32 SenderIp = 0;
			Sender->GetIp(SenderIp);
			read_datagram(Stream, Buffer.GetData(), BytesRead, SenderIp, Sender->GetPort());
		}
	}
	b_run_finished_ = true;
	return 0;
}

void FKelvimoSource::read_datagram(kelvimo_vmc::FVmcStream& Stream, const uint8* Data, const int32 Size, const uint32 SenderIp, const int32 SenderPort)
{
	switch (Stream.read_datagram(Data, static_cast<size_t>(Size)))
	{
	case kelvimo_vmc::EDatagramResult::Rejected:
		++rejected_count_;
		break;
	case kelvimo_vmc::EDatagramResult::NoFrame:
		break;
	case kelvimo_vmc::EDatagramResult::Frame:
		last_sender_ = (static_cast<uint64>(SenderIp) << 32) | static_cast<uint64>(static_cast<uint16>(SenderPort));
		push_frame(Stream);
		note_frame(FPlatformTime::Seconds());
		break;
	}
	// Counted last: whoever sees the count also sees everything this datagram changed.
	++datagram_count_;
}

void FKelvimoSource::push_static_data()
{
	FLiveLinkStaticDataStruct StaticData(FLiveLinkSkeletonStaticData::StaticStruct());
	FLiveLinkSkeletonStaticData& Skeleton = *StaticData.Cast<FLiveLinkSkeletonStaticData>();
	TArray<FName> Names;
	TArray<int32> Parents;
	for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
	{
		Names.Add(kelvimo_bones::joint(Joint));
		Parents.Add(kelvimo_joints::joints[Joint].parent);
	}
	Skeleton.SetBoneNames(Names);
	Skeleton.SetBoneParents(Parents);
	client_->PushSubjectStaticData_AnyThread(subject_key_, ULiveLinkAnimationRole::StaticClass(), MoveTemp(StaticData));
	b_subject_announced_ = true;
}

void FKelvimoSource::push_frame(const kelvimo_vmc::FVmcStream& Stream)
{
	if (client_ == nullptr)
	{
		return;
	}
	// Static data resets the subject's buffered frames, so it goes once, before the first frame.
	if (!b_subject_announced_.load())
	{
		push_static_data();
	}

	// WorldTime keeps its default, the moment the frame was made, which is when it arrived.
	FLiveLinkFrameDataStruct FrameData(FLiveLinkAnimationFrameData::StaticStruct());
	FLiveLinkAnimationFrameData& Frame = *FrameData.Cast<FLiveLinkAnimationFrameData>();
	Frame.Transforms.Reserve(kelvimo_bones::joint_count);
	for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
	{
		const kelvimo_vmc::FJointTransform& Pose = Stream.joint(Joint);
		const FQuat Rotation(Pose.rotation.x, Pose.rotation.y, Pose.rotation.z, Pose.rotation.w);
		const FVector Translation(Pose.translation.x, Pose.translation.y, Pose.translation.z);
		Frame.Transforms.Add(FTransform(Rotation, Translation));
	}
	client_->PushSubjectFrameData_AnyThread(subject_key_, MoveTemp(FrameData));
	++frame_count_;
}

void FKelvimoSource::note_frame(const double Now)
{
	last_frame_time_ = Now;
	if (rate_window_frames_ == 0 || Now - rate_window_start_ > SilenceSeconds)
	{
		// First frame, or the first after a silence: a rate across the gap would mean nothing.
		rate_window_start_ = Now;
		rate_window_frames_ = 1;
		frame_rate_ = 0.0;
		b_rate_measured_ = false;
		return;
	}
	++rate_window_frames_;
	const double Elapsed = Now - rate_window_start_;
	const bool bWindowFull = Elapsed >= RateWindowSeconds;
	// Until a whole window has passed, the part of it seen so far gives a first estimate.
	if (bWindowFull || !b_rate_measured_)
	{
		frame_rate_ = static_cast<double>(rate_window_frames_ - 1) / Elapsed;
	}
	if (bWindowFull)
	{
		b_rate_measured_ = true;
		rate_window_start_ = Now;
		rate_window_frames_ = 1;
	}
}

FString FKelvimoSource::describe_last_sender() const
{
	const uint64 Sender = last_sender_.load();
	const FIPv4Address Address(static_cast<uint32>(Sender >> 32));
	return FIPv4Endpoint(Address, static_cast<uint16>(Sender & 0xffff)).ToString();
}

void FKelvimoSource::close_socket()
{
	if (socket_)
	{
		socket_->Close();
		ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->DestroySocket(socket_);
		socket_ = nullptr;
	}
}

#undef LOCTEXT_NAMESPACE
