// Walking a design file record by record. The record layouts are those the
// library's layer and environment streams write; each walk function reads
// one record (or one list of them), adds what it found to the outline and
// returns false at the first damage, which it describes.
#include "design_scan.h"

#include "byte_cursor.h"
#include "design_format.h"
#include "design_sizing.h"

#include <quorl/fill/bitmap.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace quorl::design {

// The checks run from least to most located: a whole-file fault has no useful offset, a fault
// without a record still has one, and the last form needs both the record's name and its offset.
std::string DesignFault::Describe() const {
  if (step == "file") return reason;  // the file as a whole: cannot be opened or read
  if (record.empty()) return step + ", byte " + std::to_string(offset) + ": " + reason;
  return step + ": damaged " + record + " record at byte " + std::to_string(offset) + ": " + reason;
}

namespace {

// Record sizes of the layer and environment streams.
constexpr std::size_t kLayerHeader = 72, kTextureHeader = 48, kDyeHeader = 120, kGradHeader = 48;
constexpr std::size_t kPointRecord = 64, kCurveHeader = 64, kRegionHeader = 52, kTextHeader = 128;
constexpr std::size_t kEnvHeader = 112, kLightRecord = 100, kPieceTail = 40;
// A curve's body after its 64-byte header is 4 + 16 + 48 = 68 bytes in a layer and 4 + 48 = 52
// bytes in a surface's grid, where the indices are absent. The 48 bytes of offsets are six
// doubles.
constexpr std::size_t kCurveStyle = 4, kCurveIndices = 16, kCurveOffsets = 48;
constexpr std::uint64_t kMaxBlock = 0x7FFFFFFF;
// The widest row whose three bytes a pixel, plus up to three bytes of padding, still fit a signed
// 32-bit count: 715827881 pixels take 2147483643 bytes, and 3 more stay below 0x7FFFFFFF.
constexpr LONG kMaxRowPixels = (0x7FFFFFFF - 3) / 3;
// Stands for a region without a texture, so WalkRegion exempts it from the check against the
// layer's texture list.
constexpr DWORD kNoTexture = 0xFFFFFFFF;

// Reads through a cursor and reports into an outline that both belong to the caller and must
// outlive it. Each check returns false through Fail, and the walk functions return at once on
// false, so the fault left in the outline is the first one met.
class Walker {
 public:
  Walker(ByteCursor& in, std::string step, DesignOutline& outline)
      : m_in(in), m_step(std::move(step)), m_outline(outline) {}

  ByteCursor& in() { return m_in; }

  // Records the damage; always false.
  bool Fail(const char* record, std::uint64_t at, std::string reason) {
    m_outline.fault = DesignFault{m_step, record, at, std::move(reason)};
    return false;
  }

  // A record's fixed header: there whole and starting with its tag. The
  // header's bytes are left in `header`.
  bool Header(const char* tag, std::size_t bytes, const BYTE*& header) {
    // Taken before the cursor moves, so that a fault names the record's first byte. The length is
    // checked before the tag is compared, which keeps the comparison inside the bytes; only the
    // tag's letters are compared, not what follows them in the header.
    const std::uint64_t at = m_in.Offset();
    if (!m_in.Has(bytes)) return Fail(tag, at, "the record is cut short");
    header = m_in.Here();
    if (std::memcmp(header, tag, std::strlen(tag)) != 0)
      return Fail(tag, at, "a " + std::string(tag) + " record was expected here");
    m_in.Skip(bytes);
    return true;
  }

  // The n values of type T at `offset` of the bytes at p, which belong to
  // the record that started at `at`, must be finite: NaN or an infinity
  // is damage.
  template <class T>
  bool Finite(const char* record, std::uint64_t at, const BYTE* p, std::size_t offset, std::size_t n,
              const char* what) {
    for (std::size_t i = 0; i < n; ++i)
      if (!std::isfinite(FieldAt<T>(p, offset + i * sizeof(T))))
        return Fail(record, at, std::string(what) + " is not a finite number");
    return true;
  }

