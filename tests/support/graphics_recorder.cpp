#include "tests/support/graphics_recorder.h"

#include "ui/render/layered_present.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

GraphicsRecorder* current = nullptr;

// The seams take the system's calling convention, which a lambda does not have in the
// 32-bit build.
BOOL WINAPI RecordBlend(HDC target, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
                        BLENDFUNCTION blend) {
  current->Blends.push_back({target, x, y, w, h, blend.SourceConstantAlpha});
  return AlphaBlend(target, x, y, w, h, source, sx, sy, sw, sh, blend);
}

BOOL WINAPI RecordUpdate(HWND window, const UPDATELAYEREDWINDOWINFO* info) {
  const SIZE size = info->psize ? *info->psize : SIZE{};
  current->Updates.push_back(
      {window, info->hdcSrc, size, info->prcDirty != nullptr, info->prcDirty ? *info->prcDirty : RECT{}});
  if (current->OnUpdate) current->OnUpdate(info->hdcSrc, size);
  return UpdateLayeredBySystem(window, info);
}

}  // namespace

GraphicsRecorder::GraphicsRecorder() {
  current = this;
  AlphaBlendCall = RecordBlend;
  UpdateLayeredWindowCall = RecordUpdate;
}

GraphicsRecorder::~GraphicsRecorder() {
  AlphaBlendCall = AlphaBlend;
  UpdateLayeredWindowCall = UpdateLayeredBySystem;
  current = nullptr;
}

int TranslucentPixels(HDC source, const RECT& client) {
  GdiFlush();
  DIBSECTION dib{};
  if (GetObjectA(GetCurrentObject(source, OBJ_BITMAP), sizeof dib, &dib) != sizeof dib || !dib.dsBm.bmBits ||
      dib.dsBm.bmBitsPixel != 32) {
    return -1;
  }
  const auto* bits = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
  const int height = dib.dsBm.bmHeight < 0 ? -dib.dsBm.bmHeight : dib.dsBm.bmHeight;
  const bool bottomUp = dib.dsBmih.biHeight > 0;
  int count = 0;
  for (int y = std::max<LONG>(client.top, 0); y < std::min<LONG>(client.bottom, height); ++y) {
    const int row = bottomUp ? height - 1 - y : y;
    const auto* line = reinterpret_cast<const std::uint32_t*>(bits + static_cast<std::ptrdiff_t>(row) * dib.dsBm.bmWidthBytes);
    for (int x = std::max<LONG>(client.left, 0); x < std::min<LONG>(client.right, dib.dsBm.bmWidth); ++x) {
      if ((line[x] >> 24) != 0xFF) ++count;
    }
  }
  return count;
}

std::vector<int> GraphicsRecorder::Alphas() const {
  std::vector<int> alphas;
  for (const RecordedBlend& b : Blends) alphas.push_back(b.Alpha);
  return alphas;
}

std::vector<int> GraphicsRecorder::AlphasInto(HDC target) const {
  std::vector<int> alphas;
  for (const RecordedBlend& b : Blends) {
    if (b.Target == target) alphas.push_back(b.Alpha);
  }
  return alphas;
}

void GraphicsRecorder::Clear() {
  Blends.clear();
  Updates.clear();
}
