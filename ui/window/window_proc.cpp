#include "ui/window/window_proc.h"

#include <algorithm>
#include <cmath>

#include "ui/engine/display_preferences.h"
#include "ui/model/call_out_guard.h"
#include "ui/model/control_timers.h"
#include "ui/model/stale_state_poison.h"
#include "ui/model/window_model.h"
#include "ui/render/background.h"
#include "ui/render/colour.h"
#include "ui/render/frame_composition.h"
#include "ui/window/mouse_point.h"
#include "ui/window/skin_window.h"
#include "ui/window/window_accessible.h"

namespace {

constexpr int kCaptionStripHeight = 25;
// The bits of a WM_SYSCOMMAND that name the command; the low four are the system's own.
constexpr WPARAM kSystemCommandMask = 0xFFF0;
// The close effect keeps this margin ring clear, and its zoom reaches this far out.
constexpr int kCloseEffectRing = 5;

// Widens the SIZE at `data` to the work area of `monitor`.
BOOL CALLBACK WidenToWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info)) {
    auto* most = reinterpret_cast<SIZE*>(data);
    most->cx = std::max<LONG>(most->cx, info.rcWork.right - info.rcWork.left + 1);
    most->cy = std::max<LONG>(most->cy, info.rcWork.bottom - info.rcWork.top + 1);
  }
  return TRUE;
}

}  // namespace

LRESULT CALLBACK SkinWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* skin = static_cast<SkinWindow*>(GetPropA(window, kSkinWindowProperty));
  if (skin) return skin->WindowProc(window, message, wParam, lParam);
  // A window whose skin is gone while another procedure still calls ours: the messages go
  // on to the procedure the skin had replaced.
  if (auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kPreviousProcedureProperty))) {
    if (message == WM_NCDESTROY) RemovePropA(window, kPreviousProcedureProperty);
    return CallWindowProcA(previous, window, message, wParam, lParam);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT SkinWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A message sent from inside a call out of ours ends here: whatever it changes, the code
  // that called out must not rely on records it looked up before.
  CallingOut();
  const LRESULT result = HandleWindowMessage(window, message, wParam, lParam);
  // Whatever the message changed of the controls is told to assistive technology. When the
  // window gains or loses the keyboard focus, the system reports the window itself; the
  // focused control is reported again after that.
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
    ReportedFocusId = 0;
    HasKeyboardFocus = message == WM_SETFOCUS;
  }
  if (message == WM_ENABLE) WindowEnabled = wParam != 0;
  const CallOutGuard guard(*this, window);
  if (!guard.WindowThere()) return result;
  if (message == WM_SETTEXT) {
    ReportTitleChange(*this);
    if (!guard.WindowThere()) return result;
  }
  ReportAccessibleChanges(*this, window);
  return result;
}