  // n bytes that belong to the record that started at `at`.
  bool Body(const char* record, std::uint64_t at, std::uint64_t n, const char* what) {
    // The limit is tested first, so a larger count fails without moving the cursor. A count of
    // zero is a valid empty body.
    if (n > kMaxBlock || !m_in.Skip(n)) return Fail(record, at, std::string(what) + " run past the end");
    return true;
  }

  bool Word(const char* record, std::uint64_t at, DWORD& v, const char* what) {
    if (!m_in.Take(v)) return Fail(record, at, std::string(what) + " is missing");
    return true;
  }

  // A record after its object's type flag; `record` receives the offset
  // of the record itself.
  bool FlaggedHeader(const char* tag, std::size_t bytes, const BYTE*& header, std::uint64_t& record) {
    // The flag's value is read past but not judged. A missing flag is reported at the flag's own
    // offset, while later faults use the record's, four bytes on: with the environment as the
    // first section, ENV starts at byte 24, its first light's flag at 24 + 112 = 136 and the LIGHT
    // record at 140.
    DWORD flag = 0;
    if (!Word(tag, m_in.Offset(), flag, "the type flag before it")) return false;
    record = m_in.Offset();
    return Header(tag, bytes, header);
  }

 private:
  ByteCursor& m_in;
  std::string m_step;
  DesignOutline& m_outline;
};

// The product is tested by division before it is formed, and a zero factor skips that division. On
// failure n keeps its old value. Both factors are passed by value, so n may also be given as a
// factor, as RowBytes does for the copies.
bool Multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& n) {
  if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return false;
  n = a * b;
  return true;
}

// Bytes of `copies` blocks of 24-bit rows of that size; false for a size
// no block can have.
bool RowBytes(LONG cx, LONG cy, std::uint64_t copies, std::uint64_t& n) {
  // The width is bounded before AfxScanLineWidth computes with it. A width or height of zero is
  // accepted, and a height of zero gives zero bytes.
  if (cx < 0 || cy < 0 || cx > kMaxRowPixels) return false;
  return Multiply(static_cast<std::uint64_t>(AfxScanLineWidth(cx)), static_cast<std::uint64_t>(cy), n) &&
         Multiply(n, copies, n);
}

// Reads the 120-byte header and then, only for a dye with a pattern, three runs of pixels in fixed
// order: the pattern, the optional legacy blocks and the texture image. Their sizes come from the
// header alone, so a wrong size field shifts everything read after it.
bool WalkDye(Walker& w, TextureOutline& texture) {
  const std::uint64_t at = w.in().Offset();
  const BYTE* h = nullptr;
  if (!w.Header("DYE", kDyeHeader, h) || !w.Finite<double>("DYE", at, h, 16, 2, "a zoom") ||
      !w.Finite<double>("DYE", at, h, 48, 1, "the transparency") ||
      !w.Finite<float>("DYE", at, h, 108, 1, "the fabric's angle"))
    return false;
  DyeOutline dye;
  dye.pattern = FieldAt<WORD>(h, 32) != 0;
  dye.colour = FieldAt<COLORREF>(h, 36);
  dye.fillMode = FieldAt<LONG>(h, 40);
  dye.transparency = FieldAt<double>(h, 48);
  dye.patternWidth = FieldAt<LONG>(h, 64);
  dye.patternHeight = FieldAt<LONG>(h, 68);
  texture.dyes.push_back(dye);
  // Without a pattern the record ends with its header, and the size fields in it are not checked.
  if (!dye.pattern) return true;
  std::uint64_t n = 0;
  if (!RowBytes(dye.patternWidth, dye.patternHeight, 1, n))
    return w.Fail("DYE", at, "the pattern's size is impossible");
  if (!w.Body("DYE", at, n, "the pattern's pixels")) return false;
  const LONG legacyCx = FieldAt<LONG>(h, 72), legacyCy = FieldAt<LONG>(h, 76);
  // A legacy width of zero or less means that no legacy blocks are stored, and the legacy height
  // is then ignored. Otherwise there are two blocks of the same size, one after the other.
  if (legacyCx > 0) {
    if (!RowBytes(legacyCx, legacyCy, 2, n)) return w.Fail("DYE", at, "the legacy block's size is impossible");
    if (!w.Body("DYE", at, n, "the legacy blocks")) return false;
  }
  const LONG imageCx = FieldAt<LONG>(h, 80), imageCy = FieldAt<LONG>(h, 84);
  // This image has four bytes a pixel and no row padding: 100 by 50 takes 20000 bytes. The width
  // is widened to 64 bits before it is multiplied, and an image too large for one block is refused
  // by Body.
  if (imageCx < 0 || imageCy < 0 ||
      !Multiply(static_cast<std::uint64_t>(imageCx) * 4, static_cast<std::uint64_t>(imageCy), n))
    return w.Fail("DYE", at, "the texture image's size is impossible");
  return w.Body("DYE", at, n, "the texture image's pixels");
}

