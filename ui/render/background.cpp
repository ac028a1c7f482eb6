#include "ui/render/background.h"

#include <algorithm>

#include "ui/engine/display_preferences.h"
#include "ui/render/background_layout.h"
#include "ui/render/colour.h"
#include "ui/render/drawing_primitives.h"
#include "ui/render/nine_slice.h"
#include "ui/render/picture_draw.h"
#include "ui/render/picture_layer.h"
#include "ui/render/rect_conversions.h"

namespace {

// Where the theme colour is sampled, as a fraction of the picture's width and height.
constexpr double kSamplePoint = 0.85;
// Corner size of the translucent fill and of the picture's clip on a rounded window.
constexpr float kFillCornerSize = 7.0f;
constexpr int kPictureClipCornerSize = 9;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr int kOpaqueAlpha = 255;

bool HasNineSlice(const std::optional<RECT>& rect) {
  return rect && rect->right > rect->left && rect->bottom > rect->top;
}

RectF PictureAt(const GdipImage& picture, float x, float y) {
  return MakeRectF(x, y, static_cast<float>(picture.Width()), static_cast<float>(picture.Height()));
}

void BuildPictureShaped(GpGraphics* graphics, const WindowState& skin) {
  GdipGraphicsClear(graphics, ColourToArgb(kWhite, 0));
  const GdipImage& picture = skin.BackgroundImage;
  if (!picture.GetHandle()) return;
  if (!HasNineSlice(skin.NineSliceRect)) {
    DrawPicture(graphics, picture, PictureAt(picture, 0, 0));
    return;
  }
  const RectF window = MakeRectF(0, 0, static_cast<float>(skin.WindowSize.Width),
                                 static_cast<float>(skin.WindowSize.Height));
  DrawNineSlice(graphics, picture.GetHandle(), window, RectToRectF(*skin.NineSliceRect));
}

void BuildOpaque(GpGraphics* graphics, const WindowState& skin, int stretchPicture, const RectF& client, int m) {
  GdipGraphicsClear(graphics, ColourToArgb(skin.ThemeColour, 255));
  const GdipImage& picture = skin.BackgroundImage;
  if (!picture.GetHandle()) return;
  if (stretchPicture != 0) {
    DrawPicture(graphics, picture, client);
    return;
  }
  const int pw = picture.Width();
  const int ph = picture.Height();
  DrawPicture(graphics, picture, PictureAt(picture, static_cast<float>(m), static_cast<float>(m)));
  if (skin.BlendPictureEdges == 0) return;
  // The last rows, then the last columns, of the picture fade into the theme colour.
  const int bandWidth = EdgeBandSize(pw);
  const int bandHeight = EdgeBandSize(ph);
  const ARGB clear = ColourToArgb(skin.ThemeColour, 0);
  const ARGB solid = ColourToArgb(skin.ThemeColour, 255);
  draw::FillGradientRect(graphics,
                         MakeRectF(static_cast<float>(m), static_cast<float>(ph + m - bandHeight + 1),
                                   static_cast<float>(pw + m), static_cast<float>(bandHeight)),
                         clear, solid, draw::GradientVertical);
  draw::FillGradientRect(graphics,
                         MakeRectF(static_cast<float>(pw + m - bandWidth + 1), static_cast<float>(m),
                                   static_cast<float>(bandWidth), static_cast<float>(ph + m)),
                         clear, solid, draw::GradientHorizontal);
}

void BuildTranslucent(GpGraphics* graphics, const WindowState& skin, const WindowRecord& record,
                      const RectF& client) {
  GdipGraphicsClear(graphics, ColourToArgb(kWhite, 0));  // the margin ring stays clear
  const int alpha = BackgroundOpacity(record);
  // With transparency off the layer is opaque: every client pixel 255 (ColourToArgb would
  // stop at 254), the client square as in high contrast, so that no corner shows through.
  const bool opaque = !CurrentDisplayPreferences().Transparency;
  const ARGB fill = opaque ? WithAlpha(ColourToArgb(skin.ThemeColour), kOpaqueAlpha)
                           : ColourToArgb(skin.ThemeColour, alpha);
  if (opaque) {
    // Every pixel of the client, its last row and column too.
    draw::SetClipRect(graphics, client, CombineModeReplace);
    GdipGraphicsClear(graphics, fill);
    draw::ResetClip(graphics);
  } else if (skin.FrameStyle == 0) {
    draw::FillRect(graphics, client, fill);
  } else {
    draw::DrawRoundRect(graphics, client, kFillCornerSize, fill);
  }
  const GdipImage& picture = skin.BackgroundImage;
  if (!picture.GetHandle()) return;
  const ImageAttributesOwner attributes = CreateOpacityAttributes(alpha);
  if (!attributes) return;  // without them the picture would show at full opacity
  if (skin.FrameStyle == 0 && record.StretchPicture == 0) {
    DrawPictureLayer(graphics, picture, client, 0, fill, 0, attributes, skin.BlendPictureEdges);
  } else if (skin.FrameStyle == 0) {
    DrawPicture(graphics, picture, client, attributes);
  } else {
    DrawPictureLayer(graphics, picture, client, kPictureClipCornerSize, fill, record.StretchPicture,
                     attributes, skin.BlendPictureEdges);
  }
}

// High contrast: the client rectangle in the window colour, fully opaque (ColourToArgb
// would stop at 254), square; a layered window's margin ring stays clear, with no shadow
// to show there.
void BuildHighContrast(GpGraphics* graphics, const WindowRecord& record, const RectF& client) {
  const ARGB window = SystemColourArgb(CurrentDisplayPreferences().Colours.Window);
  if (record.LayerAlpha == -1 || record.Owner->FrameStyle == 1) {
    GdipGraphicsClear(graphics, window);
    return;
  }
  GdipGraphicsClear(graphics, ColourToArgb(kWhite, 0));
  draw::FillRect(graphics, client, window);
}

}  // namespace