LRESULT SkinWindow::HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY: {
      MouseTracking = 0;
      // The procedure the window had before still gets WM_DESTROY (the main window
      // ends the message loop there).
      const WNDPROC previous = OldWndProc;
      Detach(window);
      if (OnMessage) {
        const MessageRoutine routine = OnMessage;  // it may replace itself
        const LRESULT r = routine(window, message, wParam, lParam);
        if (r != -1) return r;
      }
      return previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                      : DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_MOVE:
      GetWindowRect(window, &RecordOf(WindowIndex).WindowRect);
      return FinishMessage(window, message, wParam, lParam);
    case WM_SIZE: {
      GetWindowRect(window, &RecordOf(WindowIndex).WindowRect);
      // A notification, which any process can post: the size that counts is the one the
      // window has, within what the largest monitor can show.
      if (wParam != SIZE_MINIMIZED) {
        const SIZE size = SurfaceSizeOf(window);
        HandleSize(window, size.cx, size.cy);
      }
      return FinishMessage(window, message, wParam, lParam, 0);
    }
    case WM_ACTIVATE:
      if (FocusControl != 0) {
        const ControlRef focus = FocusControl.Ref();
        // The low word tells activation; the high word is set while the window is minimised.
        const bool deactivated = LOWORD(wParam) == WA_INACTIVE;
        const CallOutGuard guard(*this, window);
        PaintControl(focus, deactivated ? PaintFocusLost : PaintNormal);
        if (guard.WindowThere()) RaiseControlEvent(deactivated ? OnLostFocus : OnGotFocus, window, focus);
      }
      return FinishMessage(window, message, wParam, lParam);
    case WM_KILLFOCUS:
      if (FocusControl != 0 && GetActiveWindow() == window) {
        const ResolvedControl focus = Resolve(FocusControl.Ref());
        if (focus && focus.Control->Control->Disabled == 0) MoveFocus(window, {}, FocusCause::WindowLostFocus);
      }
      return FinishMessage(window, message, wParam, lParam);
    case WM_SETTEXT:
      DrawTitle(lParam ? reinterpret_cast<const char*>(lParam) : "", true, true);
      return FinishMessage(window, message, wParam, lParam);
    case WM_PAINT:
      PaintFromFrame(window, RecordOf(WindowIndex).FrameSurface.Dc);
      return FinishMessage(window, message, wParam, lParam, 0);
    case WM_CLOSE:
      // With animations off the window just goes.
      if (CloseEffect != 0 && CurrentDisplayPreferences().Animations) PlayCloseEffect(WindowIndex, CloseEffect);
      return FinishMessage(window, message, wParam, lParam);
    case WM_DPICHANGED_MESSAGE:
      HandleDpiChanged(window, LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return FinishMessage(window, message, wParam, lParam, 0);
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      HandleDisplaySettingChange(message, wParam, lParam);
      return FinishMessage(window, message, wParam, lParam);
    case WM_GETMINMAXINFO: {
      GetWindowRect(window, &RecordOf(WindowIndex).WindowRect);
      const WorkArea area = GetWorkArea();
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMaxSize = {area.Width, area.Height - 1};
      info->ptMaxPosition = {area.Left, area.Top};
      info->ptMinTrackSize = MinimumTrackSize();
      return FinishMessage(window, message, wParam, lParam, 0);
    }
    case WM_WINDOWPOSCHANGING: {
      auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
      const auto flags = static_cast<short>(position->flags & 0xFFFF);
      if (flags < 0 && !(position->flags & SWP_NOMOVE) && (position->flags & SWP_SHOWWINDOW)) {
        position->x = GetSystemMetrics(SM_CXSCREEN) - position->cx;
        position->y = GetSystemMetrics(SM_CYSCREEN);
        return FinishMessage(window, message, wParam, lParam, 0);
      }
      return FinishMessage(window, message, wParam, lParam);
    }
    case WM_NCCALCSIZE:
      // The whole window is client area.
      if (wParam == 1) return 1;
      return FinishMessage(window, message, wParam, lParam);
    case WM_NCACTIVATE:
      if (wParam == 0) return 1;
      if (!IsIconic(window)) return 0;
      return FinishMessage(window, message, wParam, lParam);
    case WM_KEYDOWN:
      HandleKeyDown(window, wParam, lParam);
      return FinishMessage(window, message, wParam, lParam);
    case WM_KEYUP:
      HandleKeyUp(window, wParam, lParam);
      return FinishMessage(window, message, wParam, lParam);
    case WM_CHAR:
      HandleChar(window, wParam, lParam);
      return FinishMessage(window, message, wParam, lParam);
    case WM_SYSKEYDOWN:
      HandleSysKeyDown(window, wParam, lParam);
      return FinishMessage(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
      // Any process can post a command: a fixed-size window without a maximise box keeps
      // its size, as its system menu offers no maximise either.
      if ((wParam & kSystemCommandMask) == SC_MAXIMIZE && FixedSize != 0 &&
          (GetWindowLongPtrA(window, GWL_STYLE) & WS_MAXIMIZEBOX) == 0) {
        return 0;
      }
      return FinishMessage(window, message, wParam, lParam);
    case WM_COMMAND:
      // Commands of the system menu the library shows come back here.
      SendMessageA(window, WM_SYSCOMMAND, wParam, 0);
      return FinishMessage(window, message, wParam, lParam);
    case WM_TIMER:
      HandleTimer(window, wParam, lParam);
      return FinishMessage(window, message, wParam, lParam);
    case WM_MOUSEMOVE:
      if ((MouseTracking & 1) == 0) MouseTracking = TrackMouseLeave(window, TME_LEAVE);
      RouteMouse(window, message, wParam, lParam, nullptr);
      return FinishMessage(window, message, wParam, lParam);
    case WM_LBUTTONDOWN: {
      int hit = 0;
      RouteMouse(window, message, wParam, lParam, &hit);
      const CallOutGuard guard(*this, window);
      if (!guard.WindowThere()) return FinishMessage(window, message, wParam, lParam);
      const ControlRef target = ControlAt(WindowIndex, hit);
      if (hit == 0) {
        if (wParam == DblClickMarker && MouseY(lParam) < ScaleToDpi(kCaptionStripHeight, DpiOf(WindowIndex)) && (CaptionFlags & CaptionMaximise)) {
          SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
          PostMessageA(window, WM_SYSCOMMAND, IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, 0);
          SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        }
      } else if (wParam == DblClickMarker) {
        SendToControl(target, WM_LBUTTONDBLCLK, DblClickMarker, lParam);
        if (guard.WindowThere()) RaiseControlEvent(OnDoubleClick, window, target);
      } else {
        RaiseControlEvent(OnLButtonDown, window, target);
      }
      return FinishMessage(window, message, wParam, lParam);
    }
    case WM_LBUTTONUP: {
      int hit = 0;
      RouteMouse(window, message, wParam, lParam, &hit);
      if (hit != 0 && IsSkinnedBy(*this, window)) RaiseControlEvent(OnLButtonUp, window, ControlAt(WindowIndex, hit));
      return FinishMessage(window, message, wParam, lParam);
    }
    case WM_LBUTTONDBLCLK:
      // A double click is handled as a second button-down that carries the marker.
      SendMessageA(window, WM_LBUTTONDOWN, DblClickMarker, lParam);
      return 0;
    case WM_RBUTTONDOWN: {
      int hit = 0;
      RouteMouse(window, message, wParam, lParam, &hit);
      const CallOutGuard guard(*this, window);
      if (hit != 0 && guard.WindowThere()) {
        const ControlRef target = ControlAt(WindowIndex, hit);
        if (IconControl.ControlId != 0 && target.ControlId == IconControl.ControlId) ShowSystemMenu(window, lParam);
        if (guard.WindowThere()) RaiseControlEvent(OnRButtonDown, window, target);
      }
      return FinishMessage(window, message, wParam, lParam);
    }
    case WM_RBUTTONUP: {
      int hit = 0;
      RouteMouse(window, message, wParam, lParam, &hit);
      if (hit != 0 && IsSkinnedBy(*this, window)) RaiseControlEvent(OnRButtonUp, window, ControlAt(WindowIndex, hit));
      return FinishMessage(window, message, wParam, lParam);
    }
    case WM_MOUSEWHEEL:
      HandleMouseWheel(window, message, wParam, lParam);
      return FinishMessage(window, message, wParam, lParam);
    case WM_CAPTURECHANGED:
      HandleCaptureChanged(window, reinterpret_cast<HWND>(lParam));
      return FinishMessage(window, message, wParam, lParam);
    case WM_EXITSIZEMOVE:
      GetWindowRect(window, &RecordOf(WindowIndex).WindowRect);
      return FinishMessage(window, message, wParam, lParam);
    case WM_MOUSELEAVE:
      MouseTracking = 0;
      if (HoverControl != 0) {
        PaintControl(HoverControl.Ref(), PaintMouseLeft);
        HoverControl.Clear();
      }
      ReleaseCapture();
      return FinishMessage(window, message, wParam, lParam);
    case SKM_SETACCELERATOR:
      return SetAccelerator(wParam, lParam);
    case SKM_GETPICTURE:
      return reinterpret_cast<LRESULT>(BackgroundImage.GetHandle());
    case SKM_GETTHEMECOLOUR:
      return static_cast<LRESULT>(ThemeColour);
    case WM_GETOBJECT:
      if (const LRESULT answer = AnswerGetObject(window, wParam, lParam); answer > 0) return answer;
      return FinishMessage(window, message, wParam, lParam);
    case SKM_ACCDEFAULTACTION: {
      // An accessibility client's "press": what a click on the control does. A window that
      // is disabled (a modal box of its own is open) takes no press, as it takes no click.
      if (!IsWindowEnabled(window)) return 0;
      // The control is named by the serial of its registration (its low and high halves).
      const SerialNumber serial = static_cast<SerialNumber>(static_cast<DWORD>(wParam)) |
                                  static_cast<SerialNumber>(static_cast<DWORD>(lParam)) << 32;
      const CallOutGuard pressed(*this, window, ControlRef{window, 0, serial});
      const ResolvedControl found = pressed.Current();
      if (!found || found.Control->Visible == 0 || found.Control->Control->Disabled != 0) return 0;
      SendToControl(pressed.Ref(), MsgClick);
      if (!pressed.Holds()) return 0;
      RaiseControlEvent(OnClick, window, pressed.Ref());
      if (!pressed.Holds()) return 0;
      PaintControl(pressed.Ref());
      return 0;
    }
    default:
      return FinishMessage(window, message, wParam, lParam);
  }
}

LRESULT SkinWindow::FinishMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                  std::optional<LRESULT> result) {
  if (OnMessage) {
    // A copy runs: the routine may replace itself while it runs.
    const MessageRoutine routine = OnMessage;
    CallingOut();
    const LRESULT r = routine(window, message, wParam, lParam);
    if (r != -1) return r;
  }
  if (result) return *result;
  if (!OldWndProc) return DefWindowProcA(window, message, wParam, lParam);
  CallingOut();
  return CallWindowProcA(OldWndProc, window, message, wParam, lParam);
}

