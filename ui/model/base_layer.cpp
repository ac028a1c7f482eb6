/*
 * Compares base-layer keys field by field, so a composed layer is reused only when every input it
 * depends on matches.
 */
#include "ui/model/base_layer.h"

namespace {

// Two absent rects are equal, while an absent and a present one differ. Present rects are compared
// edge by edge.
bool SameRect(const std::optional<RECT>& a, const std::optional<RECT>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom);
}

}  // namespace

bool BaseLayerKey::operator==(const BaseLayerKey& other) const {
  // Picture compares content versions, so reloading the same picture counts as a change. Icon
  // compares handles, not pixels.
  return Width == other.Width && Height == other.Height && Dpi == other.Dpi && Margin == other.Margin &&
         FrameStyle == other.FrameStyle && LayerAlpha == other.LayerAlpha && StretchPicture == other.StretchPicture &&
         BlendPictureEdges == other.BlendPictureEdges && SameRect(NineSliceRect, other.NineSliceRect) &&
         Picture == other.Picture && ThemeColour == other.ThemeColour && CaptionFlags == other.CaptionFlags &&
         CaptionButtons == other.CaptionButtons && Icon == other.Icon && Title == other.Title &&
         OsMajorVersion == other.OsMajorVersion && Preferences == other.Preferences;
}
