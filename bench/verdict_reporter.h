// Copyright kelvimo. All Rights Reserved.

// The benchmarks judge themselves against floors measured in the same run: this reporter shows the
// runs as usual and keeps what the verdict needs, each benchmark's median (or its single run).

#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace kelvimo_bench
{
	class FVerdictReporter : public benchmark::ConsoleReporter
	{
	public:
		void ReportRuns(const std::vector<Run>& Reports) override
		{
			for (const Run& Report : Reports)
			{
				const bool bMedian = Report.run_type == Run::RT_Aggregate && Report.aggregate_name == "median";
				const bool bSingle = Report.run_type == Run::RT_Iteration && Report.repetitions <= 1;
				if (bMedian || bSingle)
				{
					const std::string& Arguments = Report.run_name.args;
					medians[Report.run_name.function_name + (Arguments.empty() ? "" : "/" + Arguments)] = Report;
				}
			}
			ConsoleReporter::ReportRuns(Reports);
		}

		/** The median of a benchmark's counter, or -1 when that benchmark or counter did not run. */
		double counter(const std::string& Benchmark, const std::string& Counter) const
		{
			const auto Found = medians.find(Benchmark);
			if (Found == medians.end())
			{
				return -1.0;
			}
			const auto Value = Found->second.counters.find(Counter);
			return Value == Found->second.counters.end() ? -1.0 : double(Value->second);
		}

		/** Keyed by name, and arguments for benchmarks run at several sizes ("solve_pose/25"). */
		std::map<std::string, Run> medians;
	};
} // namespace kelvimo_bench
