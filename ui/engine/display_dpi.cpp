/*
 * Finds the DPI routines of newer Windows versions at run time and answers every DPI question
 * through a chain of fallbacks that ends at the screen's LOGPIXELSX. Routines() resolves the
 * addresses once. WindowDpi falls back to MonitorDpi, which falls back to ScreenDpi, and each
 * answer must pass the DrawableDpi range check before it is used, with kDesignDpi as the last
 * resort. DeclarePerMonitorDpiAwareness walks the awareness setters from newest to oldest and
 * stops at the first that succeeds.
 */
#include "ui/engine/display_dpi.h"

#include "ui/engine/dpi_scale.h"
#include "ui/engine/system_dll.h"
#include "ui/engine/system_routine.h"

namespace {

// Declared here: the 32-bit build compiles against Windows XP's headers.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using SetProcessDpiAwarenessContextFn = BOOL(WINAPI*)(HANDLE);
using SetProcessDPIAwareFn = BOOL(WINAPI*)();
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using SetProcessDpiAwarenessFn = HRESULT(WINAPI*)(int);

// DPI_AWARENESS_CONTEXT values and the shcore enumerations the routines take.
const HANDLE kAwarenessContextPerMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const HANDLE kAwarenessContextPerMonitor = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
constexpr int kProcessPerMonitorDpiAware = 2;
constexpr int kMonitorDpiEffective = 0;

struct DpiRoutines {
  GetDpiForWindowFn GetDpiForWindow = nullptr;
  GetSystemMetricsForDpiFn GetSystemMetricsForDpi = nullptr;
  SetProcessDpiAwarenessContextFn SetProcessDpiAwarenessContext = nullptr;
  SetProcessDPIAwareFn SetProcessDPIAware = nullptr;
  GetDpiForMonitorFn GetDpiForMonitor = nullptr;
  SetProcessDpiAwarenessFn SetProcessDpiAwareness = nullptr;
};

// Looked up once. shcore.dll stays loaded for the life of the process; a system without it
// (before Windows 8.1) leaves its routines absent.
const DpiRoutines& Routines() {
  // A function-local static is initialised once, on first call, even with several threads; a
  // routine reported absent is null, and every caller tests it before calling.
  static const DpiRoutines routines = [] {
    DpiRoutines found;
    HMODULE user32 = GetModuleHandleA("user32.dll");
    found.GetDpiForWindow = FindRoutine<GetDpiForWindowFn>(user32, "GetDpiForWindow");
    found.GetSystemMetricsForDpi = FindRoutine<GetSystemMetricsForDpiFn>(user32, "GetSystemMetricsForDpi");
    found.SetProcessDpiAwarenessContext =
        FindRoutine<SetProcessDpiAwarenessContextFn>(user32, "SetProcessDpiAwarenessContext");
    found.SetProcessDPIAware = FindRoutine<SetProcessDPIAwareFn>(user32, "SetProcessDPIAware");
    HMODULE shcore = LoadSystemDll("shcore.dll");
    found.GetDpiForMonitor = FindRoutine<GetDpiForMonitorFn>(shcore, "GetDpiForMonitor");
    found.SetProcessDpiAwareness = FindRoutine<SetProcessDpiAwarenessFn>(shcore, "SetProcessDpiAwareness");
    return found;
  }();
  return routines;
}

// A DPI a system reports is taken only within the drawable range; anything else is a failure.
bool Plausible(long long dpi) { return DrawableDpi(dpi); }

}  // namespace

// With kDesignDpi at 96 the range is 24 to 2304 inclusive; taking long long lets a UINT from the
// system be judged without wrapping to a negative int.
bool DrawableDpi(long long dpi) { return dpi >= kLeastDrawableDpi && dpi <= kMostDrawableDpi; }

