#include "ui/render/drawing_primitives.h"

#include <cmath>
#include <vector>

#include "ui/engine/gdiplus_owners.h"
#include "ui/render/colour.h"

namespace draw {

FillRectangleFunction FillRectangleCall = GdipFillRectangle;
DrawPathFunction DrawPathCall = GdipDrawPath;
FillPathFunction FillPathCall = GdipFillPath;

namespace {

GpRectF ToGp(const RectF& rect) { return GpRectF{rect.X, rect.Y, rect.Width, rect.Height}; }

// What FillRect and FillGradientRect fill of `rect`: {x, y, width - 1, height - 1}, cut
// down to `within` grown by a pixel on every side (whole pixels, so that every pixel
// within `within` is covered as by the whole fill). A gradient running in `keepStart`
// keeps the side it starts from: some GDI+ builds step its colours along from where the
// fill starts, and a fill started further on comes out a level off here and there. False
// when nothing is left.
bool FilledArea(const RectF& rect, const std::optional<RectF>& within, GpRectF& area, int keepStart = -1) {
  area = GpRectF{rect.X, rect.Y, rect.Width - 1, rect.Height - 1};
  if (!within) return true;
  const float left = std::floor(within->X) - 1;
  const float top = std::floor(within->Y) - 1;
  const float right = std::ceil(within->X + within->Width) + 1;
  const float bottom = std::ceil(within->Y + within->Height) + 1;
  // Only the sides that lie beyond the limit move: a fill wholly within it is the whole fill.
  float x0 = area.X, y0 = area.Y, x1 = area.X + area.Width, y1 = area.Y + area.Height;
  if (x0 < left && keepStart != GradientHorizontal) x0 = left;
  if (y0 < top && keepStart != GradientVertical) y0 = top;
  if (x1 > right) x1 = right;
  if (y1 > bottom) y1 = bottom;
  if (!(x1 > x0) || !(y1 > y0)) return false;
  if (x0 != area.X || y0 != area.Y || x1 != area.X + area.Width || y1 != area.Y + area.Height) {
    area = GpRectF{x0, y0, x1 - x0, y1 - y0};
  }
  return true;
}

void StrokeRectangle(GpGraphics* graphics, const RectF& rect, ARGB colour, float width, bool dashed) {
  const PenOwner pen{CreatePen(colour, width)};
  if (!pen) return;
  if (dashed) GdipSetPenDashStyle(pen, DashStyleDash);
  GdipDrawRectangle(graphics, pen, rect.X, rect.Y, rect.Width - 1, rect.Height - 1);
}

// Light and dark edges of the sunken and raised looks.
const ARGB kSunkenDark = ColourToArgb(0x000000, 160);
const ARGB kRaisedDark = ColourToArgb(0x000000, 168);
const ARGB kLight = ColourToArgb(0xFFFFFF, 245);
const ARGB kGrey = ColourToArgb(0x646464, 255);
const ARGB kFocusBlack = ColourToArgb(0x000000, 90);

// Half the side of the clip bounds reported for a graphics without a clip.
constexpr float kFarAway = 4194304.0f;

// One piece of a path: a line (two points) or a cubic curve (four points), by their
// indices into the path's points; the closing line of a figure ends at its first point.
struct PathPiece {
  int Points[4];
  int Count;
};

// The pieces of `points` / `types` when they make one figure; empty for anything else.
std::vector<PathPiece> PiecesOfOneFigure(const std::vector<GpPointF>& points, const std::vector<BYTE>& types) {
  std::vector<PathPiece> pieces;
  const int count = static_cast<int>(points.size());
  if (count < 2 || (types[0] & Gdiplus::PathPointTypePathTypeMask) != Gdiplus::PathPointTypeStart) return {};
  for (int i = 1; i < count; ++i) {
    const int type = types[i] & Gdiplus::PathPointTypePathTypeMask;
    if (type == Gdiplus::PathPointTypeLine) {
      pieces.push_back({{i - 1, i, 0, 0}, 2});
    } else if (type == Gdiplus::PathPointTypeBezier && i + 2 < count) {
      pieces.push_back({{i - 1, i, i + 1, i + 2}, 4});
      i += 2;
    } else {
      return {};  // a second figure, or a type this does not take apart
    }
    if ((types[i] & Gdiplus::PathPointTypeCloseSubpath) && i != count - 1) return {};
  }
  if (types[count - 1] & Gdiplus::PathPointTypeCloseSubpath) pieces.push_back({{count - 1, 0, 0, 0}, 2});
  return pieces;
}

// A piece to stroke: its points (a straight one perhaps shortened), and whether it was
// shortened at its start or its end.
struct StrokePiece {
  GpPointF Points[4];
  int Count;
  bool Reached;
  bool CutStart;
  bool CutEnd;
};

// Shortens a horizontal or vertical line to `low` .. `high` along its run; other lines stay
// whole. The pixels a straight line leaves along its run do not depend on where it starts
// or ends further away.
void ShortenStraightLine(StrokePiece& piece, const RectF& within, float margin) {
  GpPointF& a = piece.Points[0];
  GpPointF& b = piece.Points[1];
  auto shorten = [&](float& from, float& to, float low, float high) {
    const bool forward = from <= to;
    float& lower = forward ? from : to;
    float& upper = forward ? to : from;
    if (lower < low) {
      lower = low;
      (forward ? piece.CutStart : piece.CutEnd) = true;
    }
    if (upper > high) {
      upper = high;
      (forward ? piece.CutEnd : piece.CutStart) = true;
    }
  };
  if (a.Y == b.Y) {
    shorten(a.X, b.X, within.X - margin, within.X + within.Width + margin);
  } else if (a.X == b.X) {
    shorten(a.Y, b.Y, within.Y - margin, within.Y + within.Height + margin);
  }
}

// Strokes `path` with `pen` (of `width`). The software rasterisers of some GDI+ builds work
// over the bounds of the whole stroke whatever the clip, so under a clip only what comes
// near the clip's bounds of a one-figure path is stroked, all in one call as open figures:
// the curves and slanted lines that come near, whole, and the horizontal and vertical lines
// that come near, shortened to the clip's reach. Where the figure was cut apart (a join
// became a pair of ends) lies beyond the clip, so the pixels within it are those of the
// whole stroke.
void StrokeWithinClip(GpGraphics* graphics, GpPen* pen, GpPath* path, float width) {
  const RectF within = ClipBounds(graphics);
  // Without a clip (a full repaint) nothing is cut: the path is stroked as it is, and its
  // points are not read.
  if (within.Width >= 2 * kFarAway && within.Height >= 2 * kFarAway) {
    DrawPathCall(graphics, pen, path);
    return;
  }
  INT count = 0;
  if (GdipGetPointCount(path, &count) != Ok || count < 2) {
    DrawPathCall(graphics, pen, path);
    return;
  }
  std::vector<GpPointF> points(static_cast<std::size_t>(count));
  std::vector<BYTE> types(static_cast<std::size_t>(count));
  if (GdipGetPathPoints(path, points.data(), count) != Ok || GdipGetPathTypes(path, types.data(), count) != Ok) {
    DrawPathCall(graphics, pen, path);
    return;
  }
  const std::vector<PathPiece> pieces = PiecesOfOneFigure(points, types);
  // A pen of `width` touches the pixels (p .. p + 1 each) within half its width and half a
  // pixel of its line, smoothed or not; the shortened lines end a little further out.
  const float reach = width / 2 + 0.5f;
  std::vector<StrokePiece> strokes;
  strokes.reserve(pieces.size());
  bool whole = true;
  for (const PathPiece& piece : pieces) {
    StrokePiece stroke{};
    stroke.Count = piece.Count;
    float left = points[piece.Points[0]].X, right = left, top = points[piece.Points[0]].Y, bottom = top;
    for (int j = 0; j < piece.Count; ++j) {
      const GpPointF& p = points[piece.Points[j]];
      stroke.Points[j] = p;
      left = std::min(left, p.X);
      right = std::max(right, p.X);
      top = std::min(top, p.Y);
      bottom = std::max(bottom, p.Y);
    }
    stroke.Reached =
        RectsOverlap(MakeRectF(left - reach, top - reach, right - left + 2 * reach, bottom - top + 2 * reach), within);
    if (stroke.Reached && stroke.Count == 2) ShortenStraightLine(stroke, within, reach + 3);
    whole = whole && stroke.Reached && !stroke.CutStart && !stroke.CutEnd;
    strokes.push_back(stroke);
  }
  if (strokes.empty() || whole) {
    DrawPathCall(graphics, pen, path);
    return;
  }

  // The walk round the figure starts where a new open figure starts anyway: at a piece left
  // out or shortened at its start.
  const std::size_t n = strokes.size();
  std::size_t first = 0;
  while (first < n && strokes[first].Reached && !strokes[first].CutStart) ++first;
  std::vector<GpPointF> cutPoints;
  std::vector<BYTE> cutTypes;
  bool inFigure = false;
  for (std::size_t step = 0; step < n; ++step) {
    const StrokePiece& stroke = strokes[(first + step) % n];
    if (!stroke.Reached) {
      inFigure = false;
      continue;
    }
    if (!inFigure || stroke.CutStart) {
      cutPoints.push_back(stroke.Points[0]);
      cutTypes.push_back(Gdiplus::PathPointTypeStart);
    }
    const BYTE type = stroke.Count == 4 ? Gdiplus::PathPointTypeBezier : Gdiplus::PathPointTypeLine;
    for (int j = 1; j < stroke.Count; ++j) {
      cutPoints.push_back(stroke.Points[j]);
      cutTypes.push_back(type);
    }
    inFigure = !stroke.CutEnd;
  }
  if (cutPoints.empty()) return;
  GpPath* created = nullptr;
  if (GdipCreatePath2(cutPoints.data(), cutTypes.data(), static_cast<INT>(cutPoints.size()), FillModeAlternate,
                      &created) != Ok) {
    return;
  }
  const PathOwner cut{created};
  DrawPathCall(graphics, pen, cut);
}

// Whether a rounded rectangle of `rect` can go to GDI+: a rectangle with room inside, every
// number finite, every coordinate within reach of a surface, and the shape (with a stroke
// of `lineWidth`) meeting what `graphics` shows.
bool RoundRectDrawable(GpGraphics* graphics, const RectF& rect, float cornerSize, float lineWidth) {
  for (const float value : {rect.X, rect.Y, rect.Width, rect.Height, cornerSize, lineWidth}) {
    if (!std::isfinite(value)) return false;
  }
  if (!(rect.Width > 0) || !(rect.Height > 0)) return false;
  for (const float edge : {rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height}) {
    if (std::fabs(edge) > kFarAway) return false;
  }
  GpRectF shown{};
  if (!graphics || GdipGetVisibleClipBounds(graphics, &shown) != Ok) return true;
  const float reach = lineWidth / 2 + 1;
  return RectsOverlap(MakeRectF(rect.X - reach, rect.Y - reach, rect.Width + 2 * reach, rect.Height + 2 * reach),
                      MakeRectF(shown.X, shown.Y, shown.Width, shown.Height));
}

void AddSquareCorners(GpPath* path, const RectF& rect, float right, float bottom) {
  GdipAddPathRectangle(path, rect.X, rect.Y, right - rect.X, bottom - rect.Y);
}

}  // namespace

GpPen* CreatePen(ARGB colour, float width, Unit unit) {
  GpPen* pen = nullptr;
  if (GdipCreatePen1(colour, width, unit, &pen) != Ok) return nullptr;
  return pen;
}

GpSolidFill* CreateSolidBrush(ARGB colour) {
  GpSolidFill* brush = nullptr;
  if (GdipCreateSolidFill(colour, &brush) != Ok) return nullptr;
  return brush;
}

void SetClipRect(GpGraphics* graphics, const RectF& rect, CombineMode mode) {
  GdipSetClipRect(graphics, rect.X, rect.Y, rect.Width, rect.Height, mode);
}

void SetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode) { GdipSetClipPath(graphics, path, mode); }

