#pragma once

// How AT-SPI names what the accessible objects are: the numbers of its
// roles and states, and the object paths by which other programs address
// our objects on the accessibility bus.

#include "platform/accessibility/accessible.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kAtspiRootPath = "/org/a11y/atspi/accessible/root";
inline constexpr std::string_view kAtspiNullPath = "/org/a11y/atspi/null";

std::uint32_t AtspiRole(AccessibleRole role);
// The role's name as AT-SPI spells it ("push button").
std::string_view AtspiRoleName(AccessibleRole role);

// The state set as AT-SPI sends it: two words of bits.
struct AtspiStateSet {
    std::uint32_t low = 0, high = 0;
};
AtspiStateSet AtspiStates(const AccessibleStates& states);
// The name of a state in a state-changed event ("focused").
std::string_view AtspiStateName(AccessibleState state);

std::string AtspiPathOf(const AccessibleId& id);
std::optional<AccessibleId> AccessibleOfAtspiPath(std::string_view path);
