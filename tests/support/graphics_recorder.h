// Watches what the library puts on the screen: every constant-alpha blend and every
// layered-window update goes through the seams of ui/render/layered_present.h, which a
// recorder takes over while it lives (one at a time). The real calls still run.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

struct RecordedBlend {
  HDC Target;
  int X, Y, Width, Height;
  int Alpha;  // constant alpha of the blend
  RECT Area() const { return {X, Y, X + Width, Y + Height}; }
};

struct RecordedUpdate {
  HWND Window;
  HDC Source;
  SIZE Size;
  bool HasDirty;  // false: the whole surface
  RECT Dirty;
};

// The pixels of `client` in the 32-bit bitmap selected into `source` whose alpha is not
// 255; -1 when `source` holds no such bitmap.
int TranslucentPixels(HDC source, const RECT& client);

class GraphicsRecorder {
 public:
  GraphicsRecorder();
  ~GraphicsRecorder();
  GraphicsRecorder(const GraphicsRecorder&) = delete;
  GraphicsRecorder& operator=(const GraphicsRecorder&) = delete;

  // The constant alphas of the blends, all of them or those into `target`.
  std::vector<int> Alphas() const;
  std::vector<int> AlphasInto(HDC target) const;
  void Clear();

  std::vector<RecordedBlend> Blends;
  std::vector<RecordedUpdate> Updates;
  // Called before each layered update is made, with its source and size.
  std::function<void(HDC, SIZE)> OnUpdate;
};
