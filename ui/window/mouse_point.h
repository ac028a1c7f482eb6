// The point of a mouse message.
#pragma once

#include <windows.h>

// Coordinates of a mouse message: the low and the high word of lParam, each a signed
// 16-bit value.
inline int MouseX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
inline int MouseY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }
