// Copyright kelvimo. All Rights Reserved.

// One evaluation of the pose node for skeletons of 25, 70 and 250 bones, as the animation instance
// runs it (the stand-in's engine: input pose, PreUpdate, the node through its base, the base's blend in
// component space), reading the latest frame of a real Kelvimo source through the Live Link client,
// finding the character's facing in its input and solving: everything the node does each frame.
// The floor, measured in the same run on the same skeleton and input: a skeletal control through the
// same base that writes the same 24 bones' component-space transforms from fixed values, which is
// the least any control that sets those bones pays (the input pose, the base's update and blend).
// The skeletons are a T-posed body with all 24 joints mapped, grown the way production rigs grow: a
// quarter of the extra bones sit between two mapped bones (twist and extra spine bones, which the node
// must carry), the rest hang below mapped bones (fingers, face), which the engine moves with their
// parents and the node never visits.
// Goals: an evaluation costs at most 1.5 times the floor at each size, its cost grows at most
// linearly with the bone count, and it allocates nothing of its own: no more blocks per evaluation than
// the floor and one bare Live Link read together (Live Link hands a frame out as a copy, whoever reads
// it; every allocation of the process is counted, the engine's FMemory too). The run ends with the
// figures and fails when a goal is missed. The node is judged twice: finding the frame it saw
// before (the engine evaluates faster than frames arrive) and finding a new frame every evaluation.
// Also reported, without a goal: the node's engine-free solve alone, against a plain copy of the
// transforms it reads (what the math costs, with no engine around it).

