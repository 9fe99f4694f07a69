// Copyright kelvimo. All Rights Reserved.

#include "kelvimo_source.h"

#include "Common/UdpSocketBuilder.h"
#include "HAL/PlatformTime.h"
#include "HAL/RunnableThread.h"
#include "ILiveLinkClient.h"
#include "IPAddress.h"
#include "Interfaces/IPv4/IPv4Address.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"
#include "Misc/ScopeLock.h"
#include "Roles/LiveLinkAnimationRole.h"
#include "Roles/LiveLinkAnimationTypes.h"
#include "SocketSubsystem.h"
#include "Sockets.h"
#include "kelvimo_bones.h"
#include "kelvimo_joints.h"
#include "system_drops.h"
#include "vmc_receiver.h"

#include <string>

#define LOCTEXT_NAMESPACE "KelvimoSource"

namespace
{
	// Largest UDP payload; a datagram that does not fit would be cut short.
	constexpr int32 max_datagram_size = 65536;

	// How long the receiving thread sleeps on the socket at most before it looks at the stop flag
	// again; this bounds how long a shutdown request waits. It wakes sooner when a frame whose sender
	// went quiet is due.
	constexpr double receive_wait_seconds = 0.02;

	// How often the system's count of dropped datagrams is read.
	constexpr double system_drops_period_seconds = 1.0;

	// Set and read on the game thread only, like every other call Live Link makes on a source.
	TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe>& CurrentInstance()
	{
		static TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Instance;
		return Instance;
	}
}

/**
 * What the receiver completed while the source's lock was held, pushed to Live Link once it is
 * released: the client is never called with the source's lock held.
 */
class FKelvimoSource::FFramesToPush : public kelvimo_vmc::IVmcFrameSink
{
public:
	virtual void on_frame(const kelvimo_vmc::FVmcFrame& Frame) override
	{
		// WorldTime keeps its default, the moment the frame was made, which is when it arrived.
		FLiveLinkFrameDataStruct& FrameData = Frames.Emplace_GetRef(FLiveLinkAnimationFrameData::StaticStruct());
		FLiveLinkAnimationFrameData& Pose = *FrameData.Cast<FLiveLinkAnimationFrameData>();
		Pose.Transforms.Reserve(kelvimo_bones::joint_count);
		for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
		{
			const kelvimo_vmc::FJointTransform& Transform = Frame.joints[Joint];
			const FQuat Rotation(Transform.rotation.x, Transform.rotation.y, Transform.rotation.z, Transform.rotation.w);
			const FVector Translation(Transform.translation.x, Transform.translation.y, Transform.translation.z);
			Pose.Transforms.Add(FTransform(Rotation, Translation));
		}
	}

	TArray<FLiveLinkFrameDataStruct> Frames;
};

FKelvimoSource::FKelvimoSource(uint16 InPort)
	: requested_port_(InPort)
	, receiver_(MakeUnique<kelvimo_vmc::FVmcReceiver>())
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

TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> FKelvimoSource::get_instance()
{
	return CurrentInstance();
}

uint16 FKelvimoSource::get_port() const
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
	FScopeLock Lock(&receiver_lock_);
	return receiver_->datagrams_read();
}

uint64 FKelvimoSource::get_frame_count() const
{
	return frames_pushed_.load();
}

uint64 FKelvimoSource::get_rejected_count() const
{
	FScopeLock Lock(&receiver_lock_);
	return receiver_->rejected();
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
		.WithReceiveBufferSize(4 * max_datagram_size)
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
	subject_key_ = FLiveLinkSubjectKey(InSourceGuid, FName(*FString::Printf(TEXT("Kelvimo %d"), int32(get_port()))));

	state_ = EState::Listening;
	thread_ = FRunnableThread::Create(this, TEXT("KelvimoSourceReceiver"));
	if (!thread_)
	{
		close_socket();
		failure_text_ = FString::Printf(TEXT("Cannot receive on port %d: no thread could be started"), int32(get_port()));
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
	return FText::FromString(FIPv4Endpoint(FIPv4Address::Any, get_port()).ToString());
}

FText FKelvimoSource::GetSourceStatus() const
{
	return get_status_at(FPlatformTime::Seconds());
}

FText FKelvimoSource::get_status_at(const double Now) const
{
	const int32 ShownPort = get_port();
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
	std::string Text;
	{
		FScopeLock Lock(&receiver_lock_);
		Text = receiver_->describe(Now, static_cast<uint16>(ShownPort));
	}
	return FText::FromString(FString(Text.c_str()));
}

uint32 FKelvimoSource::Run()
{
	TArray<uint8> Buffer;
	Buffer.SetNumUninitialized(max_datagram_size);
	TSharedRef<FInternetAddr> Sender = ISocketSubsystem::Get(PLATFORM_SOCKETSUBSYSTEM)->CreateInternetAddr();
	FFramesToPush Pushes;
	double NextSystemDropsRead = 0.0;
	while (!b_stopping_.load())
	{
		double Deadline = 0.0;
		{
			FScopeLock Lock(&receiver_lock_);
			Deadline = receiver_->next_deadline();
		}
		const double WaitSeconds = FMath::Clamp(Deadline - FPlatformTime::Seconds(), 0.0, receive_wait_seconds);
		if (socket_->Wait(ESocketWaitConditions::WaitForRead, FTimespan::FromMilliseconds(WaitSeconds * 1000.0)))
		{
			int32 BytesRead = 0;
			while (!b_stopping_.load() && socket_->RecvFrom(Buffer.GetData(), Buffer.Num(), BytesRead, *Sender))
			{
				uint32 SenderIp = 0;
				Sender->GetIp(SenderIp);
				const kelvimo_vmc::FSenderAddress From{SenderIp, static_cast<uint16>(Sender->GetPort())};
				{
					FScopeLock Lock(&receiver_lock_);
					receiver_->read_datagram(Buffer.GetData(), static_cast<size_t>(BytesRead), From, FPlatformTime::Seconds(), Pushes);
				}
				push_frames(Pushes);
			}
		}

		const double Now = FPlatformTime::Seconds();
		{
			FScopeLock Lock(&receiver_lock_);
			receiver_->note_time(Now, Pushes);
		}
		push_frames(Pushes);
		if (Now >= NextSystemDropsRead)
		{
			NextSystemDropsRead = Now + system_drops_period_seconds;
			uint64_t Drops = 0;
			if (kelvimo_vmc::read_system_drops(get_port(), Drops))
			{
				FScopeLock Lock(&receiver_lock_);
				receiver_->note_system_drops(Drops);
			}
		}
	}
	b_run_finished_ = true;
	return 0;
}

void FKelvimoSource::push_frames(FFramesToPush& Pushes)
{
	if (Pushes.Frames.Num() == 0)
	{
		return;
	}
	if (client_ != nullptr)
	{
		// Static data resets the subject's buffered frames, so it goes once, before the first frame.
		if (!b_subject_announced_.load())
		{
			push_static_data();
		}
		for (FLiveLinkFrameDataStruct& Frame : Pushes.Frames)
		{
			client_->PushSubjectFrameData_AnyThread(subject_key_, MoveTemp(Frame));
		}
	}
	frames_pushed_ += static_cast<uint64>(Pushes.Frames.Num());
	Pushes.Frames.Reset();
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
