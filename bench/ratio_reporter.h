#pragma once
// Runs the benchmarks as BENCHMARK_MAIN does, repeated and side by side unless
// told otherwise, and prints at the end the median time of each named case
// against the median of its baseline, measured in the same run.
//
//   int main(int argc, char** argv) {
//       return RunWithRatios(argc, argv, {{"BM_Program", "BM_Bare"}});
//   }

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The middle of values (the mean of the two in the middle of an even count); 0 for none.
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Initializes Google Benchmark from args (the program's name first) with the
// cases repeated and interleaved, so that each case and its baseline meet the
// same moments of a busy machine; flags given in args win.
inline void InitializeSideBySide(std::vector<char*> args, int repetitions) {
    std::string reps = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {reps.data(), interleave.data()});
    int nArgs = static_cast<int>(args.size());
    benchmark::Initialize(&nArgs, args.data());
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // Times in nanoseconds, whatever unit each case reports in.
            const double ns = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration) times_[name].push_back(ns);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") medians_[name] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Median(const std::string& name) const {
        if (auto m = medians_.find(name); m != medians_.end()) return m->second;
        auto it = times_.find(name);
        if (it == times_.end() || it->second.empty()) return 0;
        return ::Median(it->second);
    }

private:
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& ratios) {
    InitializeSideBySide(std::vector<char*>(argv, argv + argc), 9);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nMedians, side by side in this run:\n");
    for (const auto& [name, baseline] : ratios) {
        const double t = reporter.Median(name), t0 = reporter.Median(baseline);
        if (t > 0 && t0 > 0) std::printf("  %s / %s = %.2f\n", name.c_str(), baseline.c_str(), t / t0);
    }
    return 0;
}
