// A writer of DXF's text form (AutoCAD 2000, AC1015): the header with the
// drawing's units, the layer, line type, text style and block record
// tables, blocks, and the entities the exports need (lines, arcs, light
// polylines, cubic splines, text, block inserts). Coordinates are given in
// millimetres with DXF's y axis up.
#pragma once

#include <quorl/geometry/LPoint.h>

#include <string>
#include <vector>

namespace quorl::detail {

class DxfWriter {
 public:
  DxfWriter();

  // A layer of the LAYER table (ACI colour 1 ... 255); names are made
  // valid (characters DXF forbids become '_'); declaring one twice does
  // nothing. Returns the name as written.
  std::string Layer(const std::string& name, int colour = 7);

  // Entities go into the block between these, else into model space.
  // Returns the block's name as written; names are made valid and unique.
  std::string BeginBlock(const std::string& name);
  void EndBlock();

  void Line(const std::string& layer, const LPoint& a, const LPoint& b);
  // Counter-clockwise from startDeg to endDeg, in degrees.
  void Arc(const std::string& layer, const LPoint& centre, double radius, double startDeg,
           double endDeg);
  void Polyline(const std::string& layer, const std::vector<LPoint>& points, bool closed);
  // A cubic Bezier segment as a clamped B-spline of degree 3.
  void Bezier(const std::string& layer, const LPoint& p0, const LPoint& p1, const LPoint& p2,
              const LPoint& p3);
  // One line of UTF-8 text, its baseline's start at `at`.
  void Text(const std::string& layer, const LPoint& at, double height, const std::string& text);
  void Insert(const std::string& block, const LPoint& at);

  // The whole file, with $INSUNITS 4 (millimetres) and metric measurement.
  std::string Finish();

 private:
  std::string Handle();
  void Group(int code, const std::string& value, std::string& to);
  void Group(int code, double value, std::string& to);
  void Group(int code, int value, std::string& to);
  void Point(int code, const LPoint& p, std::string& to);
  // An object's type, handle, owner, layer and subclass.
  void ObjectStart(std::string& to, const char* type, const std::string& owner,
                   const std::string& layer, const char* subclass);
  void EntityStart(const char* type, const std::string& layer, const char* subclass);
  std::string& Target();

  struct Block {
    std::string name, recordHandle, body;
  };
  unsigned m_nextHandle = 1;
  std::string m_modelRecord, m_paperRecord;  // the block records of the two spaces
  struct LayerEntry {
    std::string name;
    int colour;
  };
  std::vector<LayerEntry> m_layers;
  std::vector<Block> m_blocks;
  bool m_inBlock = false;
  std::string m_modelSpace;
};

}  // namespace quorl::detail
