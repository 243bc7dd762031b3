// DXF's text form: pairs of lines, a group code and its value. Every
// object carries a handle and names its owner, as AutoCAD 2000 files do.
#include <quorl/pattern_export/dxf_writer_p.h>

#include <quorl/platform/text_decode_p.h>

#include <charconv>
#include <cstdio>
#include <set>

namespace quorl::detail {
namespace {

// Characters a DXF symbol name may not hold.
constexpr char kForbidden[] = "<>/\\\":;?*|=`,";

// Replaces characters one for one, so "Front/Left" becomes "Front_Left" and different names can
// end up equal. A name that is already valid comes back unchanged, which lets callers pass a
// returned name in again.
std::string valid_name(const std::string& name) {
  std::string out = name.empty() ? std::string("_") : name;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string(kForbidden).find(c) != std::string::npos)
      c = '_';
  return out;
}

// DXF text is ASCII here: other characters are written as \U+XXXX, which
// readers turn back into the character.
std::string dxf_text(const std::string& utf8) {
  std::string out;
  for (const char32_t c : DecodeText(utf8.data(), static_cast<int>(utf8.size()))) {
    // A line break in the text must not reach the output, as it would split the value and shift
    // every following code and value pair. It is escaped like other control characters: a newline
    // becomes \U+000A, and é becomes \U+00E9.
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "\\U+%04X", static_cast<unsigned>(c));
      out += code;
    }
  }
  return out;
}

}  // namespace

// The two spaces take handles 1 and 2. This relies on m_nextHandle being declared before both
// records, since members are initialised in order of declaration.
DxfWriter::DxfWriter() : m_modelRecord(Handle()), m_paperRecord(Handle()) {}

// Handles are upper-case hexadecimal from one counter shared by all objects, so the tenth is "A"
// and the sixteenth "10". None is given out twice by a writer.
std::string DxfWriter::Handle() {
  char text[16];
  std::snprintf(text, sizeof text, "%X", m_nextHandle++);
  return text;
}

void DxfWriter::Group(int code, const std::string& value, std::string& to) {
  to += std::to_string(code);
  to += '\n';
  to += value;
  to += '\n';
}

void DxfWriter::Group(int code, double value, std::string& to) {
  // DXF numbers have a decimal point whatever locale the host has set:
  // to_chars does not follow the locale, as printf would.
  constexpr int kDecimals = 6;
  // The longest fixed form of a double has a sign, 309 digits, a point and 6 decimals, 317
  // characters in all, so it fits. 12.5 is written as 12.500000.
  char text[400];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, kDecimals);
  Group(code, std::string(text, r.ec == std::errc() ? r.ptr : text), to);
}

// The type of the argument picks the overload: a literal 0 is written as "0", while 0.0 is written
// with decimals. Integer groups such as counts and flags need an int here.
void DxfWriter::Group(int code, int value, std::string& to) {
  Group(code, std::to_string(value), to);
}

// The y and z codes follow from the x code in steps of 10: code 11 writes 11, 21 and 31, with z at
// zero.
void DxfWriter::Point(int code, const LPoint& p, std::string& to) {
  Group(code, p.x, to);
  Group(code + 10, p.y, to);
  Group(code + 20, 0.0, to);
}

// The reference into m_blocks holds only until the next BeginBlock, whose push_back may move the
// blocks.
std::string& DxfWriter::Target() { return m_inBlock ? m_blocks.back().body : m_modelSpace; }

std::string DxfWriter::Layer(const std::string& name, int colour) {
  const std::string valid = valid_name(name);
  // The first declaration fixes the colour; a later one with another colour is ignored. Entities
  // declare their layer at the default colour, so a colour of its own has to be declared before
  // the first entity on that layer.
  for (const LayerEntry& l : m_layers)
    if (l.name == valid) return valid;
  m_layers.push_back(LayerEntry{valid, colour});
  return valid;
}

std::string DxfWriter::BeginBlock(const std::string& name) {
  std::string valid = valid_name(name);
  std::set<std::string> taken;
  for (const Block& b : m_blocks) taken.insert(b.name);
  // Uniqueness is tested on the valid names: "a/b" and "a:b" both turn into "a_b", and the second
  // becomes "a_b_2". As '*' is replaced too, no block can take the name of model or paper space.
  for (int n = 2; taken.count(valid); ++n) valid = valid_name(name) + "_" + std::to_string(n);
  m_blocks.push_back(Block{valid, Handle(), {}});
  m_inBlock = true;
  return valid;
}