int BackgroundOpacity(const WindowRecord& window) {
  const DisplayPreferences& preferences = CurrentDisplayPreferences();
  if (preferences.HighContrast || !preferences.Transparency) return 255;
  return std::clamp(window.LayerAlpha, 0, 255);
}

std::uint32_t PictureThemeColour(const GdipImage& picture) {
  const int x = static_cast<int>(picture.Width() * kSamplePoint);
  const int y = static_cast<int>(picture.Height() * kSamplePoint);
  return ArgbToColorRef(picture.GetPixel(x, y)).Colour;
}

void DecideThemeColour(WindowState& state, std::optional<int> themeColour) {
  if (themeColour && *themeColour != -1) {
    state.ThemeColour = static_cast<std::uint32_t>(*themeColour);
  } else if (state.BackgroundImage.GetHandle()) {
    state.ThemeColour = PictureThemeColour(state.BackgroundImage);
  }
}

void BuildBackground(WindowRecord& record, int margin) {
  const WindowState& skin = *record.Owner;
  GpGraphics* graphics = record.BackgroundSurface.Graphics;
  if (!graphics) return;
  const float m = static_cast<float>(margin);
  const RectF client = MakeRectF(m, m, static_cast<float>(skin.WindowSize.Width) - 2 * m,
                                 static_cast<float>(skin.WindowSize.Height) - 2 * m);
  draw::ResetClip(graphics);
  if (CurrentDisplayPreferences().HighContrast) {
    BuildHighContrast(graphics, record, client);
  } else if (skin.FrameStyle == 1) {
    BuildPictureShaped(graphics, skin);
  } else if (record.LayerAlpha == -1) {
    BuildOpaque(graphics, skin, record.StretchPicture, client, margin);
  } else {
    BuildTranslucent(graphics, skin, record, client);
  }
}

void ApplyWindowRegion(HWND window, int width, int height, int margin, int frameStyle) {
  HRGN region = CreateRoundRectRgn(margin, margin, width - margin + 1, height - margin + 1, frameStyle, frameStyle);
  if (!region) return;
  // Once set, the region belongs to the window system; a region it refused is still ours.
  if (!SetWindowRgn(window, region, TRUE)) DeleteObject(region);
}