#include "Animation/AnimInstanceProxy.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/Skeleton.h"
#include "BonePose.h"
#include "CoreMinimal.h"
#include "LiveLinkClient.h"
#include "ReferenceSkeleton.h"
#include "Roles/LiveLinkAnimationRole.h"
#include "Roles/LiveLinkAnimationTypes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "kelvimo_joints.h"
#include "kelvimo_pose_node.h"
#include "kelvimo_source.h"
#include "osc_test_writer.h"
#include "pose_solver.h"
#include "standin/anim_evaluation.h"
#include "allocation_count.h"
#include "loopback_port.h"
#include "verdict_reporter.h"
#include "vmc_stream.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
	using kelvimo_pose::FPoseQuat;
	using kelvimo_pose::FPoseTransform;
	using kelvimo_pose::FPoseVector;
	using kelvimo_pose::joint_count;
	using kelvimo_pose::none;

	constexpr double ratio_goal = 1.5;
	constexpr int64_t sizes[] = {25, 70, 250};

	FPoseQuat turn(const double X, const double Y, const double Z, const double Degrees)
	{
		const double Length = std::sqrt(X * X + Y * Y + Z * Z);
		const double Half = 0.5 * Degrees * 3.14159265358979323846 / 180.0;
		const double S = std::sin(Half) / Length;
		return FPoseQuat{X * S, Y * S, Z * S, std::cos(Half)};
	}

	struct FTreeBone
	{
		int32_t parent;
		int32_t joint;
		FPoseVector offset;
	};

	struct FSkeleton
	{
		std::vector<int32_t> parents;
		std::vector<FPoseTransform> pose;
		std::array<int32_t, joint_count> joint_bones;
	};

	// The body: root, then the 24 joints' bones with their stream parents, offsets in centimetres.
	std::vector<FTreeBone> body()
	{
		const int32_t Parents[joint_count] = {-1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 12, 13, 14, 16, 17, 18, 19, 20, 21};
		const FPoseVector Offsets[joint_count] = {{0, 0, 96}, {0, -9, -4}, {0, 9, -4}, {0, 0, 10}, {0, 0, -44}, {0, 0, -44}, {0, 0, 14}, {0, 0, -42}, {0, 0, -42}, {0, 0, 14}, {14, 0, -6}, {14, 0, -6}, {0, 0, 16}, {0, -4, 12}, {0, 4, 12}, {0, 0, 10}, {0, -14, 0}, {0, 14, 0}, {0, -28, 0}, {0, 28, 0}, {0, -26, 0}, {0, 26, 0}, {0, -10, 0}, {0, 10, 0}};
		std::vector<FTreeBone> Tree{{none, none, {0, 0, 0}}};
		for (int32_t Joint = 0; Joint < joint_count; ++Joint)
		{
			Tree.push_back({Parents[Joint] + 1, Joint, Offsets[Joint]});
		}
		return Tree;
	}

	FSkeleton make_skeleton(const int32_t BoneCount)
	{
		std::vector<FTreeBone> Tree = body();
		int32_t Next = 2;
		for (int32_t Extra = 0; int32_t(Tree.size()) < BoneCount; ++Extra)
		{
			// Round the mapped bones below the pelvis (tree entries 2 to 24).
			const int32_t Mapped = 2 + (Next++ % (joint_count - 1));
			if (Extra % 4 == 0)
			{
				// Between the mapped bone and its parent, halfway along.
				const FTreeBone Child = Tree[Mapped];
				const FPoseVector Half{0.5 * Child.offset.x, 0.5 * Child.offset.y, 0.5 * Child.offset.z};
				Tree.push_back({Child.parent, none, Half});
				Tree[Mapped].parent = int32_t(Tree.size()) - 1;
				Tree[Mapped].offset = Half;
			}
			else
			{
				// A short chain below it, like a finger.
				const int32_t Parent = Extra % 4 == 1 ? Mapped : int32_t(Tree.size()) - 1;
				Tree.push_back({Parent, none, {2.0, 0.5, -1.0}});
			}
		}

		// Parents first, as the engine's compact order has them.
		std::vector<std::vector<int32_t>> Children(Tree.size());
		for (size_t Bone = 1; Bone < Tree.size(); ++Bone)
		{
			Children[Tree[Bone].parent].push_back(int32_t(Bone));
		}
		FSkeleton Skeleton;
		Skeleton.joint_bones.fill(none);
		std::vector<FPoseVector> Positions;
		const std::function<void(int32_t, int32_t)> Visit = [&](const int32_t TreeBone, const int32_t Parent) {
			const int32_t Bone = int32_t(Skeleton.parents.size());
			const FTreeBone& Entry = Tree[TreeBone];
			const FPoseVector Base = Parent == none ? FPoseVector{} : Positions[Parent];
			Positions.push_back({Base.x + Entry.offset.x, Base.y + Entry.offset.y, Base.z + Entry.offset.z});
			Skeleton.parents.push_back(Parent);
			const FPoseQuat Orientation = turn(1.0, 0.3 * Bone, 0.7, 10.0 + Bone);
			Skeleton.pose.push_back(FPoseTransform{Orientation, Positions.back(), {1.0, 1.0, 1.0}});
			if (Entry.joint != none)
			{
				Skeleton.joint_bones[Entry.joint] = Bone;
			}
			for (const int32_t Child : Children[TreeBone])
			{
				Visit(Child, Bone);
			}
		};
		Visit(0, none);
		return Skeleton;
	}

	kelvimo_pose::FJointFrame make_frame()
	{
		const int32_t Parents[joint_count] = {-1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 12, 13, 14, 16, 17, 18, 19, 20, 21};
		kelvimo_pose::FJointFrame Frame{};
		for (int32_t Joint = 0; Joint < joint_count; ++Joint)
		{
			Frame.parents[Joint] = Parents[Joint];
			Frame.rotations[Joint] = turn(std::sin(1.3 * Joint) + 0.1, std::cos(0.7 * Joint), 0.5, 7.0 + 3.0 * Joint);
			Frame.translations[Joint] = FPoseVector{0.0, 2.0, -5.0};
		}
		Frame.translations[0] = FPoseVector{31.0, -12.5, 88.0};
		return Frame;
	}

	// The same skeleton as the engine holds it: bones named "bone_<index>", local reference transforms.
	USkeleton* make_engine_skeleton(const FSkeleton& Skeleton)
	{
		USkeleton* Result = NewObject<USkeleton>(GetTransientPackage());
		Result->AddToRoot();
		FReferenceSkeletonModifier Modifier(Result);
		for (size_t Bone = 0; Bone < Skeleton.pose.size(); ++Bone)
		{
			const auto engine_transform = [&](const size_t Index) {
				const FPoseTransform& Pose = Skeleton.pose[Index];
				return FTransform(FQuat(Pose.rotation.x, Pose.rotation.y, Pose.rotation.z, Pose.rotation.w), FVector(Pose.translation.x, Pose.translation.y, Pose.translation.z));
			};
			const int32_t Parent = Skeleton.parents[Bone];
			const FTransform Local = Parent == none ? engine_transform(Bone) : engine_transform(Bone).GetRelativeTransform(engine_transform(size_t(Parent)));
			const FString Name = FString::Printf(TEXT("bone_%d"), int32(Bone));
			Modifier.Add(FMeshBoneInfo(FName(*Name), Name, Parent), Local);
		}
		return Result;
	}

	// One VMC frame of the 24 joints, each turned a little, as a sender writes it; another Take gives
	// another frame, every joint turned a little further.
	kelvimo_tests::FBytes make_datagram(const int32_t Take)
	{
		using namespace kelvimo_tests;
		std::vector<FBytes> Elements;
		Elements.push_back(vmc_root(0.3f, 0.0f, -0.1f, 0.0f, 0.0f, 0.0f, 1.0f));
		for (int32_t Joint = 0; Joint < kelvimo_vmc::joint_count; ++Joint)
		{
			const float Angle = 0.05f + 0.03f * float(Joint) + 0.01f * float(Take);
			Elements.push_back(vmc_bone(kelvimo_joints::joints[Joint].humanoid_bone, 0.0f, Joint == 0 ? 0.95f : 0.1f, 0.0f, std::sin(Angle), 0.2f * std::sin(Angle), 0.0f, std::cos(Angle)));
		}
		Elements.push_back(vmc_ok(1));
		return bundle(Elements);
	}

	// Kelvimo sources on the Live Link client, each of which has received one frame of its own (a
	// different take each); the first is made the plug-in's current one. The node reads the current
	// one's frame as it reads a live feed's latest frame, so making another source current hands the
	// node a new frame, as a feed does that sends faster than the engine evaluates.
	class FLiveFeed
	{
	public:
		explicit FLiveFeed(const int32_t SourceCount = 1)
		{
			const int Descriptor = ::socket(AF_INET, SOCK_DGRAM, 0);
			bReady = true;
			for (int32_t Take = 0; Take < SourceCount && bReady; ++Take)
			{
				sources.push_back(MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(kelvimo_bench::free_port()));
				const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe>& Source = sources.back();
				client.AddSource(Source);
				const kelvimo_tests::FBytes Datagram = make_datagram(Take);
				sockaddr_in Addr = {};
				Addr.sin_family = AF_INET;
				Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
				Addr.sin_port = htons(Source->get_port());
				const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
				FLiveLinkSubjectFrameData Frame;
				bool bArrived = false;
				while (!bArrived && std::chrono::steady_clock::now() < Deadline)
				{
					::sendto(Descriptor, Datagram.data(), Datagram.size(), 0, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr));
					std::this_thread::sleep_for(std::chrono::milliseconds(5));
					client.ForceTick();
					bArrived = client.EvaluateFrame_AnyThread(Source->get_subject_name(), ULiveLinkAnimationRole::StaticClass(), Frame);
				}
				bReady = bArrived;
			}
			::close(Descriptor);
			FKelvimoSource::SetInstance(sources.front());
		}

		~FLiveFeed()
		{
			FKelvimoSource::SetInstance(nullptr);
			for (const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe>& Source : sources)
			{
				while (!Source->RequestSourceShutdown())
				{
					std::this_thread::sleep_for(std::chrono::milliseconds(1));
				}
			}
		}

		// What the node does first each evaluation: Live Link's copy of the latest frame.
		bool read(FLiveLinkSubjectFrameData& OutFrame)
		{
			return client.EvaluateFrame_AnyThread(sources.front()->get_subject_name(), ULiveLinkAnimationRole::StaticClass(), OutFrame);
		}

		// Makes the Index-th source the plug-in's current one.
		void make_current(const size_t Index)
		{
			FKelvimoSource::SetInstance(sources[Index]);
		}

		bool bReady = false;

	private:
		FLiveLinkClient client;
		std::vector<TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe>> sources;
	};

	// The node's input: the skeleton's reference pose, as the node before it would hand it over.
	void fill_input(FComponentSpacePoseContext& Output)
	{
		Output.ResetToRefPose();
	}

	struct FEngineFixture
	{
		explicit FEngineFixture(const int32_t BoneCount)
			: skeleton(make_skeleton(BoneCount))
			, engine_skeleton(make_engine_skeleton(skeleton))
		{
			for (int32_t Joint = 0; Joint < joint_count; ++Joint)
			{
				node.bone_map[Joint].BoneName = FName(*FString::Printf(TEXT("bone_%d"), skeleton.joint_bones[Joint]));
			}
			// The blueprint compile prepares the bone map.
			node.InitBoneMap();
			evaluator = std::make_unique<standin::FSkeletalControlEvaluator>(node, *engine_skeleton);
		}

		~FEngineFixture()
		{
			evaluator.reset();
			engine_skeleton->RemoveFromRoot();
		}

		FSkeleton skeleton;
		USkeleton* engine_skeleton;
		FKelvimoPoseNode node;
		std::unique_ptr<standin::FSkeletalControlEvaluator> evaluator;
	};

	// The floor: a skeletal control that sets the same 24 bones, from transforms it holds, through the
	// same base (its update, the input pose, the blend in component space).
	struct FFixedTransformsControl : public FAnimNode_SkeletalControlBase
	{
		TArray<FBoneTransform> fixed;

	protected:
		virtual bool IsValidToEvaluate(const USkeleton* Skeleton, const FBoneContainer& RequiredBones) override
		{
			(void)Skeleton;
			(void)RequiredBones;
			return true;
		}

		virtual void EvaluateSkeletalControl_AnyThread(FComponentSpacePoseContext& Output, TArray<FBoneTransform>& OutBoneTransforms) override
		{
			(void)Output;
			for (const FBoneTransform& Bone : fixed)
			{
				OutBoneTransforms.Add(Bone);
			}
		}
	};

	// Blocks allocated per iteration, as a counter: the average over the run.
	benchmark::Counter allocations_per_iteration(const uint64_t Allocations)
	{
		return benchmark::Counter(double(Allocations), benchmark::Counter::kAvgIterations);
	}

	void floor_fixed_control(benchmark::State& State)
	{
		FEngineFixture Fixture(int32_t(State.range(0)));
		FLiveFeed Feed;
		if (!Feed.bReady)
		{
			State.SkipWithError("the source's frame did not reach Live Link");
			return;
		}
		// The values the node writes for this frame, taken once from its own evaluation.
		FFixedTransformsControl Control;
		{
			const standin::FAnimEvaluation Posed = Fixture.evaluator->Evaluate(1.f / 60.f);
			std::vector<int32_t> Bones(Fixture.skeleton.joint_bones.begin(), Fixture.skeleton.joint_bones.end());
			std::sort(Bones.begin(), Bones.end());
			for (const int32_t Bone : Bones)
			{
				Control.fixed.Add(FBoneTransform(FCompactPoseBoneIndex(Bone), Posed.ComponentSpace[Bone]));
			}
		}
		standin::FSkeletalControlEvaluator Evaluator(Control, *Fixture.engine_skeleton);
		FAnimInstanceProxy& Proxy = Evaluator.GetProxy();
		uint64_t Allocations = 0;
		for (auto _ : State)
		{
			const uint64_t Before = kelvimo_bench::allocations();
			Control.Update_AnyThread(FAnimationUpdateContext(&Proxy, 1.f / 60.f));
			FComponentSpacePoseContext Output(&Proxy);
			Control.EvaluateComponentSpace_AnyThread(Output);
			benchmark::DoNotOptimize(&Output);
			benchmark::ClobberMemory();
			Allocations += kelvimo_bench::allocations() - Before;
		}
		State.counters["bones"] = double(Fixture.skeleton.parents.size());
		State.counters["allocs_per_eval"] = allocations_per_iteration(Allocations);
	}

	// Live Link's copy of the latest frame alone: what any node that reads Live Link pays.
	void live_link_read(benchmark::State& State)
	{
		FLiveFeed Feed;
		if (!Feed.bReady)
		{
			State.SkipWithError("the source's frame did not reach Live Link");
			return;
		}
		uint64_t Allocations = 0;
		for (auto _ : State)
		{
			const uint64_t Before = kelvimo_bench::allocations();
			FLiveLinkSubjectFrameData Frame;
			benchmark::DoNotOptimize(Feed.read(Frame));
			benchmark::ClobberMemory();
			Allocations += kelvimo_bench::allocations() - Before;
		}
		State.counters["allocs_per_eval"] = allocations_per_iteration(Allocations);
	}

	// Every evaluation of the node, as the engine runs it: PreUpdate on the game thread, then update and
	// evaluation on a worker, the input pose made by the node before it. With NewFrames, each evaluation
	// finds a frame other than the one before (two sources' frames in turn: the worst case for a node
	// that keeps what it solved for a frame); else the engine evaluates faster than frames arrive and
	// finds the same frame again.
	void evaluate_node(benchmark::State& State, const bool bNewFrames)
	{
		FEngineFixture Fixture(int32_t(State.range(0)));
		FLiveFeed Feed(bNewFrames ? 2 : 1);
		if (!Feed.bReady)
		{
			State.SkipWithError("the source's frame did not reach Live Link");
			return;
		}
		FAnimInstanceProxy& Proxy = Fixture.evaluator->GetProxy();
		UAnimInstance* Instance = Fixture.evaluator->GetAnimInstance();
		FKelvimoPoseNode& Node = Fixture.node;

		// The node must move the pose, or what is measured is its early way out.
		{
			FComponentSpacePoseContext Output(&Proxy);
			Node.PreUpdate(Instance);
			Node.Update_AnyThread(FAnimationUpdateContext(&Proxy, 1.f / 60.f));
			Node.EvaluateComponentSpace_AnyThread(Output);
			FComponentSpacePoseContext Reference(&Proxy);
			fill_input(Reference);
			const FCompactPoseBoneIndex Driven(Fixture.skeleton.joint_bones[joint_count - 1]);
			if (Output.Pose.GetComponentSpaceTransform(Driven).Equals(Reference.Pose.GetComponentSpaceTransform(Driven), 1e-6))
			{
				State.SkipWithError("the node left the pose as it was");
				return;
			}
		}

		uint64_t Allocations = 0;
		size_t Evaluation = 0;
		for (auto _ : State)
		{
			const uint64_t Before = kelvimo_bench::allocations();
			if (bNewFrames)
			{
				Feed.make_current(++Evaluation % 2);
			}
			Node.PreUpdate(Instance);
			Node.Update_AnyThread(FAnimationUpdateContext(&Proxy, 1.f / 60.f));
			FComponentSpacePoseContext Output(&Proxy);
			Node.EvaluateComponentSpace_AnyThread(Output);
			benchmark::DoNotOptimize(&Output);
			benchmark::ClobberMemory();
			Allocations += kelvimo_bench::allocations() - Before;
		}
		State.counters["bones"] = double(Fixture.skeleton.parents.size());
		State.counters["allocs_per_eval"] = allocations_per_iteration(Allocations);
	}

	void evaluate_pose_node(benchmark::State& State)
	{
		evaluate_node(State, false);
	}

	void evaluate_pose_node_new_frames(benchmark::State& State)
	{
		evaluate_node(State, true);
	}

	// The engine-free solve alone against a plain copy of the transforms: reported, not judged.
	void copy_transforms(benchmark::State& State)
	{
		const FSkeleton Skeleton = make_skeleton(int32_t(State.range(0)));
		std::vector<FPoseTransform> Copy(Skeleton.pose.size());
		for (auto _ : State)
		{
			// The pose may have changed, as each frame's does, so the copy cannot be hoisted.
			benchmark::ClobberMemory();
			for (size_t Bone = 0; Bone < Skeleton.pose.size(); ++Bone)
			{
				Copy[Bone] = Skeleton.pose[Bone];
			}
			benchmark::DoNotOptimize(Copy.data());
		}
	}

	void solve_pose(benchmark::State& State)
	{
		const FSkeleton Skeleton = make_skeleton(int32_t(State.range(0)));
		const int32_t BoneCount = int32_t(Skeleton.parents.size());
		std::vector<kelvimo_pose::FSolveStep> Steps(BoneCount);
		std::vector<int32_t> Scratch(BoneCount);
		const kelvimo_pose::FPlanSize Size = kelvimo_pose::build_solve_plan({BoneCount, Skeleton.parents.data(), Skeleton.joint_bones.data()}, Steps.data(), Scratch.data());
		std::vector<kelvimo_pose::FStepState> StepState(Size.step_count);
		std::vector<kelvimo_pose::FBoneResult> Results(Size.driven_count);
		const kelvimo_pose::FJointFrame Frame = make_frame();
		if (!Size.b_valid || Size.driven_count != joint_count)
		{
			State.SkipWithError("the generated skeleton does not map every joint");
			return;
		}
		for (auto _ : State)
		{
			benchmark::ClobberMemory();
			benchmark::DoNotOptimize(kelvimo_pose::solve_pose(Steps.data(), Size.step_count, Frame, Skeleton.pose.data(), kelvimo_pose::find_facing(Size.facing_bones, Skeleton.pose.data()), StepState.data(), Results.data()));
			benchmark::DoNotOptimize(Results.data());
		}
		State.counters["steps"] = double(Size.step_count);
	}

	BENCHMARK(floor_fixed_control)->Arg(sizes[0])->Arg(sizes[1])->Arg(sizes[2])->Repetitions(5)->DisplayAggregatesOnly(true);
	BENCHMARK(live_link_read)->Repetitions(5)->DisplayAggregatesOnly(true);
	BENCHMARK(evaluate_pose_node)->Arg(sizes[0])->Arg(sizes[1])->Arg(sizes[2])->Repetitions(5)->DisplayAggregatesOnly(true);
	BENCHMARK(evaluate_pose_node_new_frames)->Arg(sizes[0])->Arg(sizes[1])->Arg(sizes[2])->Repetitions(5)->DisplayAggregatesOnly(true);
	BENCHMARK(copy_transforms)->Arg(sizes[0])->Arg(sizes[1])->Arg(sizes[2])->Repetitions(5)->DisplayAggregatesOnly(true);
	BENCHMARK(solve_pose)->Arg(sizes[0])->Arg(sizes[1])->Arg(sizes[2])->Repetitions(5)->DisplayAggregatesOnly(true);
} // namespace

