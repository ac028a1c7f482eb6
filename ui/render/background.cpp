#include "ui/render/background.h"

#include "ui/render/colour.h"
#include "ui/render/drawing_primitives.h"

namespace {

constexpr float kPictureCornerSize = 6.0f;

}  // namespace

std::uint32_t PictureThemeColour(const GdipImage& picture) {
  const int x = static_cast<int>(picture.Width() * 0.85);
  const int y = static_cast<int>(picture.Height() * 0.85);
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
  const float m = static_cast<float>(margin);
  const RectF client = MakeRectF(m, m, static_cast<float>(skin.WindowSize.Width) - 2 * m,
                                 static_cast<float>(skin.WindowSize.Height) - 2 * m);
  const int alpha = record.LayerAlpha == -1 ? 255 : record.LayerAlpha;
  GdipGraphicsClear(graphics, 0);
  const bool rounded = skin.FrameStyle != 0 && skin.FrameStyle != 1;
  const ARGB colour = WithAlpha(ColourToArgb(skin.ThemeColour), alpha);
  if (rounded) {
    draw::DrawRoundRect(graphics, client, kPictureCornerSize, colour);
  } else {
    GpSolidFill* brush = draw::CreateSolidBrush(colour);
    GdipFillRectangle(graphics, brush, client.X, client.Y, client.Width, client.Height);
    GdipDeleteBrush(brush);
  }
  GpImage* picture = skin.BackgroundImage.GetHandle();
  if (!picture) return;
  GpPath* clip = rounded ? draw::BuildClipRoundRectPath(client, static_cast<int>(kPictureCornerSize)) : nullptr;
  if (clip) draw::SetClipPath(graphics, clip, CombineModeReplace);
  else draw::SetClipRect(graphics, client, CombineModeReplace);
  if (record.StretchPicture) {
    GdipDrawImageRect(graphics, picture, client.X, client.Y, client.Width, client.Height);
  } else {
    GdipDrawImageRectI(graphics, picture, margin, margin, skin.BackgroundImage.Width(), skin.BackgroundImage.Height());
  }
  draw::ResetClip(graphics);
  if (clip) GdipDeletePath(clip);
}

void ApplyWindowRegion(HWND window, int width, int height, int margin, int frameStyle) {
  HRGN region = CreateRoundRectRgn(margin, margin, width - margin + 1, height - margin + 1, frameStyle, frameStyle);
  if (region) SetWindowRgn(window, region, TRUE);  // the window owns the region now
}
