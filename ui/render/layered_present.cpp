#include "ui/render/layered_present.h"

AlphaBlendFunction AlphaBlendCall = AlphaBlend;
UpdateLayeredFunction UpdateLayeredWindowCall = UpdateLayeredWindowIndirect;

BOOL BlendConstant(HDC target, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                   int sourceHeight, int alpha) {
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), 0};
  return AlphaBlendCall(target, x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, blend);
}

void PresentLayered(HWND window, HDC source, int width, int height, const RECT* dirty) {
  SIZE size{width, height};
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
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