void ResetClip(GpGraphics* graphics) { GdipResetClip(graphics); }

RectF ClipBounds(GpGraphics* graphics) {
  GpRectF bounds{};
  if (!graphics || GdipGetClipBounds(graphics, &bounds) != Ok) {
    return MakeRectF(-kFarAway, -kFarAway, 2 * kFarAway, 2 * kFarAway);
  }
  return MakeRectF(bounds.X, bounds.Y, bounds.Width, bounds.Height);
}

void FillRect(GpGraphics* graphics, const RectF& rect, ARGB colour, const std::optional<RectF>& within) {
  GpRectF area;
  if (!FilledArea(rect, within, area)) return;
  const BrushOwner brush{CreateSolidBrush(colour)};
  if (!brush) return;
  FillRectangleCall(graphics, brush, area.X, area.Y, area.Width, area.Height);
}

void FillGradientRect(GpGraphics* graphics, const RectF& rect, ARGB start, ARGB end, int direction,
                      const std::optional<RectF>& within) {
  GpRectF area;
  if (!FilledArea(rect, within, area, direction)) return;
  const GpRectF whole = ToGp(rect);
  GpLineGradient* gradient = nullptr;
  if (GdipCreateLineBrushFromRect(&whole, start, end, static_cast<LinearGradientMode>(direction), WrapModeTileFlipXY,
                                  &gradient) != Ok) {
    gradient = nullptr;
  }
  const BrushOwner brush{gradient};
  if (!brush) return;
  FillRectangleCall(graphics, brush, area.X, area.Y, area.Width, area.Height);
}

