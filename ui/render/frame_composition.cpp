#include "ui/render/frame_composition.h"

#include <algorithm>
#include <vector>

#include "ui/engine/display_preferences.h"
#include "ui/engine/engine_globals.h"
#include "ui/model/control_ref.h"
#include "ui/render/base_layer_composition.h"
#include "ui/render/colour.h"
#include "ui/render/drawing_primitives.h"
#include "ui/render/layered_present.h"

namespace {

constexpr int kShadowMargin = 5;
constexpr int kDesignFrameMargin = 5;
constexpr int kBorderBand = 3;

void CopyRect(HDC target, HDC source, const IntRect& r) {
  BitBlt(target, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, source, r.Left, r.Top, SRCCOPY);
}

// The frame margin and the window's size, as the frame edges use them.
struct FrameExtent {
  float Margin;
  float Width;
  float Height;
  float Band;  // the border band inside the margin
};

FrameExtent FrameExtentOf(const WindowRecord& window) {
  return {static_cast<float>(FrameMarginOf(window.Hwnd)),
          static_cast<float>(window.WindowRect.right - window.WindowRect.left),
          static_cast<float>(window.WindowRect.bottom - window.WindowRect.top),
          static_cast<float>(ScaleToDpi(kBorderBand, window.Dpi))};
}

bool InBorderZone(const FrameExtent& e, const RectF& rect) {
  return FloatLess(rect.X, e.Margin + e.Band) || FloatLess(rect.Y, e.Margin + e.Band) ||
         FloatGreater(rect.X + rect.Width, e.Width - e.Band - e.Margin) ||
         FloatGreater(rect.Y + rect.Height, e.Height - e.Band - e.Margin);
}

}  // namespace

int DesignFrameMarginOf(HWND window) { return IsZoomed(window) ? 0 : kDesignFrameMargin; }

int FrameMarginOf(HWND window) { return ScaleToDpi(DesignFrameMarginOf(window), DpiOf(WindowIndexOf(window))); }

bool PaintControlsOver(WindowRecord& window, const RectF& area) {
  // The walk goes by reference: a control's handler may change the table (a control that
  // went is passed over, one that came is not painted), and may even end the skin, in which
  // case the record is gone and nothing more is touched.
  const HWND hwnd = window.Hwnd;
  const SerialNumber skin = window.Serial;
  std::vector<ControlRef> controls;
  for (const auto& control : window.ControlTable) {
    if ((control->Visible & kVisibleBit) && RectsOverlap(control->Bounds, area)) controls.push_back(RefTo(*control));
  }
  auto stillThere = [&] { return ResolveSkin(hwnd, skin) != nullptr; };
  for (const ControlRef& control : controls) {
    if (!stillThere()) return false;
    const ResolvedControl found = Resolve(control);
    if (found && (found.Control->Visible & kVisibleBit) && RectsOverlap(found.Control->Bounds, area)) {
      PaintControl(control, PaintNormal, PresentInFrame);
    }
  }
  return stillThere();
}

bool PaintControls(WindowRecord& window) {
  const WindowState& state = *window.Owner;
  return PaintControlsOver(window, MakeRectF(0, 0, static_cast<float>(state.WindowSize.Width),
                                             static_cast<float>(state.WindowSize.Height)));
}

void ShowWholeFrame(WindowRecord& window, int width, int height) {
  if (window.LayerAlpha == -1) {
    BitBlt(window.WindowDc, 0, 0, width, height, window.FrameSurface.Dc, 0, 0, SRCCOPY);
    return;
  }
  BitBlt(window.PresentSurface.Dc, 0, 0, width, height, window.FrameSurface.Dc, 0, 0, SRCCOPY);
  PresentLayered(window.Hwnd, window.PresentSurface.Dc, width, height);
  window.LastPresented = window.PresentSurface.Dc;
}

void RedrawRect(int windowIndex, const RectF& rect, int present, int restoreBackground) {
  if (WindowRecord* window = FindRecord(windowIndex)) RedrawRect(*window, rect, present, restoreBackground);
}

