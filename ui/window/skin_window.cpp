#include "ui/window/skin_window.h"

#include <utility>

#include <commctrl.h>

#include "ui/controls/unregister_control.h"
#include "ui/engine/display_dpi.h"
#include "ui/model/call_out_guard.h"
#include "ui/model/control_timers.h"
#include "ui/model/window_model.h"
#include "ui/window/input_routing.h"
#include "ui/render/answering_decode.h"
#include "ui/render/background.h"
#include "ui/render/background_picture.h"
#include "ui/render/frame_composition.h"

namespace {

constexpr int kCloseButtonWidth = 39;
constexpr int kCaptionButtonWidth = 28;
constexpr int kCaptionButtonHeight = 19;
constexpr int kIconSize = 16;

// A press at `point` of `window` on its close button (shown and enabled): what ends the
// wait for a picture's decode.
bool PressOnCloseButton(HWND window, POINT point) {
  const int index = WindowIndexOf(window);
  const auto* skin = dynamic_cast<const SkinWindow*>(SkinOf(index));
  int controlId = 0;
  const int control = skin ? HitTestControlsAt(index, point.x, point.y, &controlId) : 0;
  return control != 0 && skin->CaptionButtonKind(controlId) == CaptionClose && ControlOf(index, control)->Disabled == 0;
}

}  // namespace

void AddWindowStyle(HWND window, LONG_PTR bits, bool extended) {
  const int index = extended ? GWL_EXSTYLE : GWL_STYLE;
  const LONG_PTR style = GetWindowLongPtrA(window, index);
  if ((style & bits) == 0) SetWindowLongPtrA(window, index, style | bits);
}

SkinWindow::~SkinWindow() {
  // A window still skinned by this object must not keep pointers to it.
  if (OldWndProc) {
    if (const WindowRecord* record = FindRecord(WindowIndex); record && record->Owner == this) Detach(record->Hwnd);
  }
}

HWND SkinWindow::Create(HWND window, const SkinOptions& options) {
  // Skinning twice would subclass the window with its own procedure: undo the skin this
  // object has (on whichever window) and the one another object has on this window first.
  if (OldWndProc) {
    const WindowRecord* record = FindRecord(WindowIndex);
    Detach(record ? record->Hwnd : window);
  }
  if (auto* other = static_cast<SkinWindow*>(GetPropA(window, kSkinWindowProperty)); other && other != this) {
    other->Detach(window);
  }

  ClosePressAt = PressOnCloseButton;
  if (options.Picture) LoadBackgroundPicture(BackgroundImage, *options.Picture);
  else BackgroundImage.Dispose();

  std::uint32_t themeColour = 0;
  if (options.ThemeColour) {
    themeColour = *options.ThemeColour;
  } else {
    themeColour = PictureThemeColour(BackgroundImage);
  }

  int captionFlags = options.CaptionFlags.value_or(0);
  if (!options.CaptionFlags || *options.CaptionFlags != 0) {
    AddWindowStyle(window, WS_SYSMENU, false);
    if (!options.CaptionFlags || (*options.CaptionFlags & CaptionFlagsAsGiven) == 0) {
      captionFlags |= CaptionIcon | CaptionTitle | CaptionClose;
      const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
      if (style & WS_MAXIMIZEBOX) captionFlags |= CaptionMaximise;
      if (style & WS_MINIMIZEBOX) captionFlags |= CaptionMinimise;
    }
  }

  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  if (options.FixedSize != 0 && (style & WS_THICKFRAME)) SetWindowLongPtrA(window, GWL_STYLE, style & ~WS_THICKFRAME);
  if (options.FixedSize == 0 && !(style & WS_THICKFRAME)) SetWindowLongPtrA(window, GWL_STYLE, style | WS_THICKFRAME);

  CaptionFlags = captionFlags;
  ThemeColour = themeColour;
  FixedSize = options.FixedSize;
  NoDrag = options.NoDrag;
  BlendPictureEdges = options.BlendPictureEdges;
  FrameStyle = options.FrameStyle;
  if (FrameStyle == 1) NineSliceRect = options.NineSliceRect.value_or(RECT{});

  AttachDpi = options.Dpi;
  Attach(window, options.StretchPicture, options.AnimateControls, options.LayerAlpha);
  AttachDpi.reset();

  TooltipWindow.Reset(CreateWindowExA(0, TOOLTIPS_CLASSA, "", TTS_ALWAYSTIP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                      nullptr));
  return TooltipWindow;
}

WNDPROC SkinWindow::BindWindow(HWND window) {
  SetPropA(window, kSkinWindowProperty, this);
  if (IsValidIndex(WindowIndex, 0, false)) RecordOf(WindowIndex).Owner = this;
  return SkinWindowProc;
}