void DrawLine(GpGraphics* graphics, ARGB colour, float x1, float y1, float x2, float y2, float width) {
  const PenOwner pen{CreatePen(colour, width)};
  if (!pen) return;
  GdipDrawLine(graphics, pen, x1, y1, x2, y2);
}

void DrawOutline(GpGraphics* graphics, const RectF& rect, ARGB kindOrColour, std::optional<ARGB> colour, float width) {
  const float x = rect.X;
  const float y = rect.Y;
  const float right = rect.X + rect.Width - 1;
  const float bottom = rect.Y + rect.Height - 1;
  switch (kindOrColour) {
    case OutlineSunken: {
      const PenOwner dark{CreatePen(kSunkenDark, width)};
      if (dark) {
        GdipDrawLine(graphics, dark, x, y, right, y);
        GdipDrawLine(graphics, dark, x, y, x, bottom);
      }
      const PenOwner light{CreatePen(kLight, width / 2)};
      if (light) {
        GdipDrawLine(graphics, light, x, bottom, right, bottom);
        GdipDrawLine(graphics, light, right, y, right, bottom);
      }
      return;
    }
    case OutlineRaised: {
      // The light edges stop short of the far corners, which the dark edges own.
      const PenOwner light{CreatePen(kLight, width / 2)};
      if (light) {
        GdipDrawLine(graphics, light, x, y, rect.X + rect.Width - 2, y);
        GdipDrawLine(graphics, light, x, y, x, rect.Y + rect.Height - 2);
      }
      const PenOwner dark{CreatePen(kRaisedDark, width)};
      if (dark) {
        GdipDrawLine(graphics, dark, x, bottom, right, bottom);
        GdipDrawLine(graphics, dark, right, y, right, rect.Y + rect.Height - 2);
      }
      return;
    }
    case OutlineGrey:
      StrokeRectangle(graphics, rect, colour.value_or(kGrey), width, false);
      return;
    case OutlineDashed:
      StrokeRectangle(graphics, rect, colour.value_or(kFocusBlack), width, true);
      return;
    default:
      StrokeRectangle(graphics, rect, kindOrColour, width, false);
      return;
  }
}

