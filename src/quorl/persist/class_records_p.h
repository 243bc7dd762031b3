// The record readers and writers of every persistent class, as the layer
// streams and the nested records call them: on one RecordReader or
// RecordWriter for the whole stream, without the per-call set-up and
// finishing of the public SaveToFile / LoadFromFile.
//
// Every loader reads its whole record before it changes the object, so a
// load that fails leaves the object as it was (the layer loaders leave the
// objects they created in the layer, which deletes them).
#pragma once

#include <quorl/persist/record_io_p.h>

#include <quorl/platform/CPtrArray.h>

#include <quorl/platform/win32.h>

#include <cstdint>
#include <memory>
#include <vector>

class LCurve;
class LDye;
class LLayer;
class LPoint;
class LRgn;
class LSurface;
class LTextBlock;
class LTexture;
class LTexturePiece;

namespace quorl::detail {

// Appends a new object to a list that owns it (or whose owner deletes it);
// when the list cannot grow, the object is deleted instead.
template <class List, class T>
T* add_owned(List& list, std::unique_ptr<T> p) {
  list.Add(p.get());
  return p.release();
}

// The distinct pointers of a sequence at their places, for the many
// lookups of one stream: each place holds a pointer, or nothing (a null
// entry, or a second mention of a pointer, which keeps its first place).
// An open-addressing table of places, sized once, finds a pointer; a
// lookup that guesses the place first (as records that name objects in
// about their list order can) costs one read of the places in order.
class PointerIndex {
 public:
  // What a null entry of the list is: a place of its own (a registry,
  // indexed as it stands), or nothing (a layer's container, whose null
  // entries a stream leaves out).
  enum class Nulls { kCounted, kSkipped };
  // Whether the list stays as it is while the index lives, so that the
  // index may read the places from the list itself as far as they are the
  // list's entries, or changes, so that the index copies them.
  enum class Listing { kKept, kChanging };

  template <class List>
  void Build(const List& list, Nulls nulls, Listing listing) {
    const int n = list.GetSize();
    const void* const* entries = static_cast<const CPtrArray&>(list).GetData();
    Reserve(n);
    if (listing == Listing::kKept) m_places = entries;
    for (int i = 0; i < n; ++i) {
      if (i + kBuildAhead < n) PrefetchSlot(entries[i + kBuildAhead]);
      if (const void* p = entries[i])
        Place(p);
      else if (nulls == Nulls::kCounted)
        PlaceNothing();
      else if (Borrowing())
        Own();
    }
  }
  // Empties the index, making room for n places of its own.
  void Reserve(int n);
  // p's place; a new place after the last when p has none yet. p is not
  // null.
  LONG Add(const void* p);
  // -1 for null or a pointer not in the index.
  LONG Find(const void* p) const;
  // Find that looks at place `guess` first, and leaves there the place
  // after the one found.
  LONG Find(const void* p, LONG& guess) const {
    if (p && static_cast<std::size_t>(guess) < m_count &&
        m_places[static_cast<std::size_t>(guess)] == p)
      return guess++;
    const LONG found = Find(p);
    if (found >= 0) guess = found + 1;
    return found;
  }
  // The number of places, and what place i holds.
  std::size_t Places() const { return m_count; }
  const void* At(std::size_t i) const { return m_places[i]; }

 private:
  // A build asks for the slot of the pointer this many places ahead, so
  // that the table's memory arrives before it is written.
  static constexpr int kBuildAhead = 16;

  // Whether the places are the list's own entries.
  bool Borrowing() const { return m_places && m_places != m_own.data(); }
  // Copies the places so far, so that the next place may differ from the
  // list's entry.
  void Own();
  // Gives p the next place: its first, or nothing when it has one.
  void Place(const void* p);
  // The next place holds nothing.
  void PlaceNothing();
  // Makes the table large enough for n places and fills it from the places.
  void Rehash(std::size_t n);

