// Surface: a 32-bit DIB selected into a memory DC, with a GDI+ graphics on it.
#pragma once

#include "ui/engine/gdiplus_api.h"
#include "ui/engine/gdiplus_owners.h"
#include "ui/engine/win32_owners.h"

struct Surface {
  // In the order they are released: the graphics, the DC's own bitmap selected back in,
  // the DIB, the DC. A move into a surface releases what it held in this order too.
  GraphicsOwner Graphics;
  SelectedBitmapOwner OldBitmap;
  GdiBitmapOwner Bitmap;
  MemoryDcOwner Dc;

  Surface() = default;
  Surface(Surface&& other) noexcept = default;
  Surface& operator=(Surface&& other) noexcept = default;
  ~Surface() { Release(); }

  // Makes a memory DC compatible with `reference` (null: the screen) and builds the
  // surface on it.
  void Open(HDC reference, int width, int height);
  // Deletes the graphics, puts the old bitmap back, deletes the DC. Safe when empty.
  void Release();
  explicit operator bool() const { return Dc.Get() != nullptr; }
};

// (Re)builds `surface` on its existing memory DC: the old graphics and bitmap go, a new
// bottom-up 32-bit DIB of width x height is selected, and a GDI+ graphics with anti-aliased
// drawing and anti-aliased grid-fitted text is made on the DC.
void CreateSurface(int width, int height, Surface& surface);