void SkinWindow::HandleSize(HWND window, int width, int height) {
  if (width == 0 && height == 0) return;
  // A size message that keeps the size (the first showing of the window sends one) keeps
  // the surfaces and the base layer: the repaint below then only recomposes.
  const bool resized = width != WindowSize.Width || height != WindowSize.Height;
  WindowSize = {width, height};
  WindowRecord& record = RecordOf(WindowIndex);
  if (resized) {
    CreateSurface(width, height, record.BackgroundSurface);
    record.Base.Invalidate();  // its parts restored from the background would be blank now
    if (record.LayerAlpha != -1) CreateSurface(width, height, record.PresentSurface);
  }
  if (OnResized && !ChangingDpi) {
    const ResizedRoutine routine = OnResized;  // it may replace itself
    const CallOutGuard guard(*this, window);
    CallingOut();
    routine(window, width, height);
    if (!guard.WindowThere()) return;
  }
  Repaint(std::nullopt, static_cast<int>(ThemeColour), false);
}

void SkinWindow::HandleTimer(HWND window, WPARAM timerId, LPARAM lParam) {
  if (timerId == FadeTimerId) {
    WindowRecord& record = RecordOf(WindowIndex);
    HDC target = record.WindowDc;
    if (record.LayerAlpha != -1) {
      target = record.PresentSurface.Dc;
      PresentLayered(window, target, WindowSize.Width, WindowSize.Height);
      record.LastPresented = target;
    }
    if (FadeLevel >= 255) {
      Busy = 0;
      KillTimer(window, FadeTimerId);
      FadeLevel = 0;
      return;
    }
    FadeLevel += 51;
    BlendConstant(target, 0, 0, WindowSize.Width, WindowSize.Height, record.FrameSurface.Dc, 0, 0, WindowSize.Width,
                  WindowSize.Height, FadeLevel);
    return;
  }
  if (Busy & 1) return;
  // A control's tick goes to the control it was started for, whatever indices the two
  // have now. An id no running control timer has (a tick still queued when its timer
  // stopped or was given another id) reaches no control: its indices may name another one
  // by now. The skin owns only the timers it made: it kills none of another's (the
  // application's, or one StartTimer set on this window), whose ticks go on to the
  // window's procedure like every tick.
  const int controlIndex = ControlOfTimer(RecordOf(WindowIndex), timerId);
  if (controlIndex == 0) return;
  SendToControl(ControlAt(WindowIndex, controlIndex), WM_TIMER, timerId, lParam);
}