void DxfWriter::EndBlock() { m_inBlock = false; }

void DxfWriter::ObjectStart(std::string& to, const char* type, const std::string& owner,
                            const std::string& layer, const char* subclass) {
  Group(0, type, to);
  Group(5, Handle(), to);
  Group(330, owner, to);
  Group(100, "AcDbEntity", to);
  // Going through Layer registers a layer on first use, so an entity cannot name one that the
  // LAYER table lacks.
  Group(8, Layer(layer), to);
  Group(100, subclass, to);
}

// The owner and the target string both depend on m_inBlock, so an entity names the record of the
// very block whose body it is written to.
void DxfWriter::EntityStart(const char* type, const std::string& layer, const char* subclass) {
  ObjectStart(Target(), type, m_inBlock ? m_blocks.back().recordHandle : m_modelRecord, layer,
              subclass);
}

void DxfWriter::Line(const std::string& layer, const LPoint& a, const LPoint& b) {
  EntityStart("LINE", layer, "AcDbLine");
  Point(10, a, Target());
  Point(11, b, Target());
}

void DxfWriter::Arc(const std::string& layer, const LPoint& centre, double radius, double startDeg,
                    double endDeg) {
  EntityStart("ARC", layer, "AcDbCircle");
  std::string& to = Target();
  Point(10, centre, to);
  Group(40, radius, to);
  // Centre and radius belong to the circle subclass; the angles must come after the marker of the
  // arc subclass.
  Group(100, "AcDbArc", to);
  Group(50, startDeg, to);
  Group(51, endDeg, to);
}

void DxfWriter::Polyline(const std::string& layer, const std::vector<LPoint>& points, bool closed) {
  EntityStart("LWPOLYLINE", layer, "AcDbPolyline");
  std::string& to = Target();
  Group(90, static_cast<int>(points.size()), to);
  // The closed flag makes readers join the last point to the first, so a closed outline is passed
  // without repeating its first point, as FlattenOutline returns it.
  Group(70, closed ? 1 : 0, to);
  for (const LPoint& p : points) {
    Group(10, p.x, to);
    Group(20, p.y, to);
  }
}

void DxfWriter::Bezier(const std::string& layer, const LPoint& p0, const LPoint& p1,
                       const LPoint& p2, const LPoint& p3) {
  // A cubic Bezier is the B-spline of degree 3 on the knots 0 0 0 0 1 1 1 1.
  constexpr int kDegree = 3, kKnots = 8, kControlPoints = 4, kPlanar = 8;
  EntityStart("SPLINE", layer, "AcDbSpline");
  std::string& to = Target();
  Group(210, 0.0, to);
  Group(220, 0.0, to);
  Group(230, 1.0, to);
  Group(70, kPlanar, to);
  Group(71, kDegree, to);
  Group(72, kKnots, to);
  Group(73, kControlPoints, to);
  Group(74, 0, to);
  // The knot count is control points plus degree plus one, 4 + 3 + 1 = 8. Four equal knots at
  // either end make the curve start at p0 and end at p3.
  for (int i = 0; i < kKnots; ++i) Group(40, i < kKnots / 2 ? 0.0 : 1.0, to);
  for (const LPoint* p : {&p0, &p1, &p2, &p3}) Point(10, *p, to);
}

void DxfWriter::Text(const std::string& layer, const LPoint& at, double height,
                     const std::string& text) {
  EntityStart("TEXT", layer, "AcDbText");
  std::string& to = Target();
  Point(10, at, to);
  Group(40, height, to);
  Group(1, dxf_text(text), to);
  Group(100, "AcDbText", to);
}

void DxfWriter::Insert(const std::string& block, const LPoint& at) {
  EntityStart("INSERT", "0", "AcDbBlockReference");
  std::string& to = Target();
  // The name is written as given, so it must be the one BeginBlock returned.
  Group(2, block, to);
  Point(10, at, to);
}

