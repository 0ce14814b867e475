#pragma once

#include "platform/paint/framebuffer.h"

#include <optional>
#include <string>

// Writes the framebuffer as an 8-bit RGBA PNG. False if the file cannot be
// written.
bool WritePng(const Framebuffer& framebuffer, const std::string& path);

// Reads a PNG of any colour type as 8-bit RGBA. Empty if the file is missing
// or not a PNG.
std::optional<Framebuffer> ReadPng(const std::string& path);