DpiAwarenessResult DeclarePerMonitorDpiAwareness() {
  const DpiRoutines& routines = Routines();
  DpiAwarenessResult result;
  if (routines.SetProcessDpiAwarenessContext) {
    // The newest context comes first: if the system lacks per-monitor v2 or the manifest already
    // set the awareness, the call fails and the next setter is tried.
    if (routines.SetProcessDpiAwarenessContext(kAwarenessContextPerMonitorV2)) {
      result.Setter = "SetProcessDpiAwarenessContext(PerMonitorV2)";
      return result;
    }
    // Each failure overwrites LastError, so the result keeps only the error of the last setter
    // tried.
    result.LastError = GetLastError();
    if (routines.SetProcessDpiAwarenessContext(kAwarenessContextPerMonitor)) {
      result.Setter = "SetProcessDpiAwarenessContext(PerMonitor)";
      return result;
    }
    result.LastError = GetLastError();
  }
  if (routines.SetProcessDpiAwareness) {
    const HRESULT hr = routines.SetProcessDpiAwareness(kProcessPerMonitorDpiAware);
    if (SUCCEEDED(hr)) {
      result.Setter = "SetProcessDpiAwareness(PerMonitor)";
      return result;
    }
    // The HRESULT is kept as its bit pattern in the DWORD.
    result.LastError = static_cast<DWORD>(hr);
  }
  if (routines.SetProcessDPIAware) {
    if (routines.SetProcessDPIAware()) {
      result.Setter = "SetProcessDPIAware";
      return result;
    }
    result.LastError = GetLastError();
  }
  // Setter stays null when no setter succeeded; when no setter exists at all, LastError is still
  // 0.
  return result;
}

int ScreenDpi() {
  int dpi = 0;
  // A null window handle asks for the DC of the whole screen, which is released at once; a failed
  // GetDC leaves dpi at 0, which the range check turns into 96.
  if (HDC screen = GetDC(nullptr)) {
    dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
  }
  return Plausible(dpi) ? dpi : kDesignDpi;
}

int MonitorDpi(HMONITOR monitor) {
  const DpiRoutines& routines = Routines();
  if (monitor && routines.GetDpiForMonitor) {
    UINT x = 0;
    UINT y = 0;
    // Only the horizontal DPI is used; a failed call or a value outside 24..2304 falls through to
    // ScreenDpi.
    if (SUCCEEDED(routines.GetDpiForMonitor(monitor, kMonitorDpiEffective, &x, &y)) && Plausible(x)) {
      return static_cast<int>(x);
    }
  }
  return ScreenDpi();
}

int WindowDpi(HWND window) {
  const DpiRoutines& routines = Routines();
  if (window && routines.GetDpiForWindow) {
    const UINT dpi = routines.GetDpiForWindow(window);
    // A value outside the drawable range, including 0, falls through to the window's monitor.
    if (Plausible(dpi)) return static_cast<int>(dpi);
  }
  // The nearest monitor is taken, so a window off every screen still gets one; a null window
  // reaches ScreenDpi through MonitorDpi(nullptr).
  return MonitorDpi(window ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST) : nullptr);
}

// MONITOR_DEFAULTTONEAREST makes a rect on no monitor still yield the closest one rather than
// null.
int RectDpi(const RECT& rect) { return MonitorDpi(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST)); }

int SystemMetricForDpi(int index, int dpi) {
  const DpiRoutines& routines = Routines();
  // A dpi of zero or below skips the per-DPI routine, which takes an unsigned DPI.
  if (routines.GetSystemMetricsForDpi && dpi > 0) {
    return routines.GetSystemMetricsForDpi(index, static_cast<UINT>(dpi));
  }
  // Otherwise the metric, given at the screen's DPI, is rescaled: a 20 px metric on a 96 DPI
  // screen asked for at 144 is MulDiv(20, 144, 96) = 30; a dpi of zero or below rescales to 96
  // instead, so on a 120 DPI screen a 25 px metric gives 20.
  return MulDiv(GetSystemMetrics(index), dpi > 0 ? dpi : kDesignDpi, ScreenDpi());
}
