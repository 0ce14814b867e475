#pragma once

// What reading another program's clipboard may cost, the same on every
// display back end. A paste waits for its data, since the user asked for
// it, but another program decides how long that takes and how much it
// sends: a silent owner, one that trickles, and one that never stops
// sending all end at these limits, and the paste then pastes nothing.
// Input that arrives meanwhile is kept, in order, and acted on after.

#include "platform/win/clock.h"

#include <cstddef>

// The most bytes that one read takes: far more than any box can hold, and
// a box takes only the first line of a paste. A longer text is refused as
// soon as it is known to be longer, whatever its owner announced.
inline constexpr std::size_t kClipboardReadMostBytes = 512u << 10;
// How long a read waits for an owner that says nothing, at the start and
// between two pieces of a text in pieces, on the model's clock.
inline constexpr Millis kClipboardReadSilence = 1000;
// How long one whole read may take, however busily the owner sends.
inline constexpr Millis kClipboardReadWithin = 2000;