void PaintFromFrame(HWND window, HDC frameDc) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  const RECT& r = paint.rcPaint;
  BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, frameDc, r.left, r.top, SRCCOPY);
  EndPaint(window, &paint);
}

void PlayCloseEffect(int windowIndex, int effect) {
  WindowState* skin = SkinOf(windowIndex);
  if (!skin) return;
  const HWND window = RecordOf(windowIndex).Hwnd;
  const SerialNumber serial = RecordOf(windowIndex).Serial;
  skin->Busy = 1;
  const int w = RecordOf(windowIndex).WindowRect.right - RecordOf(windowIndex).WindowRect.left;
  const int h = RecordOf(windowIndex).WindowRect.bottom - RecordOf(windowIndex).WindowRect.top;
  // The margin ring and the zoom's reach are design values, scaled to the window's DPI.
  const int dpi = RecordOf(windowIndex).Dpi;
  const int ring = ScaleToDpi(kCloseEffectRing, dpi);

  if (RecordOf(windowIndex).LayerAlpha == -1) {
    // A plain window becomes layered for the effect; the 5-pixel margin ring stays clear.
    RecordOf(windowIndex).PresentSurface.Open(nullptr, w, h);
    // The style change reaches the window's routines: the record is looked up again.
    AddWindowStyle(window, WS_EX_LAYERED, true);
    WindowRecord* record = ResolveSkin(window, serial);
    if (!record) return;
    BlendConstant(record->PresentSurface.Dc, ring, ring, w - 2 * ring, h - 2 * ring, record->FrameSurface.Dc, ring,
                  ring, w - 2 * ring, h - 2 * ring, 255);
    record->LayerAlpha = 255;
  }
  // The effect starts from what the window shows: opaque when the settings made it so.
  windowIndex = ResolveWindow(window).WindowIndex;
  const int a = BackgroundOpacity(RecordOf(windowIndex)) == 255 ? 255 : RecordOf(windowIndex).LayerAlpha;
  HDC present = RecordOf(windowIndex).PresentSurface.Dc;

  Surface scratch;
  scratch.Open(nullptr, w, h);
  auto clear = [&] { GdipGraphicsClear(scratch.Graphics, 0x00FFFFFF); };
  const int step = a / 25;

  if (effect == 1) {
    for (int i = 1; i <= 25; ++i) {
      clear();
      BlendConstant(scratch.Dc, 0, 0, w, h, present, 0, 0, w, h, a - step * (i - 1));
      PresentLayered(window, scratch.Dc, w, h);
      Sleep(8);
    }
  } else if (effect == 2) {
    const int step2 = a / 20;
    int n = 0;
    for (int i = 1; i <= 20; ++i) {
      clear();
      const double s = 1.5 * i * dpi / static_cast<double>(kDesignDpi);
      const int alpha = a - step2 * (i - 1);
      if (s - ring > 1e-7) {
        n += ScaleHairline(2, dpi);
        const int d = n / 2 - ring;
        BlendConstant(scratch.Dc, d, d, w + 2 * ring - n, h + 2 * ring - n, present, 0, 0, w, h, alpha);
      } else {
        const int d = static_cast<int>(-s / 2);
        BlendConstant(scratch.Dc, d, d, static_cast<int>(w + s), static_cast<int>(h + s), present, 0, 0, w, h, alpha);
      }
      PresentLayered(window, scratch.Dc, w, h);
      Sleep(15 - i > 0 ? 15 - i : 1);
    }
  } else {
    const int dimension = (effect == 3 || effect == 4) ? w : h;
    const int v = dimension / 25;
    for (int i = 1; i <= 25; ++i) {
      clear();
      WipeStep(windowIndex, scratch.Dc, w, h, a - step * (i - 1), (i - 1) * v, effect);
      Sleep(8);
    }
  }
  clear();
  PresentLayered(window, scratch.Dc, w, h);
  // The screen shows a surface that is about to go.
  if (WindowRecord* record = ResolveSkin(window, serial)) record->LastPresented = nullptr;
  scratch.Release();
  skin->Busy = 0;
}

