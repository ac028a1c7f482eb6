// The GDI+ drawing routines every painter of the UI library stands on: pens and brushes,
// clipping, solid and gradient fills, lines, rectangle outlines and rounded rectangles.
// Each routine creates and releases the GDI+ objects it needs within the call; nothing is
// kept between calls. Colours are ARGB (see ColourToArgb), widths are pixels.
#pragma once

#include <optional>

#include "ui/engine/gdiplus_api.h"
#include "ui/engine/gdiplus_owners.h"
#include "ui/model/geometry.h"

namespace draw {

// The GDI+ fill of a rectangle, and stroke and fill of a path, that FillRect,
// FillGradientRect and DrawRoundRect go through (GdipFillRectangle, GdipDrawPath,
// GdipFillPath); tests watch them.
using FillRectangleFunction = GpStatus(WINGDIPAPI*)(GpGraphics*, GpBrush*, REAL, REAL, REAL, REAL);
using DrawPathFunction = GpStatus(WINGDIPAPI*)(GpGraphics*, GpPen*, GpPath*);
using FillPathFunction = GpStatus(WINGDIPAPI*)(GpGraphics*, GpBrush*, GpPath*);
extern FillRectangleFunction FillRectangleCall;
extern DrawPathFunction DrawPathCall;
extern FillPathFunction FillPathCall;

// Preset looks of DrawOutline. Any other value of its third argument is an ARGB colour.
inline constexpr ARGB OutlineSunken = 1;  // dark top and left, light bottom and right
inline constexpr ARGB OutlineRaised = 2;  // light top and left, dark bottom and right
inline constexpr ARGB OutlineGrey = 3;    // plain grey, or the given colour
inline constexpr ARGB OutlineDashed = 4;  // dashed focus frame, black alpha 90 by default

// Gradient directions of FillGradientRect (GDI+ linear gradient modes).
inline constexpr int GradientHorizontal = 0;  // left to right
inline constexpr int GradientVertical = 1;    // top to bottom

// A new pen or solid brush; the caller deletes it. Null when GDI+ refuses.
GpPen* CreatePen(ARGB colour, float width = 1.0f, Unit unit = UnitWorld);
GpSolidFill* CreateSolidBrush(ARGB colour);

// Sets the clip of `graphics` to `rect` or `path`, combined with the present clip by
// `mode` (CombineModeReplace, CombineModeExclude, ...).
void SetClipRect(GpGraphics* graphics, const RectF& rect, CombineMode mode);
void SetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode);
void ResetClip(GpGraphics* graphics);

// The bounds of what the clip of `graphics` lets through; without a clip, a rectangle far
// larger than any surface.
RectF ClipBounds(GpGraphics* graphics);

// Fill {x, y, width - 1, height - 1}: the last column and row of `rect` stay untouched.
// Given `within` (the bounds of the clip, say), only the part of that area lying within
// `within`, grown by one pixel on every side, is filled: the pixels within `within` come
// out as from the whole fill, at a cost that follows the smaller area. Nothing is filled
// when that part is empty.
void FillRect(GpGraphics* graphics, const RectF& rect, ARGB colour, const std::optional<RectF>& within = std::nullopt);
// The gradient runs over the whole of `rect` from `start` to `end`, tiled and flipped
// beyond it; `direction` is GradientHorizontal or GradientVertical. `within` limits the
// filled area as for FillRect, except on the side the gradient starts from, which stays
// (so the colours come out exactly as from the whole fill); the brush still spans the
// whole of `rect`.
void FillGradientRect(GpGraphics* graphics, const RectF& rect, ARGB start, ARGB end, int direction = GradientVertical,
                      const std::optional<RectF>& within = std::nullopt);

void DrawLine(GpGraphics* graphics, ARGB colour, float x1, float y1, float x2, float y2, float width = 1.0f);

// A rectangle outline whose right column is x + width - 1 and bottom row y + height - 1.
// `kindOrColour` is one of the Outline* presets or, for any other value, the ARGB colour
// of a plain outline (then `colour` is ignored). `colour` replaces the default colour of
// OutlineGrey and OutlineDashed. The sunken and raised looks draw their light edges with
// half of `width`.
void DrawOutline(GpGraphics* graphics, const RectF& rect, ARGB kindOrColour, std::optional<ARGB> colour = std::nullopt,
                 float width = 1.0f);

// A new closed path (caller deletes it) of the rectangle spanning x .. x + width - 1 and
// y .. y + height - 1 whose corners are quarter ellipses in a cornerSize square, i.e. of
// radius cornerSize / 2. A corner size of 0 or less gives square corners.
PathOwner BuildRoundRectPath(const RectF& rect, float cornerSize);

// True when no pixel of `area` can be touched by an outline of `rect` (DrawOutline, or
// DrawRoundRect with `cornerSize`) drawn with a pen of `width`: `area` lies wholly in the
// hollow within the outline, or wholly beyond its reach.
bool OutlineMisses(const RectF& rect, float cornerSize, float width, const RectF& area);

// Fills the rounded rectangle when `fill` is given, then strokes it when `line` is given.
// Nothing is drawn for a rectangle that is empty, not finite, or wholly beyond what the
// graphics shows (the stroke's reach included), nor for one whose coordinates lie beyond
// any surface: GDI+ does not survive every such path.
void DrawRoundRect(GpGraphics* graphics, const RectF& rect, float cornerSize, std::optional<ARGB> fill = std::nullopt,
                   std::optional<ARGB> line = std::nullopt, float lineWidth = 1.0f);

// A new closed path (caller deletes it) for clipping a picture or a button face to
// rounded corners: it reaches x + width on the right and y + height at the bottom, one
// pixel beyond the stroking path, and its arcs sit on fixed half-pixel offsets. A corner
// size of 0 or less gives square corners.
PathOwner BuildClipRoundRectPath(const RectF& rect, int cornerSize);

}  // namespace draw
