// Window property operations of a skinned window, and its event routine setters.
#include <algorithm>
#include <cmath>

#include "ui/engine/display_preferences.h"
#include "ui/model/call_out_guard.h"
#include "ui/model/surface.h"
#include "ui/model/window_model.h"
#include "ui/render/frame_composition.h"
#include "ui/render/layered_present.h"
#include "ui/window/skin_window.h"

namespace {

constexpr int kCaptionButtonStep = 28;
constexpr int kCloseButtonExtra = 11;  // the close button is 39 wide, the others 28
constexpr int kShowSteps = 25;

}  // namespace

int SkinWindow::DesignWidth() const {
  return static_cast<int>(std::lround(WindowSize.Width * static_cast<double>(kDesignDpi) / DpiOf(WindowIndex)));
}

void SkinWindow::LayoutCaptionButtons(int margin) {
  if (CaptionFlags == 0) return;
  // Anchored to the right edge in pixels: each button's left edge is the window's width less
  // the scaled design distance from the right edge. Its design position is the design width
  // less that distance, as CreateCaptionButtons placed it, whatever the DPI.
  const int dpi = DpiOf(WindowIndex);
  const int designWidth = DesignWidth();
  const int designTop = margin + 1;
  int fromRight = margin + 3;
  if (CaptionFlags & CaptionClose) fromRight += kCloseButtonExtra;
  for (auto& button : CaptionButtons) {
    fromRight += kCaptionButtonStep;
    button->MoveInPixels(static_cast<float>(WindowSize.Width - ScaleToDpi(fromRight, dpi)),
                         static_cast<float>(ScaleToDpi(designTop, dpi)), static_cast<float>(designWidth - fromRight),
                         static_cast<float>(designTop));
  }
}

void SkinWindow::Unskin() {
  if (const WindowRecord* record = FindRecord(WindowIndex); record && OldWndProc) Detach(record->Hwnd);
}

void SkinWindow::RedrawControls(std::optional<int> controlId, std::optional<bool> present) {
  WindowRecord* record = FindRecord(WindowIndex);
  if (!record) return;
  const int show = present.value_or(false) ? PresentNow : PresentInFrame;
  const HWND window = record->Hwnd;
  if (controlId) {
    const ControlRef control = ControlWithId(window, *controlId);
    if (const ResolvedControl found = Resolve(control); found && (found.Control->Visible & kVisibleBit)) {
      PaintControl(control, PaintNormal, show);
    }
    return;
  }
  const RectF whole = MakeRectF(0, 0, static_cast<float>(WindowSize.Width), static_cast<float>(WindowSize.Height));
  // Controls are told by reference: a paint may change the table under this loop.
  std::vector<ControlRef> controls;
  for (const auto& control : record->ControlTable) {
    if ((control->Visible & kVisibleBit) && RectsOverlap(control->Bounds, whole)) controls.push_back(RefTo(*control));
  }
  const CallOutGuard guard(*this, window);
  for (const ControlRef& control : controls) {
    if (!guard.WindowThere()) return;
    PaintControl(control, PaintNormal, show);
  }
}

int SkinWindow::SetLayerAlpha(std::optional<int> value) {
  WindowRecord* record = FindRecord(WindowIndex);
  if (!record) return -1;
  const int stored = record->LayerAlpha != -1 && value ? *value : record->LayerAlpha;
  if (value && record->LayerAlpha != -1) {
    record->LayerAlpha = *value;
    Repaint();
  }
  // The repaint calls out: the value is the one stored above, not read from a record.
  return stored;
}

int SkinWindow::SetStretchPicture(std::optional<int> value) {
  WindowRecord* record = FindRecord(WindowIndex);
  if (!record) return 0;
  const int stored = value.value_or(record->StretchPicture);
  if (value && *value != record->StretchPicture) {
    record->StretchPicture = *value;
    Repaint();
  }
  return stored;
}

int SkinWindow::SetFrameStyle(std::optional<int> value, std::optional<int> repaint) {
  if (value) {
    FrameStyle = *value;
    if (repaint.value_or(1) != 0) Repaint();
  }
  return FrameStyle;
}

int SkinWindow::SetCaptionButton(int kind, int what, const CaptionButtonValue& value) {
  auto found = std::find_if(CaptionButtons.begin(), CaptionButtons.end(),
                            [&](const auto& button) { return button->GetButtonType() == kind; });
  if (found == CaptionButtons.end()) return 0;
  SkinCaptionButton& button = **found;
  if (what == 1 && std::holds_alternative<int>(value)) {
    button.Disabled(std::get<int>(value) != 0 ? 1 : 0);
  } else if (what == 2 && std::holds_alternative<std::string>(value)) {
    button.TipText(std::get<std::string>(value));
  } else if (what == 3 && std::holds_alternative<RectF>(value)) {
    const RectF& r = std::get<RectF>(value);
    button.Move(static_cast<float>(static_cast<int>(r.X)), static_cast<float>(static_cast<int>(r.Y)),
                static_cast<float>(static_cast<int>(r.Width)), static_cast<float>(static_cast<int>(r.Height)));
  }
  return 0;
}

