/*
 * Sets up a drawing surface: a 32-bit DIB section selected into a memory DC, with an anti-aliased
 * GDI+ graphics on top. Open replaces the DC and the bitmap together, while CreateSurface replaces
 * only the bitmap on the DC the surface already has.
 */
#include "ui/model/surface.h"

void Surface::Open(HDC reference, int width, int height) {
  // The old bitmap is freed while its own DC still exists, before that DC is replaced.
  Release();
  Dc.Reset(CreateCompatibleDC(reference));
  CreateSurface(width, height, *this);
}

namespace {

// Deletes the graphics, puts the DC's old bitmap back and deletes the surface's bitmap.
void FreeBitmap(Surface& surface) {
  // The graphics is deleted first because it draws on the DC. The old bitmap goes back in before
  // deletion, since GDI does not delete a bitmap still selected into a DC.
  surface.Graphics.Reset();
  surface.OldBitmap.Reset();
  surface.Bitmap.Reset();
}

}  // namespace

void Surface::Release() {
  FreeBitmap(*this);
  Dc.Reset();
}

void CreateSurface(int width, int height, Surface& surface) {
  FreeBitmap(surface);

  const HDC dc = surface.Dc;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Four bytes per pixel: 100 by 50 pixels gives 20000 bytes.
  info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 32 / 8;
  // No pointer to the pixel bits is requested, so the pixels are reached only through the DC or
  // the graphics.
  const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  surface.Bitmap.Reset(bitmap);
  surface.OldBitmap.Reset(static_cast<HBITMAP>(SelectObject(dc, bitmap)), SelectBackInto{dc});
  GpGraphics* graphics = nullptr;
  GdipCreateFromHDC(dc, &graphics);
  surface.Graphics.Reset(graphics);
  GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(graphics, TextRenderingHintAntiAliasGridFit);
}
