#include "ui/engine/gdip_font.h"

#include <utility>

DeleteFontFunction FontDeleteCall = GdipDeleteFont;

GdipFont::~GdipFont() { Reset(); }

GdipFont::GdipFont(const GdipFont& other) {
  if (other.Handle && GdipCloneFont(other.Handle, &Handle) != Ok) Handle = nullptr;
}

GdipFont& GdipFont::operator=(const GdipFont& other) {
  if (this != &other) {
    GdipFont copy(other);
    *this = std::move(copy);
  }
  return *this;
}

GdipFont::GdipFont(GdipFont&& other) noexcept : Handle(std::exchange(other.Handle, nullptr)) {}

GdipFont& GdipFont::operator=(GdipFont&& other) noexcept {
  if (this != &other) Reset(std::exchange(other.Handle, nullptr));
  return *this;
}

void GdipFont::Reset(GpFont* font) {
  GpFont* old = std::exchange(Handle, font);
  if (old && old != font) FontDeleteCall(old);
}