void SkinWindow::Attach(HWND window, int stretchPicture, int animateControls, int layerAlpha) {
  WindowTable.push_back(std::make_unique<WindowRecord>());
  WindowIndex = static_cast<int>(WindowTable.size());
  WindowRecord& record = RecordOf(WindowIndex);
  record.Hwnd = window;
  record.Serial = NewSkinSerial();
  record.StretchPicture = stretchPicture;
  record.AnimateControls = animateControls;
  record.LayerAlpha = layerAlpha;
  record.WindowProc = BindWindow(window);
  const WNDPROC procedure = record.WindowProc;
  HasKeyboardFocus = GetFocus() == window;
  WindowEnabled = IsWindowEnabled(window) != FALSE;

  // The window's DPI is taken once here; afterwards only WM_DPICHANGED changes it.
  record.Dpi = AttachDpi && *AttachDpi > 0 ? *AttachDpi : WindowDpi(window);
  GetWindowRect(window, &record.WindowRect);
  WindowSize = {record.WindowRect.right - record.WindowRect.left, record.WindowRect.bottom - record.WindowRect.top};
  record.WindowDc.Reset(GetDC(window), ReleaseWindowDc{window});
  FadeLevel = 0;
  Busy = 0;

  // The frame surface is as large as any window can get, so it never grows later.
  record.FrameSurface.Open(record.WindowDc, GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK));
  record.BackgroundSurface.Open(record.WindowDc, WindowSize.Width, WindowSize.Height);
  if (layerAlpha != -1) {
    record.PresentSurface.Open(record.WindowDc, WindowSize.Width, WindowSize.Height);
    AddWindowStyle(window, WS_EX_LAYERED, true);
  }

  // The style change above reaches the window's own procedure: the record is not read again.
  OldWndProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
  const CallOutGuard guard(*this, window);
  // The frame styles changed above: let the system measure the frame again (through our
  // WM_NCCALCSIZE, the whole window is client area), so that the window keeps its outer
  // size and the sizes it reports from now on are those of the whole window.
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  if (!guard.WindowThere()) return;

  // Design values: the controls scale them to the window's DPI, and the caption buttons are
  // placed in pixels by every repaint.
  const int margin = DesignFrameMarginOf(window);
  if (CaptionFlags != 0) CreateCaptionButtons(window, margin);
  if (CaptionFlags & CaptionIcon) IconControl.CreateFromBytes(window, margin + 6, margin + 6, kIconSize, kIconSize, {});
  SystemMenu = GetSystemMenu(window, FALSE);

  Repaint(std::nullopt, std::nullopt, false);
}

void SkinWindow::CreateCaptionButtons(HWND window, int margin) {
  // From the window's width in design units; the repaint places the buttons in pixels.
  int x = DesignWidth() - margin - 3;
  std::size_t count = 0;
  auto addButton = [&](int width, int type) {
    x -= width;
    ++count;
    // Buttons left from an earlier attachment of this object are reused in order.
    if (CaptionButtons.size() < count) CaptionButtons.push_back(std::make_unique<SkinCaptionButton>());
    CaptionButtons.resize(count);
    CaptionButtons[count - 1]->Create(window, x, margin + 1, width, kCaptionButtonHeight, type);
  };
  if (CaptionFlags & CaptionClose) addButton(kCloseButtonWidth, CaptionClose);
  for (int type : {CaptionMaximise, CaptionMinimise, CaptionMenu, CaptionSkin, CaptionChat, CaptionSettings}) {
    if (CaptionFlags & type) addButton(kCaptionButtonWidth, type);
  }
}

bool SkinWindow::IsAttachedTo(HWND window) const { return IsSkinnedBy(*this, window); }

void SkinWindow::Detach(HWND window) {
  if (!OldWndProc) return;
  // Someone who subclassed the window after us still calls our procedure: it then passes
  // every message on to the procedure we replaced (SkinWindowProc), so only a procedure
  // that is still ours is put back.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == SkinWindowProc) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OldWndProc));
  } else {
    SetPropA(window, kPreviousProcedureProperty, reinterpret_cast<HANDLE>(OldWndProc));
  }
  ShowFocusFrame = 0;
  // A screen reader that still holds the window's object gets failures from now on.
  if (AccessibleConnection* connection = std::exchange(Accessible, nullptr)) connection->Disconnect();
  ReportedFocusId = 0;
  ClientRole = 0;
  HasKeyboardFocus = false;
  WindowEnabled = true;
  RemovePropA(window, kSkinWindowProperty);
  Accelerators.clear();

  ForgetInputTargets(*this);

  // Controls leave from the last to the first. Their handlers run in between and may
  // change the table, so the window's record is looked up again each time.
  for (int round = 0;; ++round) {
    const int index = WindowIndexOf(window);
    if (index < 1 || RecordOf(index).Owner != this) break;
    auto& controls = RecordOf(index).ControlTable;
    if (controls.empty()) break;
    if (round > 4096) {  // a control that keeps registering itself again: let it go unasked
      for (auto& control : controls) {
        control->Control->WindowIndex = control->Control->ControlId = 0;
        control->Control->Serial = 0;
      }
      controls.clear();
      break;
    }
    UnregisterControl(index, controls.back()->ControlId);
  }

  // The record leaves the table; its surfaces are released from it at the end.
  std::unique_ptr<WindowRecord> record;
  const int index = WindowIndexOf(window);
  if (index > 0 && RecordOf(index).Owner == this) {
    record = std::move(WindowTable[index - 1]);
    WindowTable.erase(WindowTable.begin() + (index - 1));
    for (int k = static_cast<int>(WindowTable.size()); k >= 1; --k) {
      WindowRecord& other = *WindowTable[k - 1];
      for (auto& control : other.ControlTable) control->Control->WindowIndex = k;
      if (WindowState* owner = other.Owner) owner->WindowIndex = k;
      RekeyControlTimers(other, k);
    }
  }

  TooltipWindow.Reset();
  BackgroundImage.Dispose();
  KillTimer(window, FadeTimerId);
  if (record) {
    for (const ControlTimer& timer : record->ControlTimers) KillTimer(window, timer.Id);
    if (record->LayerAlpha != -1) record->PresentSurface.Release();
    record->Base = {};
    record->BackgroundSurface.Release();
    record->FrameSurface.Release();
    record->WindowDc.Reset();
  }
  OldWndProc = nullptr;
  WindowIndex = 0;
  Busy = 0;
  FadeLevel = 0;
  MouseTracking = 0;
}
