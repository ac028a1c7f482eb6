/*
 * Routes every layered-window update and constant-alpha blend through two replaceable function
 * pointers, so a test can swap either one while the library keeps calling through the pointer.
 * PresentLayered fills an UPDATELAYEREDWINDOWINFO and hands it to UpdateLayeredWindowCall. By
 * default that picks UpdateLayeredWindowIndirect when user32 exports it, and otherwise unpacks the
 * same structure for UpdateLayeredWindow.
 */
#include "ui/render/layered_present.h"

#include "ui/engine/system_routine.h"

AlphaBlendFunction AlphaBlendCall = AlphaBlend;
UpdateLayeredFunction UpdateLayeredWindowCall = UpdateLayeredBySystem;

namespace {

// Looked up once at run time: the Windows XP family has no UpdateLayeredWindowIndirect,
// and a program that imports it does not start there.
UpdateLayeredFunction FindUpdateLayeredWindowIndirect() {
  // The function-local static does the lookup on the first call only; later calls reuse the stored
  // pointer, which stays null when the routine is absent.
  static const UpdateLayeredFunction routine =
      FindLoadedRoutine<UpdateLayeredFunction>("user32.dll", "UpdateLayeredWindowIndirect");
  return routine;
}

}  // namespace

BOOL WINAPI UpdateLayeredBySystem(HWND window, const UPDATELAYEREDWINDOWINFO* info) {
  if (const UpdateLayeredFunction indirect = FindUpdateLayeredWindowIndirect()) return indirect(window, info);
  return UpdateLayeredWholeSurface(window, info);
}

BOOL WINAPI UpdateLayeredWholeSurface(HWND window, const UPDATELAYEREDWINDOWINFO* info) {
  // UpdateLayeredWindow takes the same values through parameters that are not const.
  return UpdateLayeredWindow(window, info->hdcDst, const_cast<POINT*>(info->pptDst), const_cast<SIZE*>(info->psize),
                             info->hdcSrc, const_cast<POINT*>(info->pptSrc), info->crKey,
                             const_cast<BLENDFUNCTION*>(info->pblend), info->dwFlags);
}

BOOL BlendConstant(HDC target, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                   int sourceHeight, int alpha) {
  // AlphaFormat 0 ignores the source's own alpha, so every pixel is weighted by the constant
  // alone.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), 0};
  return AlphaBlendCall(target, x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, blend);
}

void PresentLayered(HWND window, HDC source, int width, int height, const RECT* dirty) {
  SIZE size{width, height};
  POINT origin{0, 0};
  // Constant alpha 255 with AC_SRC_ALPHA applies the surface's per-pixel alpha unchanged, which
  // expects premultiplied colours.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Zero-initialising leaves pptDst null, so the window keeps its position; cbSize must be set for
  // the Indirect routine to accept the structure.
  UPDATELAYEREDWINDOWINFO info{};
  info.cbSize = sizeof info;
  info.psize = &size;
  info.hdcSrc = source;
  info.pptSrc = &origin;
  info.pblend = &blend;
  info.dwFlags = ULW_ALPHA;
  info.prcDirty = dirty;
  UpdateLayeredWindowCall(window, &info);
}
