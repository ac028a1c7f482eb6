/*
 * Builds the library's GDI+ fonts from face names, all in pixel units. FamilyFromName turns a face
 * into an owned family, FontFromFamily makes a font the caller owns, and each family is freed when
 * its owner goes out of scope. The default font comes from the first usable candidate face, and a
 * scaled copy of any font is made from that font's size, family and style. System UI faces are
 * read from the non-client metrics and replaced by kSongTi when they cannot be read, are Tahoma,
 * or fail the usability test.
 */
#include "ui/engine/font_helpers.h"

#include <cstring>
#include <utility>
#include <vector>

#include "ui/engine/dpi_scale.h"
#include "ui/engine/engine_globals.h"
#include "ui/engine/gdip_font.h"
#include "ui/engine/gdiplus_owners.h"
#include "ui/engine/text_codec.h"

namespace {

constexpr REAL kDefaultFontSize = 12.0f;

FontFamilyOwner FamilyFromName(std::string_view face) {
  const std::wstring wide = AnsiToWide(face, CP_ACP);
  GpFontFamily* created = nullptr;
  const GpStatus status = GdipCreateFontFamilyFromName(wide.c_str(), nullptr, &created);
  FontFamilyOwner family{created};
  // A family from a failed call is freed here, so an empty owner is the only sign of failure.
  if (status != Ok) family.Reset();
  return family;
}

// The new font belongs to the caller; the family is freed with its owner.
GpFont* FontFromFamily(const FontFamilyOwner& family, REAL size, int style) {
  GpFont* font = nullptr;
  if (GdipCreateFont(family, size, style, UnitPixel, &font) != Ok) font = nullptr;
  return font;
}

}  // namespace

GpFont* DefaultFontAt(int dpi) { return DefaultFonts.At(dpi); }

GpFont* CreateScaledFont(GpFont* design, int dpi) {
  if (!design) return nullptr;
  REAL size = 0;
  if (GdipGetFontSize(design, &size) != Ok) return nullptr;
  GpFontFamily* family = nullptr;
  if (GdipGetFamily(design, &family) != Ok || !family) return nullptr;
  const FontFamilyOwner owned{family};
  INT style = FontStyleRegular;
  // A failed style read leaves the font regular.
  GdipGetFontStyle(design, &style);
  // ScaleToDpiF rounds whole sizes: 12 px gives 15 at 120 DPI ((1440 + 48) / 96), 18 at 144 and 24
  // at 192.
  return FontFromFamily(owned, ScaleToDpiF(size, dpi), style);
}

std::vector<std::string> DefaultFontCandidates() { return {kSongTi, GetSystemUiFontFace(CaptionFont)}; }

GpFont* CreateFirstAvailableFont(const std::vector<std::string>& faces) {
  for (const std::string& face : faces) {
    if (const FontFamilyOwner family = FamilyFromName(face)) return FontFromFamily(family, kDefaultFontSize, FontStyleRegular);
  }
  return nullptr;
}

GpFont* CreateDefaultFont() { return CreateFirstAvailableFont(DefaultFontCandidates()); }

std::string GetSystemUiFontFace(int kind) {
  // The layout without the padded-border field, which every system since XP accepts.
  constexpr UINT kMetricsSize = 340;
  // The message face ends at 308 + LF_FACESIZE = 340, so the 340 bytes asked for cover all three
  // faces read.
  static_assert(offsetof(NONCLIENTMETRICSA, lfCaptionFont.lfFaceName) == 52);
  static_assert(offsetof(NONCLIENTMETRICSA, lfMenuFont.lfFaceName) == 188);
  static_assert(offsetof(NONCLIENTMETRICSA, lfMessageFont.lfFaceName) == 308);
  NONCLIENTMETRICSA metrics;
  std::memset(&metrics, 0, sizeof metrics);
  metrics.cbSize = kMetricsSize;
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0)) return kSongTi;
  // Any kind other than MenuFont or MessageFont, including an out-of-range value, reads the
  // caption face.
  const char* face = kind == MenuFont      ? metrics.lfMenuFont.lfFaceName
                     : kind == MessageFont ? metrics.lfMessageFont.lfFaceName
                                           : metrics.lfCaptionFont.lfFaceName;
  // strnlen stops at LF_FACESIZE in case the name fills the array without a terminator.
  return UsableSystemFace(std::string(face, strnlen(face, LF_FACESIZE)));
}

std::string UsableSystemFace(std::string face) {
  if (face == "Tahoma") face = kSongTi;
  // The test font is deleted with its temporary GdipFont at the end of this statement.
  if (!GdipFont(CreateFontWithFallback(face, kDefaultFontSize, FontStyleRegular))) return kSongTi;
  return face;
}

GpFont* CreateFontWithFallback(std::string_view face, float size, int style) {
  FontFamilyOwner family = FamilyFromName(face);
  if (!family && DefaultFont) family = FamilyFromName(GetFontFamilyName(DefaultFont));
  if (!family) return nullptr;
  return FontFromFamily(family, size, style);
}

std::string GetFontFamilyName(GpFont* font) {
  GpFontFamily* got = nullptr;
  if (!font || GdipGetFamily(font, &got) != Ok || !got) return {};
  const FontFamilyOwner family{got};
  WCHAR name[LF_FACESIZE] = {};
  // The zeroed buffer makes a failed name read convert to an empty string.
  GdipGetFamilyName(family, name, LANG_NEUTRAL);
  return WideToAnsi(name, CP_ACP);
}