bool WalkTexture(Walker& w, LayerOutline& layer) {
  TextureOutline texture;
  const BYTE* h = nullptr;
  if (!w.FlaggedHeader("TEXTURE", kTextureHeader, h, texture.offset)) return false;
  const DWORD dyes = FieldAt<DWORD>(h, 16);
  DWORD nameBytes = 0;
  if (!w.Word("TEXTURE", texture.offset, nameBytes, "the name's length")) return false;
  // The start of the name is kept here because Body moves the cursor past it; the name is copied
  // only once Body has found all its bytes present.
  const BYTE* name = w.in().Here();
  if (!w.Body("TEXTURE", texture.offset, nameBytes, "the name's bytes")) return false;
  texture.name.assign(reinterpret_cast<const char*>(name), nameBytes);
  // The count comes straight from the file, so nothing is allocated from it in advance. Each dye
  // uses up at least 120 bytes, and a count that is too large ends at the first header that does
  // not fit.
  for (DWORD i = 0; i < dyes; ++i)
    if (!WalkDye(w, texture)) return false;
  // The texture joins the layer only when all its dyes are whole, so a damaged dye leaves its
  // texture out of the outline. WalkRegion's index check relies on this list being complete and in
  // file order.
  layer.textures.push_back(std::move(texture));
  return true;
}

bool WalkPoint(Walker& w) {
  const std::uint64_t at = w.in().Offset();
  const BYTE* h = nullptr;
  // The four doubles at bytes 16 to 47 of the 64-byte record are checked; the rest of the record
  // is passed over.
  return w.Header("POINT", kPointRecord, h) && w.Finite<double>("POINT", at, h, 16, 4, "a coordinate");
}

// A curve record; a curve of a layer carries its four indices.
bool WalkCurve(Walker& w, bool inLayer) {
  const std::uint64_t at = w.in().Offset();
  const BYTE* h = nullptr;
  if (!w.Header("CURVE", kCurveHeader, h) || !w.Finite<double>("CURVE", at, h, 24, 2, "the alpha or the width"))
    return false;
  const BYTE* offsets = w.in().Here() + kCurveStyle + (inLayer ? kCurveIndices : 0);
  return w.Body("CURVE", at, kCurveStyle + (inLayer ? kCurveIndices : 0) + kCurveOffsets, "the curve's body") &&
         w.Finite<double>("CURVE", at, offsets, 0, kCurveOffsets / sizeof(double), "an offset");
}

