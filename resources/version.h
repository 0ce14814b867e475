/*
 * Keeps the version both as numbers and as comma-separated texts in separate constants, so a
 * version change has to touch each of them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The program's version data (resource 1).
inline constexpr std::array<std::uint16_t, 4> kFileVersion = {1, 0, 0, 1};
inline constexpr std::array<std::uint16_t, 4> kProductVersion = {1, 0, 0, 1};

// The views own no characters; kVersionTexts points them at string literals, which live as long as
// the program.
struct VersionText {
    std::string_view key;
    std::string_view value;
};

// English (United States), code page 1200.
inline constexpr VersionText kVersionTexts[] = {
    {"Comments", ""},
    {"CompanyName", ""},
    {"FileDescription", "Quantaro"},
    {"FileVersion", "1, 0, 0, 1"},
    {"InternalName", "Quantaro"},
    {"LegalCopyright", "Copyright (C) 2026 Pellwick"},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "quantaro"},
    {"PrivateBuild", ""},
    {"ProductName", "Quantaro"},
    {"ProductVersion", "1, 0, 0, 1"},
    {"SpecialBuild", ""},
};
