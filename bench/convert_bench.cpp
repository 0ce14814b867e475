// ConvertUnits is a table look-up and one multiplication; the baseline is the
// bare multiplication by a factor loaded from memory.

#include "conversion/convert.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <optional>

namespace {

struct Call {
    std::optional<UnitCategory> category;
    std::int32_t from, to;
    float value;
};

// Both loops mask their index with 7, so the length must stay eight, as must that of factors in
// BareMultiply.
const std::array<Call, 8> kCalls = {{
    {UnitCategory::Area, 1, 0, 0.1f},
    {UnitCategory::Distance, 4, 0, 12.5f},
    {UnitCategory::Speed, 2, 0, 55.0f},
    {UnitCategory::Temperature, 1, 2, 98.6f},
    {UnitCategory::Time, 2, 1, 60.0f},
    {UnitCategory::Volume, 8, 7, 3.0f},
    {UnitCategory::Weight, 5, 3, 1e12f},
    {UnitCategory::Temperature, 0, 1, -40.0f},
}};

void ConvertUnitsCall(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const Call& c = kCalls[i++ & 7];
        auto result = ConvertUnits(c.category, c.from, c.to, c.value);
        // Without a use of the result the compiler could drop the work being timed.
        benchmark::DoNotOptimize(result);
    }
}
// Registered ahead of convert/multiply, so RatioReporter divides this time by the baseline's.
BENCHMARK(ConvertUnitsCall)->Name("convert/ConvertUnits");

void BareMultiply(benchmark::State& state)
{
    // volatile forces a load on each pass, so no factor is folded into a constant.
    static volatile double factors[8] = {2.471, 100, 1.6093, 0.5555555555555556,
                                         0.01666666753590107, 0.3333333432674408, 1e9, 1.8};
    std::size_t i = 0;
    for (auto _ : state) {
        // One index picks value and factor: i = 9 gives entry 1, 12.5 times 100.
        const Call& c = kCalls[i & 7];
        benchmark::DoNotOptimize(static_cast<double>(c.value) * factors[i & 7]);
        ++i;
    }
}
BENCHMARK(BareMultiply)->Name("convert/multiply");

} // namespace
