/*
 * Maps a DPI to one of four caption-button sheet scales and returns the matching sheet. The 100 %
 * sheet is the shared CaptionButtonSprite; the others are decoded from embedded resources on first
 * request and cached in Decoded until ReleaseCaptionSprites.
 */
#include "ui/engine/caption_sprites.h"

#include <memory>

#include "res/resource_ids.h"
#include "ui/engine/embedded_resource.h"
#include "ui/engine/engine_globals.h"

namespace {

struct ScaledSheet {
  int Percent;
  int Dpi;
  int ResourceId;
};
constexpr ScaledSheet kSheets[] = {
    {125, 120, IDR_CAPTION_SPRITE_125_PNG},
    {150, 144, IDR_CAPTION_SPRITE_150_PNG},
    {200, 192, IDR_CAPTION_SPRITE_200_PNG},
};
constexpr int kSheetCount = static_cast<int>(sizeof kSheets / sizeof kSheets[0]);

std::unique_ptr<GdipImage> Decoded[kSheetCount];

}  // namespace

int CaptionSpritePercent(int dpi) {
  if (dpi <= 96) return 100;
  for (const ScaledSheet& sheet : kSheets) {
    // kSheets is in rising DPI order, so the first sheet whose DPI is at least `dpi` wins. For
    // example, 110 gives 125, 144 gives 150, and 240 falls through to the last, 200.
    if (dpi <= sheet.Dpi) return sheet.Percent;
  }
  return kSheets[kSheetCount - 1].Percent;
}

int CaptionSpriteDpi(int percent) { return percent * 96 / 100; }

GdipImage* CaptionSpriteFor(int dpi) {
  const int percent = CaptionSpritePercent(dpi);
  if (percent == 100) return CaptionButtonSprite.get();
  for (int i = 0; i < kSheetCount; ++i) {
    if (kSheets[i].Percent != percent) continue;
    if (!Decoded[i]) {
      auto sheet = std::make_unique<GdipImage>();
      sheet->LoadFromMemory(EmbeddedResourceBytes(kSheets[i].ResourceId));
      // A sheet that fails to decode is not cached, so every later call for that scale decodes
      // again and returns null again.
      if (!sheet->GetHandle()) return nullptr;
      Decoded[i] = std::move(sheet);
    }
    return Decoded[i].get();
  }
  return nullptr;
}

void ReleaseCaptionSprites() {
  for (auto& sheet : Decoded) sheet.reset();
}
