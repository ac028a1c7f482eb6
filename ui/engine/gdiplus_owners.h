// Owners of GDI+ objects: each kind of handle is freed with its own GDI+ call.
#pragma once

#include "ui/engine/gdiplus_api.h"
#include "ui/engine/handle_owner.h"

using PenOwner = HandleOwner<GpPen*, FreeWith<GdipDeletePen>>;
using BrushOwner = HandleOwner<GpBrush*, FreeWith<GdipDeleteBrush>>;
using PathOwner = HandleOwner<GpPath*, FreeWith<GdipDeletePath>>;
using GraphicsOwner = HandleOwner<GpGraphics*, FreeWith<GdipDeleteGraphics>>;
using ImageOwner = HandleOwner<GpImage*, FreeWith<GdipDisposeImage>>;
using BitmapOwner = HandleOwner<GpBitmap*, FreeWith<GdipDisposeImage>>;
using ImageAttributesOwner = HandleOwner<GpImageAttributes*, FreeWith<GdipDisposeImageAttributes>>;
using RegionOwner = HandleOwner<GpRegion*, FreeWith<GdipDeleteRegion>>;
using FontFamilyOwner = HandleOwner<GpFontFamily*, FreeWith<GdipDeleteFontFamily>>;
using StringFormatOwner = HandleOwner<GpStringFormat*, FreeWith<GdipDeleteStringFormat>>;
