// The message box's background: a translucent white panel over the owner's look, a
// separator above the buttons and the icon.
#include <cstdint>

#include "app/message_box_metrics.h"
#include "app/message_box_routines.h"
#include "res/resource_ids.h"
#include "ui/engine/embedded_resource.h"
#include "ui/engine/gdip_image.h"
#include "ui/render/colour.h"
#include "ui/render/drawing_primitives.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

ARGB White(int alpha) { return ColourToArgb(kWhite, alpha); }

}  // namespace

void PaintMessageBoxPanel(HWND box, GpGraphics* graphics, HDC, int width, int height) {
  const auto W = static_cast<float>(width);
  const auto H = static_cast<float>(height);
  // Top band, body, bottom band: the panel fades out towards the caption and the lower edge.
  draw::FillGradientRect(graphics, MakeRectF(5, 5, W - 10, 40.1f), White(1), White(190), draw::GradientVertical);
  draw::FillGradientRect(graphics, MakeRectF(5, 44, W - 10, H - 84), White(188), White(240), draw::GradientVertical);
  draw::FillGradientRect(graphics, MakeRectF(5, H - 40, W - 10, 35), White(190), White(1), draw::GradientVertical);
  draw::DrawLine(graphics, White(210), 6, H - 40, W - 6, H - 40, 1.0f);

  const auto iconKind = static_cast<int>(reinterpret_cast<std::intptr_t>(GetPropA(box, kMessageBoxIconProperty)));
  if (iconKind == 0) return;
  GdipImage sprite;
  if (!sprite.LoadFromMemory(EmbeddedResourceBytes(IDR_MSGBOX_ICONS_PNG))) return;
  constexpr auto size = static_cast<REAL>(kMessageBoxIconSize);
  GdipDrawImageRectRect(graphics, sprite.GetHandle(), 30, 40, size, size,
                        static_cast<REAL>(MessageBoxIconCell(iconKind)), 0, size, size, UnitPixel, nullptr, nullptr,
                        nullptr);
}
