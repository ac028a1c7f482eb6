// GdipFont: the owner of one GDI+ font. An empty owner holds none: its user draws with the
// default font, which no owner ever holds or deletes.
#pragma once

#include "ui/engine/gdiplus_api.h"

// The GDI+ call every owned font is deleted with; tests swap it to watch the deletions.
using DeleteFontFunction = GpStatus(WINGDIPAPI*)(GpFont*);
extern DeleteFontFunction FontDeleteCall;

class GdipFont {
 public:
  GdipFont() = default;
  explicit GdipFont(GpFont* font) : Handle(font) {}  // takes `font` over
  ~GdipFont();  // deletes the font
  GdipFont(const GdipFont& other);  // an independent copy (GdipCloneFont); empty when that fails
  GdipFont& operator=(const GdipFont& other);
  GdipFont(GdipFont&& other) noexcept;
  GdipFont& operator=(GdipFont&& other) noexcept;

  // Deletes the font held, if any, and takes `font` over.
  void Reset(GpFont* font = nullptr);
  GpFont* Get() const { return Handle; }
  explicit operator bool() const { return Handle != nullptr; }

 private:
  GpFont* Handle = nullptr;
};
