// Benchmarks of the number text rules against the standard library on the
// same inputs: parsing against std::from_chars, and formatting at the value's
// and the result's precision against snprintf("%.*g") and std::to_chars.

#include "exchange/number_text.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string_view>
#include <vector>

namespace {

// Texts as a user types them, all of a form that std::from_chars reads too.
constexpr std::array<std::string_view, 16> kTypedTexts = {
    "12.5", "3.14159",    "1e12", "0.000123",     "98.6",           "1000000", "-40", "2.54",
    "0.1",  "123456.789", "42",   "1.23457e+006", "9.99999999e-13", "0.5",     "273", "1609.344",
};

// The engine starts from this fixed seed, so repeated runs draw the same sequence and each
// formatter in a group is timed on the same values.
constexpr std::uint64_t kRandomStart = 20240601;
constexpr std::size_t kInputCount = 256;

// Magnitudes spread evenly over the decades that conversions produce.
std::vector<double> MakeInputs(int decades, bool widenedFloats)
{
    // The engine is local, so each call restarts from the seed and neither input set depends on
    // which was built first.
    std::mt19937_64 random(kRandomStart);
    std::uniform_real_distribution<double> exponent(-decades, decades);
    std::vector<double> inputs;
    for (std::size_t i = 0; i < kInputCount; ++i) {
        // Drawing the exponent rather than the value gives each decade an equal share; a uniform
        // draw up to 10^12 would put about nine tenths of the values in the top decade. An
        // exponent of 0.5 gives about 3.16.
        const double value = std::pow(10.0, exponent(random));
        // A float widened to double keeps its float rounding, as when ExchangeNumberText loads a
        // float member: 0.1f becomes about 0.100000001490116.
        inputs.push_back(widenedFloats ? static_cast<double>(static_cast<float>(value)) : value);
    }
    return inputs;
}

const std::vector<double>& ValueInputs()
{
    // Built on the first call and then reused. The call is an argument of the benchmark function,
    // so this work is done before the timed loop begins.
    static const std::vector<double> inputs = MakeInputs(12, true);
    return inputs;
}

const std::vector<double>& ResultInputs()
{
    static const std::vector<double> inputs = MakeInputs(20, false);
    return inputs;
}

void ParseOurs(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseNumberText(kTypedTexts[i++ % kTypedTexts.size()]));
}

void ParseFromChars(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string_view text = kTypedTexts[i++ % kTypedTexts.size()];
        double value = 0;
        // On a failed parse from_chars leaves `value` unmodified, hence its initial 0. Both
        // outputs are then kept observable so that the parse can't be optimized away.
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(result);
    }
}

void FormatOurs(benchmark::State& state, const std::vector<double>& inputs, int precision)
{
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatNumberText(inputs[i++ % inputs.size()], precision));
}

void FormatSnprintf(benchmark::State& state, const std::vector<double>& inputs, int precision)
{
    std::array<char, 64> text{};
    std::size_t i = 0;
    for (auto _ : state) {
        const double value = inputs[i++ % inputs.size()];
        // DoNotOptimize covers only the returned length; ClobberMemory makes the characters
        // written to the buffer count as used too.
        benchmark::DoNotOptimize(std::snprintf(text.data(), text.size(), "%.*g", precision, value));
        benchmark::ClobberMemory();
    }
}

void FormatToChars(benchmark::State& state, const std::vector<double>& inputs, int precision)
{
    std::array<char, 64> text{};
    std::size_t i = 0;
    for (auto _ : state) {
        const double value = inputs[i++ % inputs.size()];
        // The scientific format counts digits after the point, so precision - 1 yields `precision`
        // significant digits: 6 gives 1.23457e+06. Unlike %g, it keeps trailing zeros and always
        // writes an exponent.
        const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                          std::chars_format::scientific, precision - 1);
        benchmark::DoNotOptimize(result.ptr);
        benchmark::ClobberMemory();
    }
}

// The first benchmark of each group is ours, the others its baselines.
BENCHMARK(ParseOurs)->Name("parse/ParseNumberText");
BENCHMARK(ParseFromChars)->Name("parse/from_chars");

BENCHMARK_CAPTURE(FormatOurs, value, ValueInputs(), VALUE_PRECISION)->Name("format6/FormatNumberText");
BENCHMARK_CAPTURE(FormatSnprintf, value, ValueInputs(), VALUE_PRECISION)->Name("format6/snprintf");
BENCHMARK_CAPTURE(FormatToChars, value, ValueInputs(), VALUE_PRECISION)->Name("format6/to_chars");

BENCHMARK_CAPTURE(FormatOurs, result, ResultInputs(), RESULT_PRECISION)->Name("format15/FormatNumberText");
BENCHMARK_CAPTURE(FormatSnprintf, result, ResultInputs(), RESULT_PRECISION)->Name("format15/snprintf");
BENCHMARK_CAPTURE(FormatToChars, result, ResultInputs(), RESULT_PRECISION)->Name("format15/to_chars");

} // namespace