PathOwner BuildRoundRectPath(const RectF& rect, float cornerSize) {
  GpPath* created = nullptr;
  if (GdipCreatePath(FillModeAlternate, &created) != Ok) return {};
  PathOwner path{created};
  const float s = cornerSize;
  if (!(s > 0)) {
    AddSquareCorners(path, rect, rect.X + rect.Width - 1, rect.Y + rect.Height - 1);
    GdipClosePathFigure(path);
    return path;
  }
  // Top-left corners of the arcs' boxes.
  const float right = rect.X + rect.Width - s - 1;
  const float bottom = rect.Y + rect.Height - s - 1;
  GdipAddPathArc(path, rect.X, rect.Y, s, s, 180, 90);
  GdipAddPathArc(path, right, rect.Y, s, s, 270, 90);
  GdipAddPathArc(path, right, bottom, s, s, 0, 90);
  GdipAddPathArc(path, rect.X, bottom, s, s, 90, 90);
  GdipClosePathFigure(path);
  return path;
}

bool OutlineMisses(const RectF& rect, float cornerSize, float width, const RectF& area) {
  // The stroke runs along x .. x + width - 1 and y .. y + height - 1 and reaches half the
  // pen and a pixel of smoothing to either side; its corners bend in by no more than half
  // the corner size. A further pixel of margin leaves pixel-centre conventions aside.
  const float reach = width / 2 + 2;
  const float left = rect.X;
  const float top = rect.Y;
  const float right = rect.X + rect.Width - 1;
  const float bottom = rect.Y + rect.Height - 1;
  const float areaRight = area.X + area.Width;
  const float areaBottom = area.Y + area.Height;
  const bool beyond = areaRight <= left - reach || area.X >= right + reach || areaBottom <= top - reach ||
                      area.Y >= bottom + reach;
  const float inset = reach + (cornerSize > 0 ? cornerSize / 2 : 0);
  const bool hollow = area.X >= left + inset && areaRight <= right - inset && area.Y >= top + inset &&
                      areaBottom <= bottom - inset;
  return beyond || hollow;
}