void RedrawRect(WindowRecord& target, const RectF& rect, int present, int restoreBackground) {
  WindowState& state = *target.Owner;
  if (state.Busy == 1) return;
  const IntRect r = RectFToIntRect(rect);
  if (restoreBackground != 0) RestoreFrameRect(target, rect);

  // The controls draw only what the rectangle needs of them; the record is looked up again
  // after them.
  draw::SetClipRect(target.FrameSurface.Graphics, rect, CombineModeReplace);
  const HWND hwnd = target.Hwnd;
  const SerialNumber skin = target.Serial;
  if (!PaintControlsOver(target, rect)) return;
  WindowRecord& window = *ResolveSkin(hwnd, skin);
  draw::ResetClip(window.FrameSurface.Graphics);
  // A rectangle restored from the background lost its part of the border and of the
  // shadow; one restored from the base layer only where the edges lie over controls.
  if (restoreBackground != 0) {
    RedrawFrameEdges(window, rect);
  } else {
    DrawFrameEdges(window, rect, 0);
  }

  if (window.LayerAlpha == -1 && window.PresentSurface) CopyRect(window.PresentSurface.Dc, window.FrameSurface.Dc, r);
  if (present == 0) return;
  if (window.LayerAlpha == -1) {
    CopyRect(window.WindowDc, window.FrameSurface.Dc, r);
    return;
  }
  CopyRect(window.PresentSurface.Dc, window.FrameSurface.Dc, r);
  // Only R changed since the present surface was last shown, unless the rectangle reaches
  // the border zone (the margin ring may have changed) or the screen last showed another
  // surface (an effect's, say): then the whole surface goes.
  const RECT dirty{r.Left, r.Top, r.Right, r.Bottom};
  const bool onlyR = window.LastPresented == window.PresentSurface.Dc && !TouchesBorderZone(window, rect);
  PresentLayered(window.Hwnd, window.PresentSurface.Dc, window.WindowRect.right - window.WindowRect.left,
                 window.WindowRect.bottom - window.WindowRect.top, onlyR ? &dirty : nullptr);
  window.LastPresented = window.PresentSurface.Dc;
}

bool TouchesBorderZone(const WindowRecord& window, const RectF& rect) {
  return InBorderZone(FrameExtentOf(window), rect);
}

void DrawFrameEdges(WindowRecord& window, const RectF& rect, int redrawEdges) {
  const WindowState& state = *window.Owner;
  if (state.FrameStyle == 1) return;
  const FrameExtent extent = FrameExtentOf(window);
  if (!InBorderZone(extent, rect)) return;
  const float m = extent.Margin;
  const float W = extent.Width;
  const float H = extent.Height;
  // Only what `rect` covers is touched: the rest of the edges is as it was drawn.
  GpGraphics* graphics = window.FrameSurface.Graphics;
  if (redrawEdges != 0) {
    draw::SetClipRect(graphics, rect, CombineModeReplace);
    DrawBorder(graphics, static_cast<int>(W), static_cast<int>(H), static_cast<int>(m), state.FrameStyle);
    draw::ResetClip(graphics);
  }
  if (window.LayerAlpha != -1 && DesignFrameMarginOf(window.Hwnd) == kShadowMargin) {
    const RectF client = MakeRectF(m, m, W - 2 * m, H - 2 * m);
    draw::SetClipRect(graphics, rect, CombineModeReplace);
    draw::SetClipRect(graphics, client, CombineModeExclude);
    GdipGraphicsClear(graphics, ColourToArgb(0xFFFFFF, 0));
    if (redrawEdges != 0) {
      draw::SetClipRect(graphics, rect, CombineModeReplace);
      DrawShadow(graphics, client, state.FrameStyle, 0, window.Dpi);
    }
    draw::ResetClip(graphics);
  }
}

void RedrawFrameEdges(WindowRecord& window, const RectF& rect) {
  if (!BaseLayerEnabled() || !window.Base.Key) {
    DrawFrameEdges(window, rect, 1);
    return;
  }
  const WindowState& state = *window.Owner;
  if (state.FrameStyle == 1) return;
  const IntRect r = RectFToIntRect(rect);
  std::vector<IntRect> parts = EdgesOverControls(window, rect);
  for (IntRect& part : parts) {
    part = {std::max(part.Left, r.Left), std::max(part.Top, r.Top), std::min(part.Right, r.Right),
            std::min(part.Bottom, r.Bottom)};
  }
  std::erase_if(parts, [](const IntRect& part) { return part.Left >= part.Right || part.Top >= part.Bottom; });
  if (parts.empty()) return;
  const FrameExtent extent = FrameExtentOf(window);
  const float m = extent.Margin;
  const float W = extent.Width;
  const float H = extent.Height;
  GpGraphics* graphics = window.FrameSurface.Graphics;
  auto clipToParts = [&] {
    CombineMode mode = CombineModeReplace;
    for (const IntRect& part : parts) {
      draw::SetClipRect(graphics, IntRectToRectF(part), mode);
      mode = CombineModeUnion;
    }
  };
  clipToParts();
  DrawBorder(graphics, static_cast<int>(W), static_cast<int>(H), static_cast<int>(m), state.FrameStyle);
  draw::ResetClip(graphics);
  // The shadow lies wholly in the margin ring: parts inside the client rectangle leave it.
  const IntRect inside{static_cast<std::int32_t>(m), static_cast<std::int32_t>(m), static_cast<std::int32_t>(W - m),
                       static_cast<std::int32_t>(H - m)};
  const bool reachRing = std::any_of(parts.begin(), parts.end(), [&](const IntRect& part) {
    return part.Left < inside.Left || part.Top < inside.Top || part.Right > inside.Right || part.Bottom > inside.Bottom;
  });
  if (reachRing && window.LayerAlpha != -1 && DesignFrameMarginOf(window.Hwnd) == kShadowMargin) {
    const RectF client = MakeRectF(m, m, W - 2 * m, H - 2 * m);
    clipToParts();
    draw::SetClipRect(graphics, client, CombineModeExclude);
    GdipGraphicsClear(graphics, ColourToArgb(0xFFFFFF, 0));
    clipToParts();
    DrawShadow(graphics, client, state.FrameStyle, 0, window.Dpi);
    draw::ResetClip(graphics);
  }
}

