// Serial numbers: what names one control registration or one skin of a window for its
// whole life. Ids and indices are reused (a new control takes the smallest free id, and
// indices shift as controls and windows come and go); a serial never is, so a reference
// that carries one resolves to the registration it was taken from, or to nothing once that
// is gone, and never to a newcomer. The counters are 64 bits wide: they do not wrap in the
// life of any process. Controls and skins count apart, each from 1; 0 names nothing.
#pragma once

#include <cstdint>

using SerialNumber = std::uint64_t;

// The serial of a control registration about to be made.
SerialNumber NewControlSerial();
// The serial of a skin about to be put on a window (each Create or Attach).
SerialNumber NewSkinSerial();
