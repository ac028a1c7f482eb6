// The full rebuild of a skinned window's frame, and its title.
#include <string>

#include "ui/engine/display_preferences.h"
#include "ui/model/call_out_guard.h"
#include "ui/model/stale_state_poison.h"
#include "ui/model/window_model.h"
#include "ui/render/background.h"
#include "ui/render/background_picture.h"
#include "ui/render/frame_composition.h"
#include "ui/render/title_text.h"
#include "ui/window/skin_window.h"

namespace {

constexpr int kIconSize = 16;

HICON WindowIcon(HWND window) {
  auto icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
  if (!icon) icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICONSM));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICON));
  return icon;
}

}  // namespace

int SkinWindow::Repaint(std::optional<std::span<const std::uint8_t>> picture, std::optional<int> themeColour,
                        bool deferred) {
  const WindowRecord* found = FindRecord(WindowIndex);
  if (!found || !found->WindowDc) return 0;
  const HWND window = found->Hwnd;
  const SerialNumber skin = found->Serial;
  Busy = 1;
  // Application routines, controls, the messages that ask for the icon and the title, and
  // the region below can start another repaint (or end the skin) before this one is done;
  // the later repaint then owns the frame. No record is held across them: it is looked up
  // again after each.
  unsigned generation = ++RepaintGeneration;
  const CallOutGuard guard(*this, window);
  auto superseded = [&] { return !guard.WindowThere() || RepaintGeneration != generation; };
  auto record = [&]() -> WindowRecord& { return *ResolveSkin(window, skin); };

  if (picture) {
    // The window answers while a new picture decodes: a call out. A repaint that ran
    // meanwhile drew the old picture; this one, asked for the new one, goes on after it.
    CallingOut();
    LoadBackgroundPicture(BackgroundImage, *picture, PictureDecode::WhileAnswering);
    if (!guard.WindowThere()) return 1;
    Busy = 1;
    generation = ++RepaintGeneration;
  }
  DecideThemeColour(*this, themeColour);

  const int m = FrameMarginOf(window);
  const int designMargin = DesignFrameMarginOf(window);
  const int dpi = found->Dpi;
  const int W = WindowSize.Width;
  const int H = WindowSize.Height;

  BuildBackground(record(), m);
  if (OnBackgroundPainted) {
    const PaintedRoutine routine = OnBackgroundPainted;  // it may replace itself
    GpGraphics* const graphics = record().BackgroundSurface.Graphics;
    HDC const dc = record().BackgroundSurface.Dc;
    CallingOut();
    routine(window, graphics, dc, W, H);
    if (superseded()) return 1;
  }
  BitBlt(record().FrameSurface.Dc, 0, 0, W, H, record().BackgroundSurface.Dc, 0, 0, SRCCOPY);

  GdipImage icon;  // released when the repaint ends
  if (FrameStyle != 1) {
    if (CaptionFlags != 0 && (CaptionFlags & CaptionIcon)) {
      // High contrast draws in system colours only: the icon's picture stays out.
      HICON handle = CurrentDisplayPreferences().HighContrast ? nullptr : WindowIcon(window);
      // At another scale the icon's frame of the scaled size, where the system finds the icon's
      // resource (the program's icon has 16, 20, 24, 32, 40, 48 and 64-px frames); else the
      // window's icon as it is, drawn at the size.
      HICON sized = nullptr;
      if (handle && dpi != kDesignDpi) {
        const int side = ScaleToDpi(kIconSize, dpi);
        sized = static_cast<HICON>(CopyImage(handle, IMAGE_ICON, side, side, LR_COPYFROMRESOURCE));
      }
      if (sized) {
        icon.LoadFromIcon(sized);
        DestroyIcon(sized);
      } else if (handle) {
        icon.LoadFromIcon(handle);
      }
      if (superseded()) return 1;
      const int at = ScaleToDpi(designMargin + 6, dpi);
      const int size = ScaleToDpi(kIconSize, dpi);
      const Surface& background = record().BackgroundSurface;
      if (icon.GetHandle()) {
        GdipDrawImageRectI(background.Graphics, icon.GetHandle(), at, at, size, size);
      }
      BitBlt(record().FrameSurface.Dc, at, at, size, size, background.Dc, at, at, SRCCOPY);
      IconControl.Move(static_cast<float>(designMargin + 6), static_cast<float>(designMargin + 6));
      if (superseded()) return 1;
    }
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    if (superseded()) return 1;
    DrawTitle(title, false, false);
  }

  LayoutCaptionButtons(designMargin);
  if (superseded()) return 1;
  if (OnFramePainted) {
    const PaintedRoutine routine = OnFramePainted;  // it may replace itself
    GpGraphics* const graphics = record().BackgroundSurface.Graphics;
    HDC const dc = record().BackgroundSurface.Dc;
    CallingOut();
    routine(window, graphics, dc, W, H);
    if (superseded()) return 1;
  }
  if (!PaintControls(record()) || superseded()) return 1;

  if (FrameStyle != 1) {
    if (record().LayerAlpha == -1) {
      ApplyWindowRegion(window, W, H, m, FrameStyle);
      if (superseded()) return 1;
    }
    GpGraphics* frame = record().FrameSurface.Graphics;
    DrawBorder(frame, W, H, m, FrameStyle);
    if (record().LayerAlpha != -1 && m > 0) {
      DrawShadow(frame,
                 MakeRectF(static_cast<float>(m), static_cast<float>(m), static_cast<float>(W - 2 * m),
                           static_cast<float>(H - 2 * m)),
                 FrameStyle, 0, dpi);
    }
  }

  // With animations off the new frame shows at once.
  if (deferred && CurrentDisplayPreferences().Animations) {
    // The fade-in shows the new frame step by step and ends the busy state.
    FadeLevel = 0;
    StartTimer(window, FadeTimerId);
    return 1;
  }

  ShowWholeFrame(record(), W, H);
  Busy = 0;
  return 1;
}

void SkinWindow::DrawTitle(const std::string& title, bool restoreBackground, bool present) {
  if (WindowRecord* record = FindRecord(WindowIndex)) {
    ::DrawTitle(*record, title, static_cast<int>(CaptionButtons.size()), restoreBackground, present);
  }
}

GpImage* SkinWindow::BackgroundImageHandle(std::optional<GpImage*> handle) {
  if (handle) BackgroundImage.SetHandle(*handle);
  return BackgroundImage.GetHandle();
}
