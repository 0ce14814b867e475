// Starts a program and writes, just before it execs, the time on the
// monotonic clock, which a Wayland compositor's timeline stamps its repaints
// with: the time from the exec to the first frame is read from there.
//
// Usage: exec_stamp REPORT PROGRAM [ARGS...]
// REPORT gets "monotonic NS".

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

std::int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: exec_stamp REPORT PROGRAM [ARGS...]\n");
        return 2;
    }
    FILE* report = std::fopen(argv[1], "w");
    if (!report) {
        std::perror("exec_stamp");
        return 2;
    }
    std::fprintf(report, "monotonic %lld\n", static_cast<long long>(MonotonicNanoseconds()));
    std::fclose(report);
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "exec_stamp: cannot run %s\n", argv[2]);
    return 127;
}