int main(int ArgCount, char** Args)
{
	benchmark::Initialize(&ArgCount, Args);
	if (benchmark::ReportUnrecognizedArguments(ArgCount, Args))
	{
		return 1;
	}
	// A count of no blocks means nothing unless the count sees blocks: the containers' and FMemory's.
	const uint64_t CountBefore = kelvimo_bench::allocations();
	{
		std::vector<int32_t> Probe(16);
		benchmark::DoNotOptimize(Probe.data());
		void* const Block = FMemory::Malloc(64, 64);
		benchmark::DoNotOptimize(Block);
		FMemory::Free(Block);
	}
	if (kelvimo_bench::allocations() < CountBefore + 2)
	{
		std::printf("pose_bench: the allocation count does not see allocations\n");
		return 1;
	}

	kelvimo_bench::FVerdictReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();

	const auto median = [&Reporter](const std::string& Name, const int32_t Index) -> double {
		const auto Found = Reporter.medians.find(Name + "/" + std::to_string(sizes[Index]));
		return Found == Reporter.medians.end() ? -1.0 : Found->second.GetAdjustedCPUTime();
	};
	const auto allocations = [&Reporter](const std::string& Name, const int32_t Index) -> double {
		return Reporter.counter(Index < 0 ? Name : Name + "/" + std::to_string(sizes[Index]), "allocs_per_eval");
	};

	const double ReadAllocations = allocations("live_link_read", -1);
	if (ReadAllocations < 0.0)
	{
		std::printf("pose_bench: live_link_read must run for a verdict\n");
		return 1;
	}
	bool bAllMet = true;
	// Judged both with the same frame found again and with a new frame each evaluation.
	const struct
	{
		const char* benchmark;
		const char* what;
	} Cases[] = {{"evaluate_pose_node", "the same frame each evaluation"}, {"evaluate_pose_node_new_frames", "a new frame each evaluation"}};
	for (const auto& Case : Cases)
	{
		double NodeTimes[3] = {};
		std::printf("\n%s (%s)\n%6s %14s %14s %10s %12s %22s\n", Case.benchmark, Case.what, "bones", "floor (ns)", "node (ns)", "ratio", "node/bone", "blocks: floor+read/node");
		for (int32_t Index = 0; Index < 3; ++Index)
		{
			const double FloorTime = median("floor_fixed_control", Index);
			const double NodeTime = median(Case.benchmark, Index);
			const double FloorAllocations = allocations("floor_fixed_control", Index);
			const double NodeAllocations = allocations(Case.benchmark, Index);
			if (FloorTime <= 0.0 || NodeTime <= 0.0 || FloorAllocations < 0.0 || NodeAllocations < 0.0)
			{
				std::printf("pose_bench: floor_fixed_control and %s must both run at %lld bones for a verdict\n", Case.benchmark, static_cast<long long>(sizes[Index]));
				return 1;
			}
			NodeTimes[Index] = NodeTime;
			const double Ratio = NodeTime / FloorTime;
			// Nothing of its own: what the floor allocates (the input pose) and what Live Link's copy does.
			const bool bOwnAllocations = NodeAllocations > FloorAllocations + ReadAllocations + 1e-9;
			const bool bMet = Ratio <= ratio_goal && !bOwnAllocations;
			bAllMet = bAllMet && bMet;
			std::printf("%6lld %14.1f %14.1f %9.2fx %10.2f ns %14.1f+%.1f/%.1f  %s\n", static_cast<long long>(sizes[Index]), FloorTime, NodeTime, Ratio, NodeTime / double(sizes[Index]),
				FloorAllocations, ReadAllocations, NodeAllocations, bMet ? "met" : "MISSED");
		}

		// Linear growth: from the smallest skeleton to the largest the cost may grow by the bone count's
		// factor, with a quarter more for noise, never by more.
		const double Growth = NodeTimes[2] / NodeTimes[0];
		const double BoneFactor = double(sizes[2]) / double(sizes[0]);
		const bool bLinear = Growth <= 1.25 * BoneFactor;
		bAllMet = bAllMet && bLinear;
		std::printf("node growth %lld -> %lld bones: %.2fx for %.0fx the bones (goal: at most linear) %s\n", static_cast<long long>(sizes[0]), static_cast<long long>(sizes[2]), Growth, BoneFactor,
			bLinear ? "met" : "MISSED");
	}
	std::printf("node / floor goal: at most %.1fx at every size (medians of CPU time); no block allocated per evaluation beyond the floor's and Live Link's copy of the frame\n", ratio_goal);

	std::printf("\nThe solve alone (no goal): %6s %14s %14s %10s\n", "bones", "copy (ns)", "solve (ns)", "ratio");
	for (int32_t Index = 0; Index < 3; ++Index)
	{
		const double CopyTime = median("copy_transforms", Index);
		const double SolveTime = median("solve_pose", Index);
		if (CopyTime > 0.0 && SolveTime > 0.0)
		{
			std::printf("%27lld %14.1f %14.1f %9.2fx\n", static_cast<long long>(sizes[Index]), CopyTime, SolveTime, SolveTime / CopyTime);
		}
	}
	return bAllMet ? 0 : 1;
}