  // The table slot p's search starts at.
  std::size_t SlotOf(const void* p) const {
    // Objects made one after another lie one after another in memory, and
    // a stream looks them up in about that order: slots that follow the
    // address (past its alignment) keep those lookups in the same cache
    // lines. The high bits folded in keep far-apart blocks from sharing
    // slots.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    return static_cast<std::size_t>((bits >> 4) ^ (bits >> 24)) & m_mask;
  }
  void PrefetchSlot(const void* p) const { __builtin_prefetch(&m_slots[SlotOf(p)], 1); }

  const void* const* m_places = nullptr;  // the list's entries, or m_own's
  std::size_t m_count = 0;
  std::vector<const void*> m_own;
  std::vector<std::uint32_t> m_slots;  // a place plus one, or 0 for an empty slot
  std::size_t m_mask = 0;
};

// Where the objects a record refers to stand in their lists, as records
// store them: a node or curve in its layer's containers, a texture or
// surface in its registry. A single record asks the layer each time; a
// layer stream builds the lookups once.
class RecordIndex {
 public:
  // Whether records name textures and surfaces by their registry index, or
  // leave them out (-1) for a stream that says elsewhere what each region
  // wears.
  enum class Registries { kIndexed, kOmitted };
  // The references of successive records, each of which names the object
  // after the one it named in the record before as a rule (a chain of
  // curves, regions drawn side by side): each keeps its own guess.
  enum class Link : int {
    kStartNode,
    kEndNode,
    kStartCurve,
    kEndCurve,
    kBorder,  // a region's first side; the following sides come after it
  };

  // Lookups through LLayer::FindPtr.
  RecordIndex() = default;
  // Lookups built over layer's non-null points and curves and over the
  // two registries.
  explicit RecordIndex(const LLayer& layer, Registries registries = Registries::kIndexed);

  LONG Of(const LLayer* layer, const LPoint* p, Link link) const {
    if (layer && layer == m_layer) return m_points.Find(p, GuessFor(link, 0));
    return OfElsewhere(layer, p);
  }
  // side: which of a region's sides c is (0 for the links of a curve).
  LONG Of(const LLayer* layer, const LCurve* c, Link link, int side = 0) const {
    if (layer && layer == m_layer) return m_curves.Find(c, GuessFor(link, side));
    return OfElsewhere(layer, c);
  }
  LONG Of(const LTexture* t) const;
  LONG Of(const LSurface* s) const;

 private:
  // Guesses kept apart for a region's first sides; the later ones share
  // the last.
  static constexpr int kBorderGuesses = 8;

  LONG& GuessFor(Link link, int side) const {
    return m_guesses[static_cast<int>(link) + (side < kBorderGuesses ? side : kBorderGuesses - 1)];
  }
  // The place in a layer the lookups were not built for, through its own
  // lists; -1 without a layer.
  static LONG OfElsewhere(const LLayer* layer, const LPoint* p);
  static LONG OfElsewhere(const LLayer* layer, const LCurve* c);