bool WalkSurface(Walker& w, LayerOutline& layer) {
  SurfaceOutline surface;
  const BYTE* h = nullptr;
  if (!w.FlaggedHeader("GRAD", kGradHeader, h, surface.offset)) return false;
  surface.rows = FieldAt<DWORD>(h, 16);
  surface.cols = FieldAt<DWORD>(h, 20);
  // Counted as the library counts them: a grid of no rows or no columns
  // has no curves only when it has neither.
  std::uint64_t knots = 0, rowCurves = 0, colCurves = 0, bytes = 0;
  // A grid of 3 rows and 4 columns has 12 knots, 3 * 3 = 9 row curves and 4 * 2 = 8 column curves:
  // 12 * 64 + 17 * 116 = 2740 bytes. With 0 rows and 5 columns, rows - 1 wraps to 0xFFFFFFFF and
  // the huge curve count is refused below. The limit on knots also keeps the later sums within 64
  // bits.
  const bool counted = Multiply(surface.rows, surface.cols, knots) &&
                       Multiply(surface.rows, static_cast<DWORD>(surface.cols - 1), rowCurves) &&
                       Multiply(surface.cols, static_cast<DWORD>(surface.rows - 1), colCurves) &&
                       knots <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  const std::uint64_t curveBytes = kCurveHeader + kCurveStyle + kCurveOffsets;
  // The space for the whole grid is checked before the first knot is read, so the two loops cannot
  // run longer than the data allows, and a grid size that is too large is blamed on the GRAD
  // record instead of on some later point or curve.
  if (!counted || !Multiply(rowCurves + colCurves, curveBytes, bytes) || !w.in().Has(knots * kPointRecord + bytes))
    return w.Fail("GRAD", surface.offset, "the grid's knots and curves run past the end");
  for (std::uint64_t i = 0; i < knots; ++i)
    if (!WalkPoint(w)) return false;
  for (std::uint64_t i = 0; i < rowCurves + colCurves; ++i)
    if (!WalkCurve(w, false)) return false;
  layer.surfaces.push_back(surface);
  return true;
}

// A texture piece's tail: its own size, then the step and the rectangle,
// then 16 zero bytes.
bool PieceTailFollows(const ByteCursor& in) {
  // Only looks ahead and leaves the cursor where it is; WalkRegion skips the 40 bytes itself. The
  // size field and the zeros in bytes 24 to 39 are tested, while the step and the rectangle in
  // bytes 4 to 23 are not.
  if (!in.Has(kPieceTail) || FieldAt<DWORD>(in.Here(), 0) != kPieceTail) return false;
  for (std::size_t i = 24; i < kPieceTail; ++i)
    if (in.Here()[i] != 0) return false;
  return true;
}

// A region of the extended stream: flag, REGION record with its border,
// a texture piece's tail, then the indices of its texture and surface in
// the stream's lists.
bool WalkRegion(Walker& w, LayerOutline& layer, bool piece) {
  // Needs the layer's textures and surfaces to have been walked already, since the region's two
  // indices are checked against those lists. Whether a tail is expected comes from the class list,
  // not from the region's own record.
  std::uint64_t record = 0;
  const BYTE* h = nullptr;
  if (!w.FlaggedHeader("REGION", kRegionHeader, h, record)) return false;
  // Noted before the rest of the region is checked, so the offset of a region damaged after its
  // header is the last one in the list.
  layer.regionRecords.push_back(record);
  std::uint64_t border = 0;
  // The border count takes four bytes an index, so 6 curves take 24 bytes. The indices are
  // skipped, not compared with the layer's curves.
  if (!Multiply(FieldAt<DWORD>(h, 20), 4, border) || !w.Body("REGION", record, border, "the border's curve indices"))
    return false;
  if (piece && !PieceTailFollows(w.in())) return w.Fail("REGION", record, "the texture piece's tail is missing");
  if (piece) w.in().Skip(kPieceTail);
  DWORD k = 0, m = 0;
  if (!w.Word("REGION", record, k, "the region's texture index") ||
      !w.Word("REGION", record, m, "the region's surface index"))
    return false;
  if (k != kNoTexture && k >= layer.textures.size())
    return w.Fail("REGION", record, "its texture index " + std::to_string(k) + " is not in the layer's list");
  // Read as signed so that 0xFFFFFFFF becomes -1, a region on no surface. Anything below -1 is
  // refused, and with two surfaces only 0 and 1 are accepted besides -1.
  const auto surface = static_cast<LONG>(m);
  if (surface < -1 || (surface >= 0 && static_cast<std::size_t>(surface) >= layer.surfaces.size()))
    return w.Fail("REGION", record, "its surface index " + std::to_string(surface) + " is not in the layer's list");
  layer.regionsOnSurfaces += surface >= 0;
  return true;
}

