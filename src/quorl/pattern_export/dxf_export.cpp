// The DXF layouts of an export, in millimetres with the y axis turned up
// as DXF has it.
#include <quorl/pattern_export/dxf_export_p.h>

#include <quorl/pattern_export/dxf_writer_p.h>

#include <quorl/model/LCurve.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/platform/text_decode_p.h>

#include <cmath>

namespace quorl::detail {
namespace {

// Turns a gathered scene into the text of a DXF file, in two layouts that end in a DxfWriter,
// whose Finish yields the file. The layout by pieces flattens outlines and sorts free curves and
// text blocks into the pieces that contain them; what is left over goes to model space. The layout
// by curves keeps lines, arcs and Beziers as such. Containment and flattening work in drawing
// units with y down, and coordinates pass through DxfMap on their way to the writer.
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
// Layers of the cutting-room layout.
constexpr const char* kBoundaryLayer = "1";
constexpr const char* kInternalLineLayer = "8";
constexpr const char* kAnnotationLayer = "15";
// Piece text height, in millimetres.
constexpr double kPieceTextMm = 5.0;

// Drawing units to DXF millimetres.
class DxfMap {
 public:
  explicit DxfMap(double mmPerUnit) : m_k(mmPerUnit) {}
  // y changes sign along with the scale: at 0.5 mm a unit, (10, 20) becomes (5, -10). Text heights
  // and radii go through Length instead, which keeps their sign.
  LPoint operator()(const LPoint& p) const { return LPoint(p.x * m_k, -p.y * m_k); }
  double Length(double units) const { return units * m_k; }
  std::vector<LPoint> operator()(const std::vector<LPoint>& points) const {
    std::vector<LPoint> out;
    out.reserve(points.size());
    for (const LPoint& p : points) out.push_back((*this)(p));
    return out;
  }

 private:
  double m_k;
};

// FlattenSegment appends only the points after the start, so the list is seeded with s.from.
std::vector<LPoint> flattened(const PathSegment& s, double tolerance) {
  std::vector<LPoint> points{s.from};
  FlattenSegment(s, tolerance, points);
  return points;
}

// The text block's lines, one TEXT each, from its top down: the baseline
// of a line one text height below its top.
void write_text_block(DxfWriter& dxf, const std::string& layer, const LTextBlock& b,
                      const DxfMap& map) {
  // A Windows font height may be negative, so its magnitude serves as text height and line step.
  const double height = std::fabs(static_cast<double>(b.m_lfFont.lfHeight));
  const std::string text = DecodeToUtf8(b.m_strText.GetString(), b.m_strText.GetLength());
  double y = b.m_rcBound.top + height;
  // A blank line writes no entity but still moves y down. With top 10 and height 4, "A\n\nB" puts
  // A at 14 and B at 22, before mapping.
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (end > at)
      dxf.Text(layer, map(LPoint(b.m_rcBound.left, y)), map.Length(height),
               text.substr(at, end - at));
    y += height;
    at = end + 1;
  }
}

// An arc as DXF has it: counter-clockwise with y up, which the turn of the
// y axis makes from a sweep of falling angles in the drawing.
void write_arc(DxfWriter& dxf, const std::string& layer, const PathSegment& s, const DxfMap& map) {
  // Negating the angles matches the negated y. A start of pi/2 with sweep pi/2 gives a0 = -90 and
  // a1 = -180, swapped to run from -180 to -90; with sweep -pi/2 it runs from -90 to 0 unswapped.
  const double a0 = -s.startAngle * kDegreesPerRadian;
  const double a1 = -(s.startAngle + s.sweep) * kDegreesPerRadian;
  const bool counterClockwise = s.sweep < 0;
  dxf.Arc(layer, map(s.centre), map.Length(s.radius), counterClockwise ? a0 : a1,
          counterClockwise ? a1 : a0);
}

void write_segment(DxfWriter& dxf, const std::string& layer, const PathSegment& s,
                   const DxfMap& map) {
  switch (s.kind) {
    case PathSegment::Kind::kLine:
      dxf.Line(layer, map(s.from), map(s.to));
      return;
    case PathSegment::Kind::kArc:
      write_arc(dxf, layer, s, map);
      return;
    case PathSegment::Kind::kBezier:
      dxf.Bezier(layer, map(s.from), map(s.handle1), map(s.handle2), map(s.to));
      return;
  }
}

}  // namespace

std::string DxfPieces(const Scene& scene, const ExportOptions& options) {
  DxfWriter dxf;
  const DxfMap map(scene.mmPerUnit);
  // The tolerance is given in millimetres but flattening runs in drawing units: 0.1 mm at 0.25 mm
  // a unit is 0.4 units.
  const double tolerance = options.toleranceMm / scene.mmPerUnit;
  dxf.Layer(kBoundaryLayer);
  dxf.Layer(kInternalLineLayer);
  dxf.Layer(kAnnotationLayer);
  for (const SceneLayer& layer : scene.layers) {
    // These flags give each free curve and text block to the first piece that contains it, so
    // overlapping pieces do not repeat it.
    std::vector<bool> curveUsed(layer.freeCurves.size()), textUsed(layer.texts.size());
    for (const Piece& piece : layer.pieces) {
      const std::vector<LPoint> polygon = FlattenOutline(piece.outline, tolerance);
      const std::string block = dxf.BeginBlock(piece.name);
      dxf.Polyline(kBoundaryLayer, map(polygon), true);
      const LPoint centre = piece.region->GetCenter();
      dxf.Text(kBoundaryLayer, map(centre), kPieceTextMm, "Piece Name: " + piece.name);
      for (std::size_t i = 0; i < layer.freeCurves.size(); ++i) {
        const LCurve& c = *layer.freeCurves[i];
        // Only the two ends are tested, so a curve that bulges over the boundary between them
        // still belongs to the piece.
        if (curveUsed[i] || !PolygonContains(polygon, *c.m_pStart) ||
            !PolygonContains(polygon, *c.m_pEnd))
          continue;
        curveUsed[i] = true;
        dxf.Polyline(kInternalLineLayer,
                     map(flattened(CurveSegment(c, *c.m_pStart, *c.m_pEnd), tolerance)), false);
      }
      for (std::size_t i = 0; i < layer.texts.size(); ++i) {
        const LTextBlock& b = *layer.texts[i];
        if (textUsed[i] || !PolygonContains(polygon, LPoint(b.m_rcBound.left, b.m_rcBound.top)))
          continue;
        textUsed[i] = true;
        write_text_block(dxf, kAnnotationLayer, b, map);
      }
      dxf.EndBlock();
      // The block holds coordinates already in place, hence the insert at the origin. It must
      // follow EndBlock, or the reference would land inside the block itself, and it needs the
      // name BeginBlock returned, which may differ from piece.name.
      dxf.Insert(block, LPoint(0, 0));
    }
    for (std::size_t i = 0; i < layer.freeCurves.size(); ++i) {
      const LCurve& c = *layer.freeCurves[i];
      if (!curveUsed[i])
        dxf.Polyline(layer.name, map(flattened(CurveSegment(c, *c.m_pStart, *c.m_pEnd), tolerance)),
                     false);
    }
    for (std::size_t i = 0; i < layer.texts.size(); ++i)
      if (!textUsed[i]) write_text_block(dxf, layer.name, *layer.texts[i], map);
  }
  return dxf.Finish();
}

std::string DxfCurves(const Scene& scene) {
  DxfWriter dxf;
  const DxfMap map(scene.mmPerUnit);
  for (const SceneLayer& layer : scene.layers) {
    const std::string name = dxf.Layer(layer.name);
    // CurveSegment tells the direction by comparing the address of its first point with m_pStart,
    // so the curve's own end points are passed, not copies.
    for (const LCurve* c : layer.curves)
      write_segment(dxf, name, CurveSegment(*c, *c->m_pStart, *c->m_pEnd), map);
    for (const LTextBlock* b : layer.texts) write_text_block(dxf, name, *b, map);
  }
  return dxf.Finish();
}

}  // namespace quorl::detail