  const LLayer* m_layer = nullptr;  // the layer the lookups were built for
  Registries m_registries = Registries::kIndexed;
  PointerIndex m_points;
  PointerIndex m_curves;
  PointerIndex m_textures;
  PointerIndex m_surfaces;
  // Lookups leave their guesses for the next record here: the index stays
  // the same to those who read it.
  mutable LONG m_guesses[static_cast<int>(Link::kBorder) + kBorderGuesses] = {};
};

// Entry i of a list, the index read as unsigned (so that -1 is outside);
// null beyond the list.
template <class List>
auto listed_entry(const List& list, DWORD i) -> decltype(list.GetAt(0)) {
  return i < static_cast<DWORD>(list.GetSize()) ? list.GetAt(static_cast<int>(i)) : nullptr;
}

// POINT: x, y, z and m_dExtra.
constexpr std::size_t kPointRecordBytes = 64;
bool save_point(RecordWriter& out, const LPoint& p, Stamps stamps);
bool load_point(RecordReader& in, LPoint& p);

// CURVE: appearance, style, node and neighbour indices (a curve of a layer
// only), offsets.
constexpr std::size_t kCurveHeaderBytes = 64;
constexpr std::size_t kCurveBodyBytes = 4 + 48;  // style, two offsets
constexpr std::size_t kCurveIndicesBytes = 16;   // in a layer
bool save_curve(RecordWriter& out, const LCurve& c, Stamps stamps, const RecordIndex& index);
bool load_curve(RecordReader& in, LCurve& c);
// The indices of the nodes at a curve's two ends, as its record names them.
struct CurveNodes {
  LONG start = -1;
  LONG end = -1;
};
// load_curve that leaves the curve's ends to link_nodes: a layer stream
// links its curves once it knows how many curves each node takes.
bool load_curve(RecordReader& in, LCurve& c, CurveNodes& nodes);
// Makes the layer's nodes the index names the ends of c (a curve of a
// layer), each listing c; an index outside the layer's nodes leaves that
// end as it is.
void link_nodes(LCurve& c, const CurveNodes& nodes);

// REGION, read whole before a region is made for it, so that a layer
// stream can first look whether a texture piece's tail follows.
constexpr std::size_t kRegionHeaderBytes = 52;
constexpr std::size_t kPieceTailBytes = 40;
struct RegionRecord {
  DWORD type = 0;
  LONG surfaceIndex = -1;
  LONG textureIndex = -1;
  LONG centerX = 0;
  LONG centerY = 0;
  std::vector<LONG> border;
};
struct PieceTail {
  DWORD step = 0;  // stored signed, taken back unsigned
  LONG rect[4] = {};
};
bool save_region(RecordWriter& out, const LRgn& r, Stamps stamps, const RecordIndex& index);
bool read_region(RecordReader& in, RegionRecord& rec);
// Border, centre, type, surface and texture from the record: the region
// joins the registry's surface, and wears `texture` when it is given, else
// the registry's texture the record names, or a new texture when the
// record's index is not one of the registry's.
void apply_region(LRgn& r, const RegionRecord& rec, LTexture* texture = nullptr);
bool save_piece_tail(RecordWriter& out, const LTexturePiece& piece);
bool read_piece_tail(RecordReader& in, PieceTail& tail);
void apply_piece_tail(LTexturePiece& piece, const PieceTail& tail);
// Whether the next bytes of a layer stream are a texture piece's tail
// rather than the next object; consumes nothing.
bool piece_tail_follows(RecordReader& in);

// TEXT: the block's type word, bounds, colour, font and text.
constexpr std::size_t kTextHeaderBytes = 128;
bool save_text(RecordWriter& out, const LTextBlock& b, Stamps stamps);
bool load_text(RecordReader& in, LTextBlock& b);

// TEXTURE with its DYE records.
constexpr std::size_t kTextureHeaderBytes = 48;
constexpr std::size_t kDyeHeaderBytes = 120;
bool save_texture(RecordWriter& out, const LTexture& t, Stamps stamps);
bool load_texture(RecordReader& in, LTexture& t);
bool save_dye(RecordWriter& out, LDye& d, Stamps stamps);
bool load_dye(RecordReader& in, LDye& d);

// The extended layer stream (LLayer::SaveToFileEx), on the stream's own
// reader and writer.
bool save_extended_layer(RecordWriter& out, const LLayer& layer, Stamps stamps,
                         RecordIndex::Registries registries);
bool load_extended_layer(RecordReader& in, LLayer& layer);

// GRAD: the surface's grid.
constexpr std::size_t kSurfaceHeaderBytes = 48;
bool save_surface(RecordWriter& out, const LSurface& s, Stamps stamps);
bool load_surface(RecordReader& in, LSurface& s);

}  // namespace quorl::detail