void DrawBorder(GpGraphics* graphics, int width, int height, int margin, int frameStyle) {
  RectF r = MakeRectF(static_cast<float>(margin), static_cast<float>(margin), static_cast<float>(width - 2 * margin),
                      static_cast<float>(height - 2 * margin));
  if (const DisplayPreferences& preferences = CurrentDisplayPreferences(); preferences.HighContrast) {
    // One square line in the frame colour, as a window of the system has in high contrast.
    draw::DrawOutline(graphics, r, SystemColourArgb(preferences.Colours.WindowFrame));
    return;
  }
  if (frameStyle == 0) {
    draw::DrawOutline(graphics, r, ColourToArgb(0x000000, 110));
    AdjustRect(1, 1, -2, -2, r);
    draw::DrawOutline(graphics, r, ColourToArgb(0xFFFFFF, 70));
  } else {
    draw::DrawRoundRect(graphics, r, 6, std::nullopt, ColourToArgb(0x000000, 120), 1.0f);
    AdjustRect(1, 1, -2, -2, r);
    draw::DrawRoundRect(graphics, r, 4, std::nullopt, ColourToArgb(0xFFFFFF, 70), 1.0f);
  }
}

void DrawShadow(GpGraphics* graphics, const RectF& rect, int frameStyle, std::uint32_t colour, int dpi) {
  static constexpr float kSquareSizes[] = {4, 7, 11, 14};
  static constexpr float kRoundSizes[] = {11, 14, 17, 20};
  static constexpr int kAlphas[] = {75, 55, 25, 15};
  if (CurrentDisplayPreferences().HighContrast) return;  // no shadow in high contrast
  const float* sizes = frameStyle == 0 ? kSquareSizes : kRoundSizes;
  if (dpi == kDesignDpi) {
    RectF ring = rect;
    for (int i = 0; i < 4; ++i) {
      AdjustRect(-1, -1, 2, 2, ring);
      draw::DrawRoundRect(graphics, ring, sizes[i], std::nullopt, ColourToArgb(colour, kAlphas[i]), 1.0f);
    }
    return;
  }
  // At another scale the shadow fills the scaled margin with rings of whole pixels: as many
  // pixels wide as the scale's whole factor (one at 125 and 150 %, two at 200 %), each taking
  // the 96-DPI profile at its design distance (linear between the four rings, down to
  // nothing one ring beyond them), so it fades outward and never steps up. The strokes lie
  // on pixel edges.
  const int pen = std::max(1, dpi / kDesignDpi);
  const int width = ScaleToDpi(kShadowMargin, dpi);
  const int rings = width / pen;
  auto profile = [](const float* values, float at, float beyond) {
    if (at <= 1.0f) return values[0];
    if (at >= 4.0f) return values[3] + (beyond - values[3]) * (at - 4.0f);
    const int i = static_cast<int>(at) - 1;
    return values[i] + (values[i + 1] - values[i]) * (at - static_cast<float>(i + 1));
  };
  static constexpr float kAlphaProfile[] = {75, 55, 25, 15};
  int previous = 255;
  for (int j = 1; j <= rings; ++j) {
    const float middle = (static_cast<float>(j) - 0.5f) * static_cast<float>(pen);  // pixels out from `rect`
    const float at = middle * kDesignDpi / static_cast<float>(dpi) + 0.5f;
    int alpha = static_cast<int>(profile(kAlphaProfile, at, 0.0f) + 0.5f);
    alpha = std::clamp(alpha, 1, previous);
    previous = alpha;
    RectF ring = rect;
    AdjustRect(-middle, -middle, 2 * middle, 2 * middle, ring);
    const float size = profile(sizes, at, sizes[3] + (sizes[3] - sizes[2])) * dpi / kDesignDpi;
    draw::DrawRoundRect(graphics, ring, size, std::nullopt, ColourToArgb(colour, alpha), static_cast<float>(pen));
  }
}

UINT_PTR StartTimer(HWND window, UINT_PTR timerId, std::optional<UINT> interval) {
  return SetTimer(window, timerId, interval.value_or(static_cast<UINT>(DefaultTimerInterval)), nullptr);
}
