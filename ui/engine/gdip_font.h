// GdipFont: the owner of one GDI+ font. An empty owner holds none: its user draws with the
// default font, which only the engine's DefaultFonts holds and deletes.
#pragma once

#include "ui/engine/gdiplus_api.h"
#include "ui/engine/handle_owner.h"

// The GDI+ call every owned font is deleted with; tests swap it to watch the deletions.
using DeleteFontFunction = GpStatus(WINGDIPAPI*)(GpFont*);
extern DeleteFontFunction FontDeleteCall;

struct DeleteGdipFont {
  void operator()(GpFont* font) const { FontDeleteCall(font); }
};

class GdipFont {
 public:
  GdipFont() = default;
  explicit GdipFont(GpFont* font) : Handle(font) {}  // takes `font` over
  GdipFont(const GdipFont& other);  // an independent copy (GdipCloneFont); empty when that fails
  GdipFont& operator=(const GdipFont& other);
  GdipFont(GdipFont&& other) noexcept = default;
  GdipFont& operator=(GdipFont&& other) noexcept = default;

  // Deletes the font held, if any, and takes `font` over.
  void Reset(GpFont* font = nullptr) { Handle.Reset(font); }
  GpFont* Get() const { return Handle.Get(); }
  explicit operator bool() const { return Handle.Get() != nullptr; }

 private:
  HandleOwner<GpFont*, DeleteGdipFont> Handle;
};
