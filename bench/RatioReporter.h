#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Console reporter that, at the end, prints "ratio <a>/<b> = x (goal <= g)" for the pairs given.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string ours, baseline;
        double goal;
    };
    explicit RatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            // A run that failed has no time to compare: it gives no ratio rather than a false one.
            if (r.error_occurred)
                failed_.insert(r.benchmark_name());
            else if (r.run_type == Run::RT_Iteration)
                times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& p : pairs_) {
            if (failed_.count(p.ours) || failed_.count(p.baseline)) {
                std::printf("ratio %s / %s not measured: a run failed\n", p.ours.c_str(), p.baseline.c_str());
                continue;
            }
            auto a = times_.find(p.ours), b = times_.find(p.baseline);
            if (a == times_.end() || b == times_.end() || b->second <= 0) continue;
            const double ratio = a->second / b->second;
            std::printf("ratio %s / %s = %.2f (goal <= %.1f) %s\n", p.ours.c_str(), p.baseline.c_str(), ratio,
                        p.goal, ratio <= p.goal ? "OK" : "ABOVE GOAL");
        }
    }

private:
    std::vector<Pair> pairs_;
    std::map<std::string, double> times_;
    std::set<std::string> failed_;
};

inline int runWithRatios(int argc, char** argv, std::vector<RatioReporter::Pair> pairs) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
