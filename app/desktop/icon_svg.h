#pragma once

#include "platform/paint/icon.h"

#include <string>

// The icon as a scalable picture: an SVG document of Width() x Height()
// units in which every pixel is a unit square of its colour, so that the
// picture stays as crisp at any size as the image is at its own. Transparent
// pixels are left out; any other pixel is drawn opaque, as an icon image's
// pixels are either.
std::string IconSvg(const Icon& icon);
