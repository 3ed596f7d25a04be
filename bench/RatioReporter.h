#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>
#include <map>
#include <ostream>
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
    RatioReporter(std::vector<Pair> pairs, OutputOptions options)
        : benchmark::ConsoleReporter(options), pairs_(std::move(pairs)) {}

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
        // The console reporter writes through its own stream; flush it so the ratio lines follow it.
        GetOutputStream().flush();
        std::fflush(stdout);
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

// A reporter handed to the library ignores --benchmark_color, so read it here: with colour off (or
// output not a terminal under "auto") every line, the ratio lines included, is plain text that
// `grep '^ratio'` finds.
inline benchmark::ConsoleReporter::OutputOptions OpcionesDeSalida(int argc, char** argv) {
    std::string color = "auto";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const std::string prefijo = "--benchmark_color=";
        if (a.rfind(prefijo, 0) == 0) color = a.substr(prefijo.size());
    }
    const bool conColor = color == "true" || color == "yes" || color == "1" || color == "always" ||
                          (color == "auto" && isatty(fileno(stdout)));
    return conColor ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
}

inline int runWithRatios(int argc, char** argv, std::vector<RatioReporter::Pair> pairs) {
    const auto opciones = OpcionesDeSalida(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs), opciones);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
