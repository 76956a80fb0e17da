// Runs the benchmarks, then sets each median beside that of its yardstick.

#include <benchmark/benchmark.h>
#include <log4cxx/logger.h>

#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

namespace {

// Prints only the medians as they arrive and keeps them by benchmark name, then turns them into
// the closing table once all runs are done.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Single repetitions, means and deviations are dropped here, so without repetitions
            // there is no median and the table stays empty.
            if (run.aggregate_name != "median") continue;
            ConsoleReporter::ReportRuns({run});
            // The time is in the benchmark's own unit. That cancels out in a ratio, as both sides
            // of each row are registered with the same unit.
            medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            for (const auto& [name, counter] : run.counters) {
                // A counter gets a longer key, such as "generate/x1/bytesPerValue", beside the
                // time under "generate/x1".
                medians[run.run_name.function_name + "/" + name] = counter;
            }
        }
    }

    void Finalize() override {
        std::printf("\n%-62s %8s  %s\n", "5,000 stocks x 2,500 times", "measured", "goal");
        print("ranking, deviation 10: times faster than std::sort",
              ratio("plainSort/wide", "resort/wide"), ">= 5");
        print("ranking, deviation 0.02: times faster than std::sort",
              ratio("plainSort/dense", "resort/dense"), ">= 3.5");
        print("generateData / writing and syncing 75 MB", ratio("generate/x1", "plainWrite"),
              "<= 2");
        print("generateData, four times the times / the row above",
              ratio("generate/x4", "generate/x1"), "<= 4.6");
        print("peak memory of generateData, bytes per value", medians["generate/x1/bytesPerValue"],
              "<= 11.5");
        print("first query / reading the value file", ratio("firstQuery", "plainRead"), "<= 3");
        print("warm stockCodeRank / std::unordered_map lookup", ratio("warmRank", "plainLookup"),
              "<= 8");
        print("warm getSingleValue / std::unordered_map lookup", ratio("warmValue", "plainLookup"),
              "<= 8");
    }

private:
    // Gives 0 if either figure is missing, since the map then supplies 0, and print leaves such a
    // row out. Medians of 600 over 100 give 6.
    double ratio(const char* top, const char* bottom) {
        return medians[bottom] > 0 ? medians[top] / medians[bottom] : 0;
    }

    // A row that was filtered out has no figure.
    static void print(const char* label, double figure, const char* goal) {
        if (figure > 0) std::printf("%-62s %8.2f  %s\n", label, figure, goal);
    }

    std::map<std::string, double> medians;
};

}  // namespace

// The try block spans the whole function, so an exception from a failed benchmark ends in the
// handler below with exit code 1.
int main(int argc, char** argv) try {
    log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getOff());

    // Interleaving lets a drifting machine hit the work and its yardstick alike.
    std::string repetitions = "--benchmark_repetitions=9";
    std::string interleaving = "--benchmark_enable_random_interleaving";
    // The defaults stand before the caller's arguments, so that a flag given on the command line
    // is read later and wins. The vector points into both strings, which must therefore outlive
    // Initialize.
    std::vector<char*> arguments{argv[0], repetitions.data(), interleaving.data()};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