void WipeStep(int windowIndex, HDC dc, int width, int height, int alpha, int offset, int effect) {
  WindowRecord& record = RecordOf(windowIndex);
  HDC present = record.PresentSurface.Dc;
  const int dimension = (effect == 3 || effect == 4) ? width : height;
  const int n = dimension - offset;
  const int f = n - 100;
  for (int i = 1; i <= n; ++i) {
    // The last 100 lines before the moving edge fade out.
    const int ai = i < f ? alpha : static_cast<int>(alpha / 100.0 * (n - i));
    switch (effect) {
      case 3:
        BlendConstant(dc, width - i, 0, 1, height, present, width - i, 0, 1, height, ai);
        break;
      case 4:
        BlendConstant(dc, i, 0, 1, height, present, i, 0, 1, height, ai);
        break;
      case 5:
        BlendConstant(dc, 0, height - i, width, 1, present, 0, height - i, width, 1, ai);
        break;
      default:
        BlendConstant(dc, 0, i, width, 1, present, 0, i, width, 1, ai);
        break;
    }
  }
  PresentLayered(record.Hwnd, dc, width, height);
}

SIZE SurfaceSizeOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  // The largest monitor's work area, measured as GetWorkArea measures the primary one.
  SIZE largest{};
  EnumDisplayMonitors(nullptr, nullptr, WidenToWorkArea, reinterpret_cast<LPARAM>(&largest));
  if (largest.cx <= 0 || largest.cy <= 0) {
    const WorkArea area = GetWorkArea();
    largest = {area.Width, area.Height};
  }
  return {std::clamp<LONG>(client.right - client.left, 0, largest.cx),
          std::clamp<LONG>(client.bottom - client.top, 0, largest.cy)};
}

WorkArea GetWorkArea() {
  RECT area{};
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
    // No work area: the primary monitor's rectangle.
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    area = info.rcMonitor;
  }
  return {area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1};
}

BOOL TrackMouseLeave(HWND window, DWORD flags) {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof track;
  track.dwFlags = flags;
  track.hwndTrack = window;
  track.dwHoverTime = 0;
  return TrackMouseEvent(&track);
}
