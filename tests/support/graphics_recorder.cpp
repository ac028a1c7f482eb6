#include "tests/support/graphics_recorder.h"

#include "ui/render/layered_present.h"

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
