#include "ui/render/title_text.h"

#include <optional>
#include <string_view>

#include "ui/engine/display_preferences.h"
#include "ui/engine/dpi_scale.h"
#include "ui/engine/font_helpers.h"
#include "ui/engine/engine_globals.h"
#include "ui/engine/gdiplus_owners.h"
#include "ui/render/colour.h"
#include "ui/render/drawing_primitives.h"
#include "ui/render/frame_composition.h"
#include "ui/render/glow_text.h"
#include "ui/render/text_contrast.h"
#include "ui/render/text_drawing.h"

namespace {

constexpr int kTitleHeight = 17;
constexpr int kCaptionButtonWidth = 28;
constexpr int kCloseButtonExtra = 11;  // the close button is 11 pixels wider than the others
constexpr int kTitleAlpha = 225;
constexpr int kTitleGlowSize = 4;
constexpr int kGlowTitleSystem = 5;  // the only system generation that gets the glow title

// The first MaxTitleBytes bytes of `title`, without a lead byte whose second half was cut off.
std::string_view ShownTitle(std::string_view title) {
  if (title.size() <= MaxTitleBytes) return title;
  std::size_t end = 0;
  while (end < MaxTitleBytes) {
    const std::size_t length = IsDBCSLeadByte(static_cast<BYTE>(title[end])) ? 2 : 1;
    if (end + length > MaxTitleBytes) break;
    end += length;
  }
  return title.substr(0, end);
}

// Draws the title into T of `target` (the frame surface or the base layer), with the clip
// set to T, and, on the frame surface, shows it when asked to. The clip is reset afterwards.
void DrawTitleText(WindowRecord& window, Surface& target, std::string_view title, const RectF& t,
                   bool restoreBackground, bool present) {
  const IntRect r = RectFToIntRect(t);
  if (restoreBackground) {
    BitBlt(target.Dc, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, window.BackgroundSurface.Dc, r.Left, r.Top,
           SRCCOPY);
  }

  const std::string_view text = ShownTitle(title);
  GpGraphics* graphics = target.Graphics;
  if (const DisplayPreferences& preferences = CurrentDisplayPreferences(); preferences.HighContrast) {
    // Plain text in the window's text colour: no glow, no halo.
    draw::SetClipRect(graphics, t, CombineModeReplace);
    DrawTextInRect(t, graphics, text, DefaultFontAt(window.Dpi), SystemColourArgb(preferences.Colours.WindowText),
                   AlignNearCentred, StringTrimmingEllipsisCharacter, HotkeyPrefixNone, 0, TextEffectNone);
    draw::ResetClip(graphics);
    if (present) RedrawRect(window, t, 1, 0);
    return;
  }
  const bool glowDrawn =
      OsMajorVersion == kGlowTitleSystem && DrawGlowText(window.Hwnd, target.Dc, text, t, kTitleGlowSize);
  if (!glowDrawn) {
    const ARGB colour = ColourToArgb(IsAreaDark(window, t) ? 0xFFFFFF : 0x000000, kTitleAlpha);
    // The halo reaches a little beyond the title rectangle; it stays inside, so that
    // restoring the rectangle takes the whole old title away.
    draw::SetClipRect(graphics, t, CombineModeReplace);
    DrawTextInRect(t, graphics, text, DefaultFontAt(window.Dpi), colour, AlignNearCentred, StringTrimmingEllipsisCharacter,
                   HotkeyPrefixNone, 0, TextEffectHalo);
    draw::ResetClip(graphics);
  }

  if (present) RedrawRect(window, t, 1, 0);
}

// The title rectangle when the caption of `window` shows a title; none otherwise.
std::optional<RectF> ShownTitleRect(const WindowRecord& window, int captionButtonCount) {
  const WindowState& state = *window.Owner;
  if (state.FrameStyle == 1 || state.CaptionFlags == 0 || !(state.CaptionFlags & CaptionTitle)) return std::nullopt;
  const RectF t = TitleRect(window, captionButtonCount);
  if (!FloatGreater(t.Width, 0)) return std::nullopt;
  return t;
}

}  // namespace

RectF TitleRect(const WindowRecord& window, int captionButtonCount) {
  const WindowState& state = *window.Owner;
  const int m = DesignFrameMarginOf(window.Hwnd);
  const int dpi = window.Dpi;
  const int right = ScaleToDpi(m + 5 + kCaptionButtonWidth * captionButtonCount +
                                   ((state.CaptionFlags & CaptionClose) ? kCloseButtonExtra : 0),
                               dpi);
  const int left = ScaleToDpi((state.CaptionFlags & CaptionIcon) ? m + 28 : m + 8, dpi);
  const int width = state.WindowSize.Width - right - left;
  return MakeRectF(static_cast<float>(left), static_cast<float>(ScaleToDpi(m + 6, dpi)), static_cast<float>(width),
                   static_cast<float>(ScaleToDpi(kTitleHeight, dpi)));
}

namespace {

// Runs `draw` on the frame of `window` whatever clip the caller set on it (a control's paint
// may change the title), and gives that clip back afterwards unless the window went away
// meanwhile: the redraw of a shown title paints controls, whose hooks may let it go.
template <typename Draw>
void KeepingCallersClip(WindowRecord& window, Draw draw) {
  const HWND host = window.Hwnd;
  GpRegion* created = nullptr;
  RegionOwner callerClip{GdipCreateRegion(&created) == Ok ? created : nullptr};
  if (callerClip && GdipGetClip(window.FrameSurface.Graphics, callerClip) != Ok) callerClip.Reset();
  draw();
  if (!callerClip) return;
  if (WindowRecord* still = FindRecord(WindowIndexOf(host)); still == &window) {
    GdipSetClipRegion(window.FrameSurface.Graphics, callerClip, CombineModeReplace);
  }
}

}  // namespace

void DrawTitle(WindowRecord& window, const std::string& title, int captionButtonCount, bool restoreBackground,
               bool present) {
  const std::optional<RectF> shown = ShownTitleRect(window, captionButtonCount);
  if (!shown) return;
  const RectF t = *shown;
  // The title is drawn whole, whatever clip the caller set.
  KeepingCallersClip(window, [&] { DrawTitleText(window, window.FrameSurface, title, t, restoreBackground, present); });
}

void RedrawTitleRect(WindowRecord& window, int captionButtonCount, bool present) {
  const std::optional<RectF> shown = ShownTitleRect(window, captionButtonCount);
  if (!shown) return;
  const RectF t = *shown;
  KeepingCallersClip(window, [&] { RedrawRect(window, t, present ? 1 : 0, 1); });
}

bool TitleShown(const WindowRecord& window, int captionButtonCount) {
  return ShownTitleRect(window, captionButtonCount).has_value();
}

void DrawTitleOnto(WindowRecord& window, Surface& target, const std::string& title, int captionButtonCount,
                   bool restoreBackground) {
  if (const std::optional<RectF> t = ShownTitleRect(window, captionButtonCount)) {
    DrawTitleText(window, target, title, *t, restoreBackground, false);
  }
}
