// The Active Accessibility object of a skinned window: an IAccessible for its client area
// whose children are the window's controls. While the window is disabled (a modal box of
// its own is open) it and its controls read as unavailable and take no press. Once cut off
// from its window, every call of a client fails with CO_E_OBJNOTCONNECTED.
#pragma once

#include <windows.h>

class AccessibleConnection;
class SkinWindow;

// Spelled out: the import libraries' IID symbols differ between toolchains.
inline constexpr IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Makes the object of `window`, whose skin is `skin`, and returns it with one reference,
// which the caller owns until it calls Disconnect.
AccessibleConnection* CreateWindowAccessible(HWND window, SkinWindow* skin);
