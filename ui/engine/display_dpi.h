// The DPI the system gives a window or a monitor, and the process's DPI awareness. Every
// routine newer than Windows XP is looked up at run time, with a fallback down to the
// screen's LOGPIXELSX, so the program imports none of them.
#pragma once

#include <windows.h>

#include "ui/engine/dpi_scale.h"

// How the process's awareness was declared at run time. The manifest declares it first; a
// setter then fails (the awareness is already set), which is as normal as a system without
// any setter.
struct DpiAwarenessResult {
  const char* Setter = nullptr;  // the setter that succeeded; none when none did
  DWORD LastError = 0;           // the error of the last setter that failed
};

// Tries, in turn, per-monitor v2 and per-monitor awareness contexts (Windows 10 1703 and
// 1607), shcore's per-monitor awareness (8.1) and system awareness (Vista). Stops at the first
// that succeeds.
DpiAwarenessResult DeclarePerMonitorDpiAwareness();

// The DPIs the program takes, from the system or from a message any process can send: a
// quarter of the design DPI to 24 times it. Below, controls shrink to nothing; above, every
// surface and the pictures scaled for it outgrow what a process can hold.
inline constexpr int kLeastDrawableDpi = kDesignDpi / 4;
inline constexpr int kMostDrawableDpi = 24 * kDesignDpi;
bool DrawableDpi(long long dpi);

// The DPI of the screen as a whole: GetDeviceCaps(LOGPIXELSX) of the screen; 96 when that
// fails.
int ScreenDpi();
// The effective DPI of `monitor` (shcore's GetDpiForMonitor), else ScreenDpi().
int MonitorDpi(HMONITOR monitor);
// The DPI of `window`: GetDpiForWindow, else the DPI of its nearest monitor, else ScreenDpi().
int WindowDpi(HWND window);
// The DPI of the monitor that holds most of `rect` (screen coordinates).
int RectDpi(const RECT& rect);

// GetSystemMetricsForDpi(index, dpi) where the system has it; else the system metric scaled
// from the screen's DPI to `dpi`.
int SystemMetricForDpi(int index, int dpi);
