// Runs the registered benchmarks and keeps each one's real time per iteration for a summary.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // With --benchmark_repetitions the median stands for the benchmark.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
                times[name] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times[name] = run.GetAdjustedRealTime();
                medians_.insert(name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // by benchmark name, in the run's time unit

private:
    std::set<std::string> medians_;
};

// Runs every benchmark; flags given on the command line come after these defaults and win.
// Interleaved repetitions with a warm-up keep a ratio of two benchmarks steady on a busy
// machine: both see the same moments of load.
inline std::map<std::string, double> runAll(int argc, char** argv) {
    std::vector<char*> args = {argv[0]};
    std::string repetitions = "--benchmark_repetitions=7";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string warmUp = "--benchmark_min_warmup_time=0.2";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    for (std::string* flag : {&repetitions, &interleave, &warmUp, &aggregatesOnly}) {
        args.push_back(flag->data());
    }
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.times;
}

}  // namespace bench
