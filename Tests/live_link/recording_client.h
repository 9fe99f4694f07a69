// The stand-in's Live Link client, keeping a copy of every frame a source pushes (the client itself
// keeps only what its buffer holds) and able to hold the pushing thread back, as a busy game thread
// holding the client's lock would.

#pragma once

#include "CoreMinimal.h"
#include "LiveLinkClient.h"
#include "Roles/LiveLinkAnimationTypes.h"
#include "kelvimo_joints.h"
#include "kelvimo_math.h"
#include "vmc_performer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace kelvimo_tests
{
	class FRecordingClient : public FLiveLinkClient
	{
	public:
		virtual void PushSubjectFrameData_AnyThread(const FLiveLinkSubjectKey& SubjectKey, FLiveLinkFrameDataStruct&& FrameData) override
		{
			{
				std::unique_lock<std::mutex> Lock(Mutex);
				if (const FLiveLinkAnimationFrameData* Frame = FrameData.Cast<FLiveLinkAnimationFrameData>())
				{
					FExpectedPose Pose;
					for (int32 Joint = 0; Joint < Frame->Transforms.Num() && Joint < kelvimo_joints::joint_count; ++Joint)
					{
						const FVector Translation = Frame->Transforms[Joint].GetTranslation();
						const FQuat Rotation = Frame->Transforms[Joint].GetRotation();
						Pose[std::size_t(Joint)] = kelvimo_math::FRigidTransform{
							kelvimo_math::FPoseVector{Translation.X, Translation.Y, Translation.Z}, kelvimo_math::FPoseQuat{Rotation.X, Rotation.Y, Rotation.Z, Rotation.W}};
					}
					Frames.push_back(Pose);
				}
				++Pushes;
				Changed.notify_all();
				// Bounded, so a test that forgets to let go fails instead of hanging.
				Changed.wait_for(Lock, std::chrono::seconds(20), [this] {
					return !bHolding;
				});
			}
			FLiveLinkClient::PushSubjectFrameData_AnyThread(SubjectKey, MoveTemp(FrameData));
		}

		/** The frames pushed so far, oldest first. */
		std::vector<FExpectedPose> GetFrames() const
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Frames;
		}

		/** From now on a push waits until Release (the pushing thread stops reading its socket). */
		void Hold()
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			bHolding = true;
		}

		void Release()
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			bHolding = false;
			Changed.notify_all();
		}

		/** Waits until Count frames were pushed (a pushing thread held back counts); false at the bound. */
		bool WaitForPushes(const std::size_t Count, const std::chrono::milliseconds Bound = std::chrono::milliseconds(5000))
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			return Changed.wait_for(Lock, Bound, [&] {
				return Pushes >= Count;
			});
		}

	private:
		mutable std::mutex Mutex;
		std::condition_variable Changed;
		std::vector<FExpectedPose> Frames;
		std::size_t Pushes = 0;
		bool bHolding = false;
	};
} // namespace kelvimo_tests
