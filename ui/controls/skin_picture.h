// SkinPicture: a picture, icon or animated GIF scaled into its rectangle, the GIF played
// with its own frame delays; every skinned window's icon area is one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ui/controls/skin_control.h"
#include "ui/engine/gdip_image.h"

class SkinPicture : public SkinControl {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int windowIndex,
                        int controlIndex, int present) override;

  // Registers a picture decoded from `bytes` (an image file; empty or unreadable bytes give
  // an empty picture that draws nothing) and draws it when visible; returns its ControlId.
  // `animate` plays the frames; `replaceZeroDelays` gives frames without a delay a tenth of
  // a second; `border` is 0 or the kind or colour of the outline drawn over the picture.
  int CreateFromBytes(HWND host, int x, int y, int width, int height, std::span<const std::uint8_t> bytes,
                      int animate = 0, int replaceZeroDelays = 0, ARGB border = 0, int visible = 1);
  // The same for an icon; an icon is never animated.
  int CreateFromIcon(HWND host, int x, int y, int width, int height, HICON icon, ARGB border = 0,
                     int visible = 1);
  // Starts (non-zero) or stops (0) playing from the first frame and redraws; returns the
  // current setting.
  int Animate(std::optional<int> value = std::nullopt);
  // Replaces the picture; the frame position is kept.
  void SetPicture(std::span<const std::uint8_t> bytes, int redraw = 1);
  // Draws frame FrameIndex into `rect`, sets the timer to its delay when the picture has
  // frames, and moves on to the next frame.
  void DrawFrame(const ControlRef& self, const RectF& rect, int present);

  GdipImage Image;
  int AnimateFlag = 0;  // non-zero: the timer plays the frames
  ARGB Border = 0;
  int FrameIndex = 0;  // the frame to draw next
  int FrameCount = 0;  // frames in the time dimension; 0 for a still picture or an icon
  int Started = 0;     // the first paint has started the animation
  std::vector<std::int32_t> FrameDelays;  // hundredths of a second, one per frame

 private:
  // Reads the frame count and the delays of the picture just loaded.
  void ReadFrames();
  // Draws the frame the picture shows now again, without moving on or touching the timer.
  void DrawCurrentFrame(const ControlRef& self, const RectF& rect, int present);
  // Draws the selected frame and the border into the window's frame surface.
  void DrawPictureInto(WindowRecord& window, const RectF& rect);
};
