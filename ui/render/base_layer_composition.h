// Composing a skinned window's base layer (the frame below its controls: background,
// picture, icon, title, border and shadow) once per key, and restoring parts of the frame
// from it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/model/base_layer.h"
#include "ui/model/geometry.h"
#include "ui/model/window_model.h"

// Whether frames are composed over the kept base layer (the default). Off, every frame is
// built from the background as it was before there was a base layer; the benchmark and the
// tests switch it to compare the two.
bool BaseLayerEnabled();
void SetBaseLayerEnabled(bool enabled);

// The key of the base layer `window` shows now with frame margin `margin`, the icon the
// window gave (null when none is drawn), its title and its count of caption buttons.
BaseLayerKey BaseLayerKeyOf(const WindowRecord& window, int margin, HICON icon, const std::string& title,
                            int captionButtonCount);

// Builds the background (into the background surface, with the icon) and the base layer
// for `key`. Draws only: no call out.
void ComposeBaseLayer(WindowRecord& window, const BaseLayerKey& key);

// Gives the kept base layer of `window` the title `title`: its rectangle is restored from
// the background and the title drawn again. False when the window keeps no base layer.
bool RetitleBaseLayer(WindowRecord& window, const std::string& title, int captionButtonCount);

// The window icon's picture for `dpi`, made from `icon` once and kept with the window: at a
// scale other than 100 % the icon's frame of the scaled size where the system finds the
// icon's resource, else the icon as it is.
const GdipImage& IconFrameAt(WindowRecord& window, HICON icon, int dpi);

// Where the frame edges are drawn over controls: the parts of `area` that lie in the border
// zone and under a visible control overlapping `area`, in whole pixels.
std::vector<IntRect> EdgesOverControls(const WindowRecord& window, const RectF& area);

// Restores `rect` of the frame surface before its controls are drawn again: from the base
// layer when it is kept, with the parts where the edges lie over controls (returned) from
// the background, so that DrawFrameEdgesOver can draw the edges over the controls there
// afterwards. Without a kept base layer, the whole rectangle from the background, and none
// is returned: the edges are then drawn again by DrawFrameEdges.
std::optional<std::vector<IntRect>> RestoreFrameRect(WindowRecord& window, const RectF& rect);