bool WalkTextBlock(Walker& w) {
  std::uint64_t record = 0;
  const BYTE* h = nullptr;
  if (!w.FlaggedHeader("TEXT", kTextHeader, h, record) || !w.Finite<double>("TEXT", record, h, 24, 4, "the bound"))
    return false;
  // The text's length is the header's field at byte 20, and its bytes follow the header directly.
  return w.Body("TEXT", record, FieldAt<DWORD>(h, 20), "the text's bytes");
}

// The class of every region, before the layer's stream.
bool WalkClasses(Walker& w, LayerOutline& layer, std::vector<DWORD>& classes) {
  DWORD count = 0;
  const std::uint64_t at = w.in().Offset();
  if (!w.Word("", at, count, "the number of region classes")) return false;
  // The whole list is checked against the bytes left before the loop, so the reads in the loop
  // need no check of their own and the class vector cannot grow beyond what the file holds.
  if (!w.in().Has(std::uint64_t{count} * sizeof(DWORD))) return w.Fail("", at, "the class list runs past the end");
  for (DWORD i = 0; i < count; ++i) {
    DWORD cls = 0;
    const std::uint64_t entry = w.in().Offset();
    w.in().Take(cls);
    if (cls > kClassTexturePiece)
      return w.Fail("", entry, "region " + std::to_string(i) + " has an unknown class " + std::to_string(cls));
    layer.buttons += cls == kClassButton;
    layer.texturePieces += cls == kClassTexturePiece;
    classes.push_back(cls);
  }
  return true;
}

// A layer section: the regions' classes, the extended layer stream, the
// text blocks.
bool WalkLayer(Walker& w, LayerOutline& layer) {
  // The order of the steps is the order of the stream: classes, header, name, memory blocks,
  // textures, surfaces, points, curves, regions, text blocks. The counts of points, curves and
  // regions come from the header, but those of textures, surfaces and text blocks stand just
  // before their lists.
  std::vector<DWORD> classes;
  if (!WalkClasses(w, layer, classes)) return false;
  const std::uint64_t at = w.in().Offset();
  const BYTE* h = nullptr;
  if (!w.Header("LAYER", kLayerHeader, h)) return false;
  layer.points = FieldAt<DWORD>(h, 40);
  layer.curves = FieldAt<DWORD>(h, 44);
  layer.regions = FieldAt<DWORD>(h, 48);
  // The region loop indexes the class list by region number, so the two counts must agree before
  // it runs.
  if (layer.regions != classes.size())
    return w.Fail("LAYER", at, "the layer has " + std::to_string(layer.regions) + " regions, its class list " +
                                   std::to_string(classes.size()));
  const DWORD nameBytes = FieldAt<DWORD>(h, 20);
  const BYTE* name = w.in().Here();
  if (!w.Body("LAYER", at, nameBytes, "the layer's name")) return false;
  layer.name.assign(reinterpret_cast<const char*>(name), nameBytes);
  // Both blocks are present even when empty, each as a four-byte size and then that many bytes.
  // For any other kind, the count of textures follows the name directly.
  if (FieldAt<LONG>(h, 16) == 0) {  // a layer of kind 0 carries two memory blocks
    for (int i = 0; i < 2; ++i) {
      DWORD n = 0;
      if (!w.Word("LAYER", at, n, "a memory block's size") || !w.Body("LAYER", at, n, "a memory block"))
        return false;
    }
  }
  DWORD count = 0;
  if (!w.Word("LAYER", at, count, "the number of textures")) return false;
  for (DWORD i = 0; i < count; ++i)
    if (!WalkTexture(w, layer)) return false;
  if (!w.Word("LAYER", at, count, "the number of surfaces")) return false;
  for (DWORD i = 0; i < count; ++i)
    if (!WalkSurface(w, layer)) return false;
  for (DWORD i = 0; i < layer.points; ++i)
    if (!WalkPoint(w)) return false;
  for (DWORD i = 0; i < layer.curves; ++i)
    if (!WalkCurve(w, true)) return false;
  for (DWORD i = 0; i < layer.regions; ++i)
    if (!WalkRegion(w, layer, classes[i] == kClassTexturePiece)) return false;
  const std::uint64_t blocks = w.in().Offset();
  if (!w.Word("", blocks, layer.textBlocks, "the number of text blocks")) return false;
  for (DWORD i = 0; i < layer.textBlocks; ++i)
    if (!WalkTextBlock(w)) return false;
  return true;
}

