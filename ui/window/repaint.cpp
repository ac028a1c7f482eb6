// The full rebuild of a skinned window's frame, and its title.
#include <string>

#include "ui/engine/display_preferences.h"
#include "ui/model/call_out_guard.h"
#include "ui/model/stale_state_poison.h"
#include "ui/model/window_model.h"
#include "ui/render/background.h"
#include "ui/render/background_picture.h"
#include "ui/render/base_layer_composition.h"
#include "ui/render/frame_composition.h"
#include "ui/render/title_text.h"
#include "ui/window/skin_window.h"

namespace {

constexpr int kIconSize = 16;
// The icon's top-left corner, in design pixels from the frame margin.
constexpr int kIconInset = 6;

HICON WindowIcon(HWND window) {
  auto icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
  if (!icon) icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICONSM));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICON));
  return icon;
}

// The icon the caption draws: none in high contrast, which draws in system colours only.
// Asking the window for its icon is a call out.
HICON CaptionIconOf(HWND window) { return CurrentDisplayPreferences().HighContrast ? nullptr : WindowIcon(window); }

}  // namespace

int SkinWindow::Repaint(std::optional<std::span<const std::uint8_t>> picture, std::optional<int> themeColour,
                        bool deferred) {
  const WindowRecord* found = FindRecord(WindowIndex);
  if (!found || !found->WindowDc) return 0;
  const HWND window = found->Hwnd;  // the record is not read past this point
  if (picture) {
    // The window answers while a new picture decodes: a call out. A repaint that runs
    // meanwhile draws the old picture; this one, asked for the new one, rebuilds the frame
    // afresh once the picture is in.
    Busy = 1;
    const CallOutGuard guard(*this, window);
    CallingOut();
    LoadBackgroundPicture(BackgroundImage, *picture, PictureDecode::WhileAnswering);
    if (!guard.WindowThere()) return 1;
  }
  RebuildFrame(window, themeColour, deferred);
  return 1;
}

void SkinWindow::RebuildFrame(HWND window, std::optional<int> themeColour, bool deferred) {
  // What the application draws in its paint routines may change from one frame to the next:
  // such a window builds every frame from its background.
  if (!BaseLayerEnabled() || OnBackgroundPainted || OnFramePainted) {
    RebuildFrameFromBackground(window, themeColour, deferred);
    return;
  }
  // Controls, the messages that ask for the icon and the title, and the region below can
  // start another repaint (or end the skin) before this one is done; the later repaint then
  // owns the frame and this one stops. No record is held across them: record() looks it up
  // again after each, once superseded() said it is still there.
  Busy = 1;
  const unsigned generation = ++RepaintGeneration;
  const CallOutGuard guard(*this, window);
  const auto superseded = [&] { return !guard.WindowThere() || RepaintGeneration != generation; };
  const auto record = [this]() -> WindowRecord& { return *FindRecord(WindowIndex); };

  DecideThemeColour(*this, themeColour);
  const int m = FrameMarginOf(window);
  const int designMargin = DesignFrameMarginOf(window);
  const int W = WindowSize.Width;
  const int H = WindowSize.Height;

  HICON icon = nullptr;
  std::string title;
  if (FrameStyle != 1) {
    if (CaptionFlags & CaptionIcon) {
      icon = CaptionIconOf(window);
      if (superseded()) return;
      IconControl.Move(static_cast<float>(designMargin + kIconInset), static_cast<float>(designMargin + kIconInset));
      if (superseded()) return;
    }
    char text[MaxTitleBytes + 1] = {};
    GetWindowTextA(window, text, sizeof text);
    if (superseded()) return;
    title = text;
  }
  LayoutCaptionButtons(designMargin);
  if (superseded()) return;

  // What lies below the controls is composed again only when something it shows changed.
  const RectF whole = MakeRectF(0, 0, static_cast<float>(W), static_cast<float>(H));
  {
    WindowRecord& current = record();
    const BaseLayerKey key =
        BaseLayerKeyOf(current, designMargin, icon, title, static_cast<int>(CaptionButtons.size()));
    if (!current.Base.Holds(key)) ComposeBaseLayer(current, key);
    RestoreFrameRect(current, whole);
  }
  if (!PaintControls(record()) || superseded()) return;

  if (FrameStyle != 1 && record().LayerAlpha == -1) {
    ApplyWindowRegion(window, W, H, m, FrameStyle);
    if (superseded()) return;
  }
  RedrawFrameEdges(record(), whole);

  // With animations off the new frame shows at once.
  if (deferred && CurrentDisplayPreferences().Animations) {
    // The fade-in shows the new frame step by step and ends the busy state.
    FadeLevel = 0;
    StartTimer(window, FadeTimerId);
    return;
  }

  ShowWholeFrame(record(), W, H);
  Busy = 0;
}

