/*
 * Keeps pixel copies of a control's composed looks and reuses them. KeepLook copies the control's
 * covering pixels from the frame surface into a new entry of control.Looks. The entry's key is the
 * caller's look string followed by the base layer's generation and the control's bounds.
 * ShowKeptLook finds the entry with the same key and copies its pixels back, limited to the
 * current clip. Both do nothing unless LookStandsAlone holds, so a kept look is only reused where
 * nothing but the base layer lies under the control.
 */
#include "ui/controls/kept_looks.h"

#include <algorithm>
#include <cmath>

#include "ui/render/base_layer_composition.h"
#include "ui/render/drawing_primitives.h"
#include "ui/render/frame_composition.h"

namespace {

// The whole pixels `rect` touches.
IntRect CoveringPixels(const RectF& rect) {
  // Near edges are floored and far edges ceiled, so partly covered pixels count: X 2.5 with Width
  // 3 gives Left 2 and Right 6.
  return {static_cast<std::int32_t>(std::floor(rect.X)), static_cast<std::int32_t>(std::floor(rect.Y)),
          static_cast<std::int32_t>(std::ceil(rect.X + rect.Width)),
          static_cast<std::int32_t>(std::ceil(rect.Y + rect.Height))};
}

// Whether the control's look depends on nothing but itself and the base layer.
bool LookStandsAlone(const WindowRecord& window, const ControlRecord& control) {
  if (!BaseLayerEnabled() || !window.Base.Key || TouchesBorderZone(window, control.Bounds)) return false;
  // Any other visible control that overlaps the bounds, even by a sliver, rules kept looks out for
  // this control.
  return std::none_of(window.ControlTable.begin(), window.ControlTable.end(), [&](const auto& other) {
    return other.get() != &control && (other->Visible & kVisibleBit) && RectsOverlap(other->Bounds, control.Bounds);
  });
}

// The look's key: the control's own description, the base layer it was composed over, and
// where the control lies.
std::string FullKey(const WindowRecord& window, const ControlRecord& control, const std::string& look) {
  std::string key = look;
  const auto append = [&key](const void* bytes, std::size_t size) {
    key.append(static_cast<const char*>(bytes), size);
  };
  // Raw bytes of fixed size, so every key ends in a tail of the same length, which KeepLook
  // compares to drop stale entries.
  append(&window.Base.Generation, sizeof window.Base.Generation);
  append(&control.Bounds, sizeof control.Bounds);
  return key;
}

}  // namespace

bool ShowKeptLook(WindowRecord& window, ControlRecord& control, const std::string& look) {
  if (!LookStandsAlone(window, control)) return false;
  const std::string key = FullKey(window, control, look);
  const auto kept = std::find_if(control.Looks.begin(), control.Looks.end(),
                                 [&](const ControlLook& candidate) { return candidate.Key == key; });
  if (kept == control.Looks.end()) return false;
  const IntRect whole = CoveringPixels(control.Bounds);
  const IntRect clip = CoveringPixels(draw::ClipBounds(window.FrameSurface.Graphics));
  const IntRect r{std::max(whole.Left, clip.Left), std::max(whole.Top, clip.Top), std::min(whole.Right, clip.Right),
                  std::min(whole.Bottom, clip.Bottom)};
  // A control wholly outside the clip copies nothing but still counts as shown, so true is
  // returned.
  if (r.Left < r.Right && r.Top < r.Bottom) {
    // Source offsets are taken from whole's origin, because the kept pixels start at the control's
    // covering top-left pixel.
    BitBlt(window.FrameSurface.Dc, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, kept->Pixels.Dc,
           r.Left - whole.Left, r.Top - whole.Top, SRCCOPY);
  }
  return true;
}

void KeepLook(WindowRecord& window, ControlRecord& control, const std::string& look) {
  if (!LookStandsAlone(window, control)) return;
  const IntRect whole = CoveringPixels(control.Bounds);
  const IntRect clip = CoveringPixels(draw::ClipBounds(window.FrameSurface.Graphics));
  // Only a look composed whole is kept.
  if (clip.Left > whole.Left || clip.Top > whole.Top || clip.Right < whole.Right || clip.Bottom < whole.Bottom) return;
  std::string key = FullKey(window, control, look);
  // Looks over an older base layer or at another place are of no more use.
  const std::size_t tail = sizeof window.Base.Generation + sizeof control.Bounds;
  // Drops an entry with the same key, which is replaced below, and any entry whose
  // generation-and-bounds tail differs from the new key's or that is too short to have one.
  std::erase_if(control.Looks, [&](const ControlLook& kept) {
    return kept.Key == key || kept.Key.size() < tail ||
           kept.Key.compare(kept.Key.size() - tail, tail, key, key.size() - tail, tail) != 0;
  });
  // If the list is still full, the front entry, the oldest one added, makes room.
  if (control.Looks.size() >= kKeptLooks) control.Looks.erase(control.Looks.begin());
  ControlLook& added = control.Looks.emplace_back();
  added.Key = std::move(key);
  added.Pixels.Open(window.WindowDc, whole.Right - whole.Left, whole.Bottom - whole.Top);
  // Sends this thread's batched GDI calls before the copy reads the frame surface.
  GdiFlush();
  BitBlt(added.Pixels.Dc, 0, 0, whole.Right - whole.Left, whole.Bottom - whole.Top, window.FrameSurface.Dc, whole.Left,
         whole.Top, SRCCOPY);
}
