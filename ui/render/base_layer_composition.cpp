/*
 * Builds the skinned window's base layer and restores frame pixels from it. ComposeBaseLayer first
 * builds the background (icon included) into the background surface, copies it whole into the base
 * surface, then draws title, border and shadow only onto the base. It stores the key and bumps
 * Generation. BaseLayerKeyOf gathers the inputs that composition reads. RetitleBaseLayer redraws
 * just the title on a kept layer. RestoreFrameRect copies from the base, except the border strips
 * under controls, which it takes from the background and returns. The file-wide switch
 * baseLayerEnabled gates retitling and restoring.
 */
#include "ui/render/base_layer_composition.h"

#include <algorithm>
#include <cmath>

#include "ui/engine/display_preferences.h"
#include "ui/engine/dpi_scale.h"
#include "ui/engine/engine_globals.h"
#include "ui/render/background.h"
#include "ui/render/frame_composition.h"
#include "ui/render/title_text.h"

namespace {

// Side of the window icon in design pixels; it is scaled with ScaleToDpi both to draw it and to
// pick the icon frame.
constexpr int kIconSize = 16;
// The icon's top-left corner, in design pixels from the frame margin.
constexpr int kIconInset = 6;
// The border band inside the frame margin, in design pixels.
constexpr int kBorderBand = 3;

// Read by RetitleBaseLayer and RestoreFrameRect; ComposeBaseLayer does not look at it.
bool baseLayerEnabled = true;

// Source and target share coordinates: the same rectangle is read and written.
void CopyRect(HDC target, HDC source, const IntRect& r) {
  BitBlt(target, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, source, r.Left, r.Top, SRCCOPY);
}

// Without overlap the result is inverted rather than zero-sized, so callers test it with IsEmpty.
IntRect Intersection(const IntRect& a, const IntRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

bool IsEmpty(const IntRect& r) { return r.Left >= r.Right || r.Top >= r.Bottom; }

// The whole pixels a control with `bounds` can touch.
IntRect CoveringPixels(const RectF& bounds) {
  // Rounds outward: X 10.5 with Width 2 gives columns 10 to 13 (right edge exclusive).
  return {static_cast<std::int32_t>(std::floor(bounds.X)), static_cast<std::int32_t>(std::floor(bounds.Y)),
          static_cast<std::int32_t>(std::ceil(bounds.X + bounds.Width)),
          static_cast<std::int32_t>(std::ceil(bounds.Y + bounds.Height))};
}

// Makes the base layer's surface the window's size.
void SizeBaseSurface(WindowRecord& window, int width, int height) {
  BaseLayer& base = window.Base;
  // An unchanged size keeps the surface; a new size remakes it in place, and the first call opens
  // it against the window's DC.
  if (base.Pixels && base.SurfaceWidth == width && base.SurfaceHeight == height) return;
  if (base.Pixels) {
    CreateSurface(width, height, base.Pixels);
  } else {
    base.Pixels.Open(window.WindowDc, width, height);
  }
  base.SurfaceWidth = width;
  base.SurfaceHeight = height;
}

}  // namespace

bool BaseLayerEnabled() { return baseLayerEnabled; }

void SetBaseLayerEnabled(bool enabled) { baseLayerEnabled = enabled; }

BaseLayerKey BaseLayerKeyOf(const WindowRecord& window, int margin, HICON icon, const std::string& title,
                            int captionButtonCount) {
  const WindowState& state = *window.Owner;
  const DisplayPreferences& preferences = CurrentDisplayPreferences();
  // With frame style 1 no caption is drawn, so neither icon nor title enters the key.
  const bool caption = state.FrameStyle != 1;
  BaseLayerKey key;
  key.Width = state.WindowSize.Width;
  key.Height = state.WindowSize.Height;
  key.Dpi = window.Dpi;
  key.Margin = margin;
  key.FrameStyle = state.FrameStyle;
  key.LayerAlpha = window.LayerAlpha;
  key.StretchPicture = window.StretchPicture;
  key.BlendPictureEdges = state.BlendPictureEdges;
  key.NineSliceRect = state.NineSliceRect;
  // The picture's content version stands in the key, so replacing the picture's content changes
  // the key.
  key.Picture = state.BackgroundImage.ContentVersion();
  key.ThemeColour = state.ThemeColour;
  key.CaptionFlags = state.CaptionFlags;
  key.CaptionButtons = captionButtonCount;
  // Null unless there is a caption, the caption flags ask for the icon and high contrast is off.
  key.Icon = caption && (state.CaptionFlags & CaptionIcon) && !preferences.HighContrast ? icon : nullptr;
  key.Title = caption && TitleShown(window, captionButtonCount) ? title : std::string();
  key.OsMajorVersion = OsMajorVersion;
  key.Preferences = preferences;
  return key;
}

const GdipImage& IconFrameAt(WindowRecord& window, HICON icon, int dpi) {
  std::vector<IconFrame>& frames = window.Base.IconFrames;
  // One cached picture per dpi; it is reused only while it was made from the same icon handle.
  auto found = std::find_if(frames.begin(), frames.end(), [&](const IconFrame& frame) { return frame.Dpi == dpi; });
  if (found != frames.end() && found->Source == icon) return found->Picture;
  // A new dpi gets an empty entry, filled by the load below.
  if (found == frames.end()) found = frames.insert(frames.end(), IconFrame{dpi, nullptr, {}});
  // The program's icon has 16, 20, 24, 32, 40, 48 and 64-px frames: at another scale the
  // frame of the scaled size, where the system finds the icon's resource.
  HICON sized = nullptr;
  if (dpi != kDesignDpi) {
    const int side = ScaleToDpi(kIconSize, dpi);
    sized = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, side, side, LR_COPYFROMRESOURCE));
  }
  // At design dpi, or when no scaled frame can be copied, the icon is loaded as it is.
  if (sized) {
    found->Picture.LoadFromIcon(sized);
    DestroyIcon(sized);
  } else {
    found->Picture.LoadFromIcon(icon);
  }
  found->Source = icon;
  return found->Picture;
}

