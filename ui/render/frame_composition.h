// Composing and showing frames of skinned windows: the partial redraw, the frame edges
// (border and drop shadow), the paint of every control and the showing of a whole frame.
// The full rebuild that strings these together is SkinWindow::Repaint.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "ui/engine/gdiplus_api.h"
#include "ui/model/geometry.h"
#include "ui/model/window_model.h"

// Recomposes `rect` of an already built frame (background, overlapping controls, edges)
// and, with present, shows it. Dropped while the window is busy.
void RedrawRect(WindowRecord& window, const RectF& rect, int present = 1, int restoreBackground = 1);
// The same for the window at `windowIndex`; nothing when the index is not valid.
void RedrawRect(int windowIndex, const RectF& rect, int present = 1, int restoreBackground = 1);
// Where `rect` reaches into the border zone: clears the margin ring of a layered window
// inside `rect` and, with redrawEdges, draws the border and the shadow there again.
void DrawFrameEdges(WindowRecord& window, const RectF& rect, int redrawEdges);
// After `rect` was restored (RestoreFrameRect) and its controls drawn again: draws the
// frame edges again where they lie over those controls, or, when the rectangle came from
// the background, wherever it reaches the border zone (DrawFrameEdges with redrawEdges).
void RedrawFrameEdges(WindowRecord& window, const RectF& rect);
// The two-line border around the client rectangle {margin, margin, width - 2 margin, height - 2 margin};
// in high contrast one square line in the system's frame colour.
void DrawBorder(GpGraphics* graphics, int width, int height, int margin, int frameStyle);
// Four rings of fading shadow, 1 to 4 pixels outside `rect` at 96 DPI; at another DPI rings
// of whole pixels filling the scaled frame margin (10 pixels at 192), fading outward. None in
// high contrast.
void DrawShadow(GpGraphics* graphics, const RectF& rect, int frameStyle, std::uint32_t colour,
                int dpi = kDesignDpi);
// Starts or restarts a window timer; the interval defaults to DefaultTimerInterval.
UINT_PTR StartTimer(HWND window, UINT_PTR timerId, std::optional<UINT> interval = std::nullopt);

// True when `rect` reaches within margin + 3 pixels (scaled) of a window edge, where the
// border and the shadow ring lie.
bool TouchesBorderZone(const WindowRecord& window, const RectF& rect);
// The frame margin at 96 DPI: 0 for a maximised window, else 5.
int DesignFrameMarginOf(HWND window);
// The frame margin in pixels: the design margin scaled to the window's DPI.
int FrameMarginOf(HWND window);
// Sends every visible control that overlaps `area` its paint message, drawing into the
// frame surface only. False when a control's handler ended the window's skin.
bool PaintControlsOver(WindowRecord& window, const RectF& area);
// The same for the whole window.
bool PaintControls(WindowRecord& window);
// Copies the first width x height pixels of the frame to the screen: into the window's
// own DC, or through the present surface of a layered window.
void ShowWholeFrame(WindowRecord& window, int width, int height);
