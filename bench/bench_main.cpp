// Runs every benchmark, then prints how each subject compares with the
// baseline of its group.
//
// A benchmark is named "<group>/<subject>"; the first subject registered in a
// group is ours, and every other subject of the group is a baseline that
// measures the same inputs. Ratios are our time divided by the baseline's.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            if (slash == std::string::npos)
                continue;
            Group& group = m_groups[name.substr(0, slash)];
            group.subjects.push_back({name.substr(slash + 1), run.GetAdjustedCPUTime()});
        }
    }

    void PrintRatios() const
    {
        std::printf("\n%-12s %-28s %12s %10s\n", "group", "subject", "ns/call", "ratio");
        for (const auto& [group, data] : m_groups) {
            if (data.subjects.empty())
                continue;
            const double ours = data.subjects.front().nanoseconds;
            for (const Subject& subject : data.subjects) {
                std::printf("%-12s %-28s %12.2f %10.3f\n", group.c_str(), subject.name.c_str(),
                            subject.nanoseconds, ours / subject.nanoseconds);
            }
        }
        std::printf("(ratio = our time / subject's time; below 1 means ours is faster)\n");
    }

private:
    struct Subject {
        std::string name;
        double nanoseconds;
    };
    struct Group {
        std::vector<Subject> subjects;
    };
    std::map<std::string, Group> m_groups;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
