// Copyright kelvimo. All Rights Reserved.

// One solve of the pose node's math for skeletons of 25, 70 and 250 bones, against a floor measured in
// the same run: one pass copying the same component-space pose, which is the least any node that reads
// the pose must do. The skeletons are a T-posed body with all 24 joints mapped, grown the way production
// rigs grow: a quarter of the extra bones sit between two mapped bones (twist and extra spine bones,
// which the solve must carry), the rest hang below mapped bones (fingers, face), which the engine moves
// with their parents and the solve never visits.
// Goals: the solve costs at most 2 times the floor at each size, and its cost grows at most linearly
// with the bone count. The run ends with the ratios and fails when a goal is missed.

#include "pose_solver.h"
#include "verdict_reporter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
	using kelvimo_pose::FPoseQuat;
	using kelvimo_pose::FPoseTransform;
	using kelvimo_pose::FPoseVector;
	using kelvimo_pose::joint_count;
	using kelvimo_pose::none;

	constexpr double ratio_goal = 2.0;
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
		std::vector<FPoseQuat> references;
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
		const std::function<void(int32_t, int32_t)> Visit = [&](const int32_t TreeBone, const int32_t Parent)
		{
			const int32_t Bone = int32_t(Skeleton.parents.size());
			const FTreeBone& Entry = Tree[TreeBone];
			const FPoseVector Base = Parent == none ? FPoseVector{} : Positions[Parent];
			Positions.push_back({Base.x + Entry.offset.x, Base.y + Entry.offset.y, Base.z + Entry.offset.z});
			Skeleton.parents.push_back(Parent);
			const FPoseQuat Orientation = turn(1.0, 0.3 * Bone, 0.7, 10.0 + Bone);
			Skeleton.references.push_back(Orientation);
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

	void floor_copy_pose(benchmark::State& State)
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
		State.counters["bones"] = double(Skeleton.pose.size());
	}

	void solve_pose(benchmark::State& State)
	{
		const FSkeleton Skeleton = make_skeleton(int32_t(State.range(0)));
		const int32_t BoneCount = int32_t(Skeleton.parents.size());
		std::vector<kelvimo_pose::FSolveStep> Steps(BoneCount);
		std::vector<int32_t> Scratch(BoneCount);
		const kelvimo_pose::FPlanSize Size = kelvimo_pose::build_solve_plan({BoneCount, Skeleton.parents.data(), Skeleton.references.data(), Skeleton.joint_bones.data()}, Steps.data(), Scratch.data());
		std::vector<kelvimo_pose::FStepState> StepState(Size.step_count);
		std::vector<kelvimo_pose::FBoneResult> Results(Size.driven_count);
		const kelvimo_pose::FJointFrame Frame = make_frame();
		if (!Size.bValid || Size.driven_count != joint_count)
		{
			State.SkipWithError("the generated skeleton does not map every joint");
			return;
		}
		for (auto _ : State)
		{
			benchmark::ClobberMemory();
			benchmark::DoNotOptimize(kelvimo_pose::solve_pose(Steps.data(), Size.step_count, Frame, Skeleton.pose.data(), StepState.data(), Results.data()));
			benchmark::DoNotOptimize(Results.data());
		}
		State.counters["bones"] = double(BoneCount);
		State.counters["steps"] = double(Size.step_count);
	}

	BENCHMARK(floor_copy_pose)->Arg(sizes[0])->Arg(sizes[1])->Arg(sizes[2])->Repetitions(5)->DisplayAggregatesOnly(true);
	BENCHMARK(solve_pose)->Arg(sizes[0])->Arg(sizes[1])->Arg(sizes[2])->Repetitions(5)->DisplayAggregatesOnly(true);
} // namespace

int main(int ArgCount, char** Args)
{
	benchmark::Initialize(&ArgCount, Args);
	if (benchmark::ReportUnrecognizedArguments(ArgCount, Args))
	{
		return 1;
	}
	kelvimo_bench::FVerdictReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();

	bool bAllMet = true;
	double SolveTimes[3] = {};
	std::printf("\n%6s %6s %14s %14s %10s %12s\n", "bones", "steps", "floor (ns)", "solve (ns)", "ratio", "solve/bone");
	for (int32_t Index = 0; Index < 3; ++Index)
	{
		const std::string Arg = "/" + std::to_string(sizes[Index]);
		const auto Floor = Reporter.medians.find("floor_copy_pose" + Arg);
		const auto Solve = Reporter.medians.find("solve_pose" + Arg);
		if (Floor == Reporter.medians.end() || Solve == Reporter.medians.end())
		{
			std::printf("pose_bench: floor_copy_pose and solve_pose must both run at %lld bones for a verdict\n", static_cast<long long>(sizes[Index]));
			return 1;
		}
		const double FloorTime = Floor->second.GetAdjustedCPUTime();
		const double SolveTime = Solve->second.GetAdjustedCPUTime();
		SolveTimes[Index] = SolveTime;
		const double Ratio = SolveTime / FloorTime;
		const bool bMet = Ratio <= ratio_goal;
		bAllMet = bAllMet && bMet;
		std::printf("%6lld %6.0f %14.1f %14.1f %9.2fx %10.2f ns  %s\n", static_cast<long long>(sizes[Index]), double(Solve->second.counters.at("steps")), FloorTime, SolveTime, Ratio,
			SolveTime / double(sizes[Index]), bMet ? "met" : "MISSED");
	}
	std::printf("solve / floor goal: at most %.0fx at every size (medians of CPU time)\n", ratio_goal);

	// Linear growth: from the smallest skeleton to the largest the cost may grow by the bone count's
	// factor, with a quarter more for noise, never by more.
	const double Growth = SolveTimes[2] / SolveTimes[0];
	const double BoneFactor = double(sizes[2]) / double(sizes[0]);
	const bool bLinear = Growth <= 1.25 * BoneFactor;
	std::printf("solve growth %lld -> %lld bones: %.2fx for %.0fx the bones (goal: at most linear) %s\n", static_cast<long long>(sizes[0]), static_cast<long long>(sizes[2]), Growth, BoneFactor,
		bLinear ? "met" : "MISSED");
	return bAllMet && bLinear ? 0 : 1;
}