int SkinWindow::CaptionButtonKind(int controlId) const {
  for (const auto& button : CaptionButtons) {
    if (button->GetId() == controlId && controlId != 0) return button->GetButtonType();
  }
  return 0;
}

int SkinWindow::SetResizable(std::optional<int> value) {
  if (value) FixedSize = 1 - (*value & 1);
  return FixedSize;
}

int SkinWindow::SetNoDrag(std::optional<int> value) {
  if (value) NoDrag = *value;
  return 1 - (NoDrag & 1);
}

void SkinWindow::SetFocusControl(int controlId) {
  const ControlRef control = ControlOfWindow(WindowIndex, controlId);
  const ResolvedControl found = Resolve(control);
  if (!found) return;
  if (found.Control->Control->Disabled != 0 || found.Control->Pressable == 0) return;
  MoveFocus(found.Control->HostWindow, control, FocusCause::Program);
}

void SkinWindow::SetCloseEffect(int value) { CloseEffect = value; }

void SkinWindow::ShowWithEffect(int effect) {
  const WindowRecord* found = FindRecord(WindowIndex);
  if (!found) return;
  // The style changes, the showing and the presents reach the window's routines, which may
  // end the skin: no record is held across them, it is looked up again after each.
  const HWND window = found->Hwnd;
  const SerialNumber serial = found->Serial;
  auto record = [&] { return ResolveSkin(window, serial); };
  const int w = WindowSize.Width;
  const int h = WindowSize.Height;
  // The fade needs a layered window: one that is not gets a present surface for it and is
  // shown in the ordinary way afterwards.
  const bool wasLayered = found->LayerAlpha != -1;
  // A window that was made layered only for the fade is made plain again even when its
  // skin is gone meanwhile: nothing would show it otherwise.
  auto abandoned = [&] {
    if (!wasLayered) SetWindowLongPtrA(window, GWL_EXSTYLE, GetWindowLongPtrA(window, GWL_EXSTYLE) & ~WS_EX_LAYERED);
  };
  if (!wasLayered) {
    record()->PresentSurface.Open(nullptr, w, h);
    AddWindowStyle(window, WS_EX_LAYERED, true);
    if (!record()) return abandoned();
  }
  BlendConstant(record()->PresentSurface.Dc, 0, 0, w, h, record()->FrameSurface.Dc, 0, 0, w, h, 1);
  PresentLayered(window, record()->PresentSurface.Dc, w, h);
  if (!record()) return abandoned();

  Busy = 1;
  Surface scratch;
  scratch.Open(nullptr, w, h);
  BlendConstant(scratch.Dc, 0, 0, w, h, record()->FrameSurface.Dc, 0, 0, w, h, 1);
  PresentLayered(window, scratch.Dc, w, h);
  ShowWindow(window, SW_SHOWNORMAL);
  if (!record()) return abandoned();
  const int target = wasLayered ? record()->LayerAlpha : 255;
  const int step = target / kShowSteps;
  if (effect == 1) {
    // With animations off the window appears at once: only the last step is shown.
    const int steps = CurrentDisplayPreferences().Animations ? kShowSteps : 0;
    for (int i = 1; i <= steps; ++i) {
      GdipGraphicsClear(scratch.Graphics, 0x00FFFFFF);
      BlendConstant(scratch.Dc, 0, 0, w, h, record()->FrameSurface.Dc, 0, 0, w, h, step * (i - 1));
      PresentLayered(window, scratch.Dc, w, h);
      if (!record()) return abandoned();
      Sleep(8);
    }
    // The last step shows the frame itself: a blend would lower every alpha, an opaque
    // window's 255 included.
    BitBlt(scratch.Dc, 0, 0, w, h, record()->FrameSurface.Dc, 0, 0, SRCCOPY);
    PresentLayered(window, scratch.Dc, w, h);
    if (!record()) return abandoned();
  }
  scratch.Release();
  record()->LastPresented = nullptr;  // the screen shows the scratch surface's last picture
  Busy = 0;

  if (!wasLayered) {
    // Back to a plain window that shows the frame itself.
    record()->PresentSurface.Release();
    SetWindowLongPtrA(window, GWL_EXSTYLE, GetWindowLongPtrA(window, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    if (!record()) return;
    BitBlt(record()->WindowDc, 0, 0, w, h, record()->FrameSurface.Dc, 0, 0, SRCCOPY);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  } else if (effect == 1) {
    // Later partial presents build on the present surface: give it the whole frame.
    BitBlt(record()->PresentSurface.Dc, 0, 0, w, h, record()->FrameSurface.Dc, 0, 0, SRCCOPY);
  }
}

int SkinWindow::SetAnimateControls(std::optional<int> value) {
  WindowRecord* record = FindRecord(WindowIndex);
  if (!record) return 0;
  if (value) record->AnimateControls = *value;
  return record->AnimateControls;
}

void SkinWindow::SetOnMessage(std::optional<MessageRoutine> routine) {
  OnMessage = routine ? std::move(*routine) : MessageRoutine{};
}
