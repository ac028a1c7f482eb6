/*
 * Points the deletion hook at GdipDeleteFont and makes GdipFont copies clone the GDI+ font, so
 * each owner deletes its own.
 */
#include "ui/engine/gdip_font.h"

#include <utility>

DeleteFontFunction FontDeleteCall = GdipDeleteFont;

GdipFont::GdipFont(const GdipFont& other) {
  GpFont* copy = nullptr;
  if (other.Handle && GdipCloneFont(other.Handle, &copy) == Ok) Handle.Reset(copy);
}

GdipFont& GdipFont::operator=(const GdipFont& other) {
  if (this != &other) *this = GdipFont(other);
  return *this;
}
