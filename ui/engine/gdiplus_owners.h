// Owners of GDI+ objects: one deleter per kind of handle, each freeing with its GDI+ call.
#pragma once

#include "ui/engine/gdiplus_api.h"
#include "ui/engine/handle_owner.h"

struct DeleteGdipPen {
  void operator()(GpPen* pen) const { GdipDeletePen(pen); }
};
struct DeleteGdipBrush {
  void operator()(GpBrush* brush) const { GdipDeleteBrush(brush); }
};
struct DeleteGdipPath {
  void operator()(GpPath* path) const { GdipDeletePath(path); }
};
struct DeleteGdipGraphics {
  void operator()(GpGraphics* graphics) const { GdipDeleteGraphics(graphics); }
};
struct DisposeGdipImage {
  void operator()(GpImage* image) const { GdipDisposeImage(image); }
};
struct DisposeGdipImageAttributes {
  void operator()(GpImageAttributes* attributes) const { GdipDisposeImageAttributes(attributes); }
};
struct DeleteGdipRegion {
  void operator()(GpRegion* region) const { GdipDeleteRegion(region); }
};
struct DeleteGdipFontFamily {
  void operator()(GpFontFamily* family) const { GdipDeleteFontFamily(family); }
};
struct DeleteGdipStringFormat {
  void operator()(GpStringFormat* format) const { GdipDeleteStringFormat(format); }
};

using PenOwner = HandleOwner<GpPen*, DeleteGdipPen>;
using BrushOwner = HandleOwner<GpBrush*, DeleteGdipBrush>;
using PathOwner = HandleOwner<GpPath*, DeleteGdipPath>;
using GraphicsOwner = HandleOwner<GpGraphics*, DeleteGdipGraphics>;
using ImageOwner = HandleOwner<GpImage*, DisposeGdipImage>;
using BitmapOwner = HandleOwner<GpBitmap*, DisposeGdipImage>;
using ImageAttributesOwner = HandleOwner<GpImageAttributes*, DisposeGdipImageAttributes>;
using RegionOwner = HandleOwner<GpRegion*, DeleteGdipRegion>;
using FontFamilyOwner = HandleOwner<GpFontFamily*, DeleteGdipFontFamily>;
using StringFormatOwner = HandleOwner<GpStringFormat*, DeleteGdipStringFormat>;
