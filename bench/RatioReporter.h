#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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
            if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& p : pairs_) {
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
};

inline int runWithRatios(int argc, char** argv, std::vector<RatioReporter::Pair> pairs) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