bool WalkEnvironment(Walker& w, DesignOutline& outline) {
  const BYTE* h = nullptr;
  if (!w.Header("ENV", kEnvHeader, h)) return false;
  // Read before the loop, which reuses h for each light's header.
  const DWORD lights = FieldAt<DWORD>(h, 44);
  for (DWORD i = 0; i < lights; ++i) {
    std::uint64_t record = 0;
    if (!w.FlaggedHeader("LIGHT", kLightRecord, h, record) ||
        !w.Finite<float>("LIGHT", record, h, 40, 11, "a position or a parameter"))
      return false;
  }
  // Set only after every light has been walked, so a damaged environment leaves the count at -1.
  // The clamp keeps the conversion to int from turning negative, which would read as no
  // environment section.
  outline.lights = static_cast<int>(lights > 0x7FFFFFFF ? 0x7FFFFFFF : lights);
  return true;
}

std::string TagText(const BYTE* tag) {
  std::string text;
  for (int i = 0; i < 4; ++i)
    text += (tag[i] >= 0x20 && tag[i] < 0x7F) ? static_cast<char>(tag[i]) : '?';
  return text;
}

// What a section's body holds, walked; the body must end with its last
// record.
bool WalkSection(const BYTE* tag, ByteCursor body, DesignOutline& outline, int& layers, bool& background) {
  // The cursor is a copy, so walking the body does not move ScanDesign's own, which skips the
  // section by its stated size. The offset is that of the body; the section header lies 8 bytes
  // before it.
  const std::uint64_t at = body.Offset();
  const auto once = [&](bool seen, const char* step) {
    if (!seen) return true;
    outline.fault = DesignFault{step, "", at - kSectionHeaderBytes, "the design holds a second one"};
    return false;
  };
  std::string step;
  bool walked = false;
  if (std::memcmp(tag, kTagEnvironment, 4) == 0) {
    step = "environment";
    // The light count doubles as the mark that an environment was seen: a walked one leaves it at
    // zero or more, and a damaged one ends the scan before another section is reached.
    if (!once(outline.lights >= 0, "environment")) return false;
    Walker w(body, step, outline);
    walked = WalkEnvironment(w, outline);
  } else if (std::memcmp(tag, kTagLayer, 4) == 0 || std::memcmp(tag, kTagBackground, 4) == 0) {
    const bool isBackground = tag[0] == kTagBackground[0];
    // Only ordinary layers are numbered, so sections LAYR, BKGD, LAYR are reported as "layer 1",
    // "background layer" and "layer 2".
    step = isBackground ? "background layer" : "layer " + std::to_string(layers + 1);
    if (isBackground && !once(background, "background layer")) return false;
    if (isBackground)
      background = true;
    else
      ++layers;
    LayerOutline layer;
    layer.offset = at - kSectionHeaderBytes;
    layer.background = isBackground;
    Walker w(body, step, outline);
    walked = WalkLayer(w, layer);
    // Added even when the walk failed, so the outline still lists what was read of the damaged
    // layer before the fault.
    outline.layers.push_back(std::move(layer));
  } else if (std::memcmp(tag, kTagSizeTable, 4) == 0 || std::memcmp(tag, kTagFormulas, 4) == 0) {
    const bool isTable = tag[0] == kTagSizeTable[0];
    step = isTable ? "size table" : "formulas";
    // These two kinds have no records to walk, so the body is copied and decoded into objects that
    // are thrown away at the end of the branch. Only success or failure matters, and a failure is
    // reported at the start of the body.
    std::vector<BYTE> bytes(body.Here(), body.Here() + body.Left());
    LSizeTable table;
    std::vector<LFormula> formulas;
    if (isTable ? !DecodeSizeTable(bytes, table) : !DecodeFormulas(bytes, formulas)) {
      outline.fault = DesignFault{step, "", at, "the archive cannot be read whole"};
      return false;
    }
    // Moves to the end by hand, because the decoders worked on the copy and the check for leftover
    // bytes would otherwise refuse the section.
    body.Skip(body.Left());
    walked = true;
  } else {
    outline.fault = DesignFault{"section table", "", at - kSectionHeaderBytes,
                                "unknown section \"" + TagText(tag) + "\""};
    return false;
  }
  if (!walked) return false;
  // A walk that succeeds but stops early means that the section's size and its records disagree.
  // The fault points at the first byte left over.
  if (body.Left() != 0) {
    outline.fault = DesignFault{step, "", body.Offset(),
                                std::to_string(body.Left()) + " bytes follow the section's last record"};
    return false;
  }
  return true;
}

}  // namespace