void ComposeBaseLayer(WindowRecord& window, const BaseLayerKey& key) {
  // The margin is in design pixels and is scaled to the key's dpi.
  const int m = ScaleToDpi(key.Margin, key.Dpi);
  const int W = key.Width;
  const int H = key.Height;
  BuildBackground(window, m);
  const bool caption = key.FrameStyle != 1;
  // The icon goes onto the background surface before that surface is copied, so restoring from the
  // background also restores the icon.
  if (caption && key.Icon) {
    const int at = ScaleToDpi(key.Margin + kIconInset, key.Dpi);
    const int size = ScaleToDpi(kIconSize, key.Dpi);
    const GdipImage& icon = IconFrameAt(window, key.Icon, key.Dpi);
    if (icon.GetHandle()) GdipDrawImageRectI(window.BackgroundSurface.Graphics, icon.GetHandle(), at, at, size, size);
  }
  SizeBaseSurface(window, W, H);
  Surface& base = window.Base.Pixels;
  BitBlt(base.Dc, 0, 0, W, H, window.BackgroundSurface.Dc, 0, 0, SRCCOPY);
  // Title, border and shadow exist only on the base surface, never on the background.
  if (caption) {
    DrawTitleOnto(window, base, key.Title, key.CaptionButtons, false);
    DrawBorder(base.Graphics, W, H, m, key.FrameStyle);
    // The shadow is drawn within the margin: W 400, H 300, m 8 gives the rectangle 8, 8, 384 x
    // 284.
    if (key.LayerAlpha != -1 && m > 0) {
      DrawShadow(base.Graphics,
                 MakeRectF(static_cast<float>(m), static_cast<float>(m), static_cast<float>(W - 2 * m),
                           static_cast<float>(H - 2 * m)),
                 key.FrameStyle, 0, key.Dpi);
    }
  }
  // The key is stored last, so a kept key means a completed composition; Generation tells later
  // users the pixels changed.
  window.Base.Key = key;
  ++window.Base.Generation;
}

bool RetitleBaseLayer(WindowRecord& window, const std::string& title, int captionButtonCount) {
  BaseLayer& base = window.Base;
  if (!baseLayerEnabled || !base.Key) return false;
  // The key's title follows the same rule as BaseLayerKeyOf, empty when the title is not shown.
  base.Key->Title = TitleShown(window, captionButtonCount) ? title : std::string();
  DrawTitleOnto(window, base.Pixels, title, captionButtonCount, true);
  ++base.Generation;
  return true;
}

std::vector<IntRect> EdgesOverControls(const WindowRecord& window, const RectF& area) {
  std::vector<IntRect> parts;
  const WindowState& state = *window.Owner;
  if (state.FrameStyle == 1) return parts;
  const int W = window.WindowRect.right - window.WindowRect.left;
  const int H = window.WindowRect.bottom - window.WindowRect.top;
  // At design dpi a margin of 8 gives inner 11: strips x < 11, y < 11, x >= W - 11 and y >= H -
  // 11.
  const int inner = FrameMarginOf(window.Hwnd) + ScaleToDpi(kBorderBand, window.Dpi);
  // The four strips of the border zone; a pixel there lies within margin + band of an edge.
  const IntRect strips[] = {{0, 0, inner, H}, {0, 0, W, inner}, {W - inner, 0, W, H}, {0, H - inner, W, H}};
  const IntRect limit = CoveringPixels(area);
  for (const auto& control : window.ControlTable) {
    // Hidden controls and those that do not overlap the area add nothing.
    if (!(control->Visible & kVisibleBit) || !RectsOverlap(control->Bounds, area)) continue;
    const IntRect under = Intersection(CoveringPixels(control->Bounds), limit);
    for (const IntRect& strip : strips) {
      const IntRect part = Intersection(under, strip);
      if (!IsEmpty(part)) parts.push_back(part);
    }
  }
  return parts;
}

std::optional<std::vector<IntRect>> RestoreFrameRect(WindowRecord& window, const RectF& rect) {
  const IntRect r = RectFToIntRect(rect);
  // Without a kept layer everything comes from the background, and nullopt tells the caller to
  // redraw the edges itself.
  if (!baseLayerEnabled || !window.Base.Key) {
    CopyRect(window.FrameSurface.Dc, window.BackgroundSurface.Dc, r);
    return std::nullopt;
  }
  // The base is copied first, then the edge parts under controls are overwritten from the
  // background.
  CopyRect(window.FrameSurface.Dc, window.Base.Pixels.Dc, r);
  std::vector<IntRect> parts = EdgesOverControls(window, rect);
  for (IntRect& part : parts) {
    // Parts come from the outward-rounded area and can reach past the rounded rectangle r, so they
    // are cut to r; empty ones are dropped before returning.
    part = Intersection(part, r);
    if (!IsEmpty(part)) CopyRect(window.FrameSurface.Dc, window.BackgroundSurface.Dc, part);
  }
  std::erase_if(parts, IsEmpty);
  return parts;
}