void DrawRoundRect(GpGraphics* graphics, const RectF& rect, float cornerSize, std::optional<ARGB> fill,
                   std::optional<ARGB> line, float lineWidth) {
  if (!RoundRectDrawable(graphics, rect, cornerSize, line ? lineWidth : 0)) return;
  const PathOwner path = BuildRoundRectPath(rect, cornerSize);
  if (!path) return;
  if (fill) {
    const BrushOwner brush{CreateSolidBrush(*fill)};
    if (brush) FillPathCall(graphics, brush, path);
  }
  if (line) {
    const PenOwner pen{CreatePen(*line, lineWidth)};
    if (pen) StrokeWithinClip(graphics, pen, path, lineWidth);
  }
}

PathOwner BuildClipRoundRectPath(const RectF& rect, int cornerSize) {
  GpPath* created = nullptr;
  if (GdipCreatePath(FillModeAlternate, &created) != Ok) return {};
  PathOwner path{created};
  const float s = static_cast<float>(cornerSize);
  const float right = rect.X + rect.Width;
  const float bottom = rect.Y + rect.Height;
  if (cornerSize <= 0) {
    AddSquareCorners(path, rect, right, bottom);
    GdipClosePathFigure(path);
    return path;
  }
  // Starts at the top right. The arcs' boxes keep their fixed offsets (the left ones half
  // a pixel up, the bottom-right one a whole pixel up): the pictures and button faces
  // clipped with this path are laid out against exactly this shape.
  GdipAddPathArc(path, right - s, rect.Y, s, s, 270, 90);
  GdipAddPathArc(path, right - s, bottom - s - 1, s, s, 0, 90);
  GdipAddPathArc(path, rect.X, bottom - s - 0.5f, s, s, 90, 90);
  GdipAddPathArc(path, rect.X, rect.Y - 0.5f, s, s, 180, 90);
  GdipClosePathFigure(path);
  return path;
}

}  // namespace draw
