// The base layer of a skinned window: what its frames show below the controls and does
// not change from one frame to the next (the background with its picture, the caption's
// icon and title, the border and the shadow), composed once and kept with the window
// together with everything its pixels depend on.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/engine/display_preferences.h"
#include "ui/engine/gdip_image.h"
#include "ui/model/surface.h"

// Everything the base layer's pixels depend on. Two equal keys give the same pixels.
struct BaseLayerKey {
  int Width = 0;
  int Height = 0;
  int Dpi = 0;
  int Margin = 0;  // the frame margin in pixels: a maximised window has none
  int FrameStyle = 0;
  int LayerAlpha = 0;
  int StretchPicture = 0;
  int BlendPictureEdges = 0;
  std::optional<RECT> NineSliceRect;
  std::uint64_t Picture = 0;  // the content version of the background picture
  std::uint32_t ThemeColour = 0;
  int CaptionFlags = 0;
  int CaptionButtons = 0;  // their count sets where the title ends
  HICON Icon = nullptr;    // the icon the window gave; none when no icon is drawn
  std::string Title;       // as shown; empty when no title is drawn
  int OsMajorVersion = 0;  // one system generation draws the title with a glow
  DisplayPreferences Preferences;

  bool operator==(const BaseLayerKey& other) const;
};

// The window icon's picture at one DPI, made from one icon the window gave.
struct IconFrame {
  int Dpi = 0;
  HICON Source = nullptr;
  GdipImage Picture;
};

struct BaseLayer {
  Surface Pixels;                  // window-sized, premultiplied, once composed
  int SurfaceWidth = 0;            // the size Pixels was made at
  int SurfaceHeight = 0;
  std::optional<BaseLayerKey> Key;  // what Pixels shows; none: Pixels shows nothing usable
  std::vector<IconFrame> IconFrames;  // at most one per DPI the window was shown at
  std::uint64_t Generation = 0;    // counts compositions and retitlings of Pixels

  bool Holds(const BaseLayerKey& key) const { return Key && *Key == key; }
  // Forgets what Pixels shows (the surface stays for the next composition).
  void Invalidate() { Key.reset(); }
};