// The outline here serves only to receive the fault. The walker shares this cursor, so the bytes
// left show where the walk ended. On failure `layer` may be partly filled; its section offset and
// background mark are not set here.
bool ScanLayerSection(const std::vector<BYTE>& body, LayerOutline& layer, DesignFault& fault) {
  DesignOutline outline;
  ByteCursor in(body.data(), body.size(), 0);
  Walker w(in, "layer", outline);
  if (WalkLayer(w, layer) && in.Left() == 0) return true;
  // A failed walk has already left its fault in the outline; the fallback is for a walk that
  // succeeded with bytes remaining.
  fault = outline.fault.value_or(DesignFault{"layer", "", in.Offset(), "bytes follow the layer's last record"});
  return false;
}

DesignOutline ScanDesign(const std::vector<BYTE>& bytes) {
  DesignOutline outline;
  outline.fileBytes = bytes.size();
  ByteCursor in(bytes.data(), bytes.size(), 0);
  // The length is tested first, so the magic and the header fields are read only from a whole
  // 16-byte header: the magic in bytes 0 to 7, the major version at 8, the minor at 10 and the
  // section count at 12.
  if (!in.Has(kFileHeaderBytes) || std::memcmp(in.Here(), kMagic, sizeof kMagic) != 0) {
    outline.fault = DesignFault{"header", "", 0, "this is not a design file"};
    return outline;
  }
  const BYTE* header = in.Here();
  outline.major = FieldAt<WORD>(header, 8);
  outline.minor = FieldAt<WORD>(header, 10);
  const DWORD sections = FieldAt<DWORD>(header, 12);
  in.Skip(kFileHeaderBytes);
  // Only the major version decides; the minor one is recorded and any value of it is accepted.
  if (outline.major != kFormatMajor) {
    outline.fault = DesignFault{"header", "", 8, "format version " + std::to_string(outline.major) +
                                                     " is not one this program reads"};
    return outline;
  }
  int layers = 0;
  bool background = false;
  for (DWORD i = 0; i < sections; ++i) {
    const std::uint64_t at = in.Offset();
    DWORD size = 0;
    if (!in.Has(kSectionHeaderBytes)) {
      outline.fault = DesignFault{"section table", "", at, "section " + std::to_string(i + 1) + " is missing"};
      return outline;
    }
    // Points into the file's bytes, not at the cursor, so it still names this section's tag after
    // the skip below.
    const BYTE* tag = in.Here();
    size = FieldAt<DWORD>(tag, 4);
    in.Skip(kSectionHeaderBytes);
    if (!in.Has(size)) {
      outline.fault = DesignFault{"section table", "", at, "section \"" + TagText(tag) + "\" runs past the end"};
      return outline;
    }
    // Listed before its body is walked, so when the walk fails the damaged section is the last one
    // in the list.
    outline.sections.push_back(SectionOutline{TagText(tag), at, size});
    // The body's cursor is bounded by the section's size but starts at its offset in the file, so
    // records cannot be read across into the next section and faults still carry file offsets.
    if (!WalkSection(tag, ByteCursor(in.Here(), size, in.Offset()), outline, layers, background)) return outline;
    in.Skip(size);
  }
  if (in.Left() != 0)
    outline.fault = DesignFault{"section table", "", in.Offset(),
                                std::to_string(in.Left()) + " bytes follow the last section"};
  return outline;
}

}  // namespace quorl::design
