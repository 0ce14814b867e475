#include "conversion/unit_catalogue.h"

namespace {

// List order is alphabetical by label but fixed here, not produced by sorting:
// note Temperature (124..126) before Time (119..123), and in Volume string 132
// "Ounces (US Fluid)" before 131 "Pints (US)".
constexpr std::uint16_t kArea[] = {102, 103, 104, 105, 106, 107};
constexpr std::uint16_t kDistance[] = {108, 109, 110, 111, 112, 113, 114};
constexpr std::uint16_t kSpeed[] = {115, 116, 117, 118};
constexpr std::uint16_t kTemperature[] = {124, 125, 126};
constexpr std::uint16_t kTime[] = {119, 120, 121, 122, 123};
constexpr std::uint16_t kVolume[] = {127, 128, 129, 130, 132, 131, 133, 134, 135};
constexpr std::uint16_t kWeight[] = {136, 137, 138, 139, 140, 141};

constexpr std::array<std::span<const std::uint16_t>, kCategoryCount> kCatalogue = {
    kArea, kDistance, kSpeed, kTemperature, kTime, kVolume, kWeight,
};

} // namespace

std::span<const std::uint16_t> UnitCatalogue(UnitCategory category)
{
    return kCatalogue[static_cast<std::size_t>(category)];
}