void SkinWindow::RebuildFrameFromBackground(HWND window, std::optional<int> themeColour, bool deferred) {
  // Application routines, controls, the messages that ask for the icon and the title, and
  // the region below can start another repaint (or end the skin) before this one is done;
  // the later repaint then owns the frame and this one stops. No record is held across
  // them: record() looks it up again after each, once superseded() said it is still there.
  Busy = 1;
  const unsigned generation = ++RepaintGeneration;
  const CallOutGuard guard(*this, window);
  const auto superseded = [&] { return !guard.WindowThere() || RepaintGeneration != generation; };
  const auto record = [this]() -> WindowRecord& { return *FindRecord(WindowIndex); };

  DecideThemeColour(*this, themeColour);
  const int m = FrameMarginOf(window);
  const int designMargin = DesignFrameMarginOf(window);
  const int W = WindowSize.Width;
  const int H = WindowSize.Height;

  record().Base.Invalidate();
  BuildBackground(record(), m);
  if (OnBackgroundPainted) {
    const PaintedRoutine routine = OnBackgroundPainted;  // it may replace itself
    const Surface& background = record().BackgroundSurface;
    GpGraphics* const graphics = background.Graphics;
    HDC const dc = background.Dc;
    CallingOut();
    routine(window, graphics, dc, W, H);
    if (superseded()) return;
  }
  BitBlt(record().FrameSurface.Dc, 0, 0, W, H, record().BackgroundSurface.Dc, 0, 0, SRCCOPY);

  if (FrameStyle != 1) {
    if (CaptionFlags & CaptionIcon) {
      const HICON handle = CaptionIconOf(window);
      if (superseded()) return;
      const int dpi = record().Dpi;
      const GdipImage* icon = handle ? &IconFrameAt(record(), handle, dpi) : nullptr;
      const int at = ScaleToDpi(designMargin + kIconInset, dpi);
      const int size = ScaleToDpi(kIconSize, dpi);
      const Surface& background = record().BackgroundSurface;
      if (icon && icon->GetHandle()) GdipDrawImageRectI(background.Graphics, icon->GetHandle(), at, at, size, size);
      BitBlt(record().FrameSurface.Dc, at, at, size, size, background.Dc, at, at, SRCCOPY);
      IconControl.Move(static_cast<float>(designMargin + kIconInset), static_cast<float>(designMargin + kIconInset));
      if (superseded()) return;
    }
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    if (superseded()) return;
    DrawTitle(title, false, false);
  }

  LayoutCaptionButtons(designMargin);
  if (superseded()) return;
  if (OnFramePainted) {
    const PaintedRoutine routine = OnFramePainted;  // it may replace itself
    const Surface& background = record().BackgroundSurface;
    GpGraphics* const graphics = background.Graphics;
    HDC const dc = background.Dc;
    CallingOut();
    routine(window, graphics, dc, W, H);
    if (superseded()) return;
  }
  if (!PaintControls(record()) || superseded()) return;

  if (FrameStyle != 1) {
    if (record().LayerAlpha == -1) {
      ApplyWindowRegion(window, W, H, m, FrameStyle);
      if (superseded()) return;
    }
    const WindowRecord& current = record();
    GpGraphics* frame = current.FrameSurface.Graphics;
    DrawBorder(frame, W, H, m, FrameStyle);
    if (current.LayerAlpha != -1 && m > 0) {
      DrawShadow(frame,
                 MakeRectF(static_cast<float>(m), static_cast<float>(m), static_cast<float>(W - 2 * m),
                           static_cast<float>(H - 2 * m)),
                 FrameStyle, 0, current.Dpi);
    }
  }

  // With animations off the new frame shows at once.
  if (deferred && CurrentDisplayPreferences().Animations) {
    // The fade-in shows the new frame step by step and ends the busy state.
    FadeLevel = 0;
    StartTimer(window, FadeTimerId);
    return;
  }

  ShowWholeFrame(record(), W, H);
  Busy = 0;
}

void SkinWindow::DrawTitle(const std::string& title, bool restoreBackground, bool present) {
  WindowRecord* record = FindRecord(WindowIndex);
  if (!record) return;
  const int buttons = static_cast<int>(CaptionButtons.size());
  // A new title goes into the kept base layer, and its rectangle of the frame is redrawn
  // from there with the controls over it; shown at once only where asked.
  if (restoreBackground && RetitleBaseLayer(*record, title, buttons)) {
    RedrawTitleRect(*record, buttons, present);
    return;
  }
  ::DrawTitle(*record, title, buttons, restoreBackground, present);
}

GpImage* SkinWindow::BackgroundImageHandle(std::optional<GpImage*> handle) {
  if (handle) BackgroundImage.SetHandle(*handle);
  return BackgroundImage.GetHandle();
}