std::string DxfWriter::Finish() {
  // Layer "0" is declared before the LAYER table is built, because the BLOCK and ENDBLK objects
  // written later lie on it and would otherwise add it too late.
  Layer("0");
  std::string tables;
  // The entries arrive as finished text, so their record handles are taken before the handle of
  // the table itself.
  const auto table = [&](const char* name, int count, const std::string& entries) {
    const std::string handle = Handle();
    Group(0, "TABLE", tables);
    Group(2, name, tables);
    Group(5, handle, tables);
    Group(330, "0", tables);
    Group(100, "AcDbSymbolTable", tables);
    Group(70, count, tables);
    tables += entries;
    Group(0, "ENDTAB", tables);
  };
  const auto record = [&](std::string& to, const char* type, const char* subclass,
                          const std::string& handle, const std::string& name) {
    Group(0, type, to);
    Group(5, handle, to);
    Group(100, "AcDbSymbolTableRecord", to);
    Group(100, subclass, to);
    Group(2, name, to);
  };

  std::string ltypes;
  record(ltypes, "LTYPE", "AcDbLinetypeTableRecord", Handle(), "CONTINUOUS");
  Group(70, 0, ltypes);
  Group(3, "Solid line", ltypes);
  Group(72, 65, ltypes);
  Group(73, 0, ltypes);
  Group(40, 0.0, ltypes);
  table("LTYPE", 1, ltypes);

  std::string layers;
  for (const LayerEntry& l : m_layers) {
    record(layers, "LAYER", "AcDbLayerTableRecord", Handle(), l.name);
    Group(70, 0, layers);
    Group(62, l.colour, layers);
    Group(6, "CONTINUOUS", layers);
  }
  table("LAYER", static_cast<int>(m_layers.size()), layers);

  std::string styles;
  record(styles, "STYLE", "AcDbTextStyleTableRecord", Handle(), "Standard");
  Group(70, 0, styles);
  Group(40, 0.0, styles);
  Group(41, 1.0, styles);
  Group(3, "txt", styles);
  table("STYLE", 1, styles);

  // Model and paper space are blocks like the pieces, each with its record.
  std::vector<Block> all{Block{"*Model_Space", m_modelRecord, {}},
                         Block{"*Paper_Space", m_paperRecord, {}}};
  all.insert(all.end(), m_blocks.begin(), m_blocks.end());
  std::string records;
  for (const Block& b : all)
    record(records, "BLOCK_RECORD", "AcDbBlockTableRecord", b.recordHandle, b.name);
  table("BLOCK_RECORD", static_cast<int>(all.size()), records);

  std::string blocks;
  for (const Block& b : all) {
    ObjectStart(blocks, "BLOCK", b.recordHandle, "0", "AcDbBlockBegin");
    Group(2, b.name, blocks);
    Group(70, 0, blocks);
    // The base point at the origin goes with inserts at (0, 0): block coordinates come out
    // unshifted.
    Point(10, LPoint(0, 0), blocks);
    Group(3, b.name, blocks);
    Group(1, "", blocks);
    blocks += b.body;
    ObjectStart(blocks, "ENDBLK", b.recordHandle, "0", "AcDbBlockEnd");
  }

  std::string objects;
  Group(0, "DICTIONARY", objects);
  Group(5, Handle(), objects);
  Group(330, "0", objects);
  Group(100, "AcDbDictionary", objects);
  Group(281, 1, objects);

  // The header comes last to be written: its handle seed must exceed
  // every handle given out.
  std::string out;
  const auto section = [&](const char* name, const std::string& body) {
    Group(0, "SECTION", out);
    Group(2, name, out);
    out += body;
    Group(0, "ENDSEC", out);
  };
  std::string header;
  Group(9, "$ACADVER", header);
  Group(1, "AC1015", header);
  Group(9, "$HANDSEED", header);
  Group(5, Handle(), header);
  Group(9, "$INSUNITS", header);
  Group(70, 4, header);  // millimetres
  Group(9, "$MEASUREMENT", header);
  Group(70, 1, header);  // metric
  section("HEADER", header);
  section("TABLES", tables);
  section("BLOCKS", blocks);
  section("ENTITIES", m_modelSpace);
  section("OBJECTS", objects);
  Group(0, "EOF", out);
  return out;
}

}  // namespace quorl::detail
