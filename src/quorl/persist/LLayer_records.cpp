// The two layer streams: the LAYER record followed by the records of the
// layer's objects, in the plain form (textures and surfaces stay in the
// registries) and in the extended form (the layer's textures and surfaces
// travel with it; text blocks do not).
#include <quorl/persist/class_records_p.h>

#include <quorl/fill/LTexture.h>
#include <quorl/fill/LTexturePiece.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/model/rgn_private_access_p.h>
#include <quorl/surface/LSurface.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace quorl::detail {

namespace {

constexpr std::size_t kLayerHeaderBytes = 72;
// LAYER header fields.
constexpr std::size_t kLayerKind = 16;
constexpr std::size_t kLayerNameLength = 20;
constexpr std::size_t kLayerActive = 24;
constexpr std::size_t kLayerAttr1 = 32;
constexpr std::size_t kLayerAttr2 = 36;
constexpr std::size_t kLayerPoints = 40;
constexpr std::size_t kLayerCurves = 44;
constexpr std::size_t kLayerRegions = 48;
constexpr std::size_t kLayerOffsetX = 52;
constexpr std::size_t kLayerOffsetY = 56;
constexpr std::size_t kLayerTextBlocks = 60;

// A layer of this kind carries its two memory blocks in the stream.
constexpr int kKindWithBlocks = 0;

constexpr std::size_t kFlagBytes = sizeof(DWORD);
// What the extended form writes after a region for a region without a
// texture (the saver never writes it otherwise), and without a surface.
constexpr DWORD kNoTexture = 0xFFFFFFFF;
constexpr LONG kNoSurface = -1;

enum class Form { kPlain, kExtended };

template <class T>
DWORD listed(const LDB<T>& list) {
  DWORD n = 0;
  for (int i = 0; i < list.GetSize(); ++i) n += list.GetAt(i) != nullptr;
  return n;
}

// Removes p from the list, looking from the end, where a region just
// attached stands.
template <class T>
void remove_last(LDB<T>& list, const T* p) {
  for (int i = list.GetSize() - 1; i >= 0; --i)
    if (list.GetAt(i) == p) {
      list.RemoveAt(i);
      return;
    }
}

// The fewest bytes the objects a LAYER header counts take in the stream:
// every record has a least size.
std::uint64_t least_stream_bytes(const RecordHeader<kLayerHeaderBytes>& h, Form form) {
  const std::uint64_t flag = form == Form::kPlain ? kFlagBytes : 0;
  const std::uint64_t curveBytes = kCurveHeaderBytes + kCurveIndicesBytes + kCurveBodyBytes;
  const std::uint64_t regionBytes =
      kFlagBytes + kRegionHeaderBytes + (form == Form::kPlain ? 0 : 8);
  std::uint64_t least = h.Get<DWORD>(kLayerPoints) * (flag + kPointRecordBytes) +
                        h.Get<DWORD>(kLayerCurves) * (flag + curveBytes) +
                        h.Get<DWORD>(kLayerRegions) * regionBytes;
  if (form == Form::kPlain)
    least += h.Get<DWORD>(kLayerTextBlocks) * std::uint64_t{kFlagBytes + kTextHeaderBytes};
  else
    least += 2 * sizeof(DWORD);  // the two list counts
  return least;
}

// --- saving -------------------------------------------------------------------

bool save_header(RecordWriter& out, const LLayer& layer, Stamps stamps, Form form) {
  RecordHeader<kLayerHeaderBytes> h("LAYER", stamps);
  h.Put<LONG>(kLayerKind, layer.m_nKind);
  h.Put<DWORD>(kLayerNameLength, static_cast<DWORD>(layer.m_strName.GetLength()));
  h.Put<LONG>(kLayerActive, layer.m_bActive);
  h.Put<LONG>(kLayerAttr1, layer.m_nAttr1);
  h.Put<LONG>(kLayerAttr2, layer.m_nAttr2);
  h.Put<DWORD>(kLayerPoints, listed(layer.m_aPoints));
  h.Put<DWORD>(kLayerCurves, listed(layer.m_aCurves));
  h.Put<DWORD>(kLayerRegions, listed(layer.m_aRgns));
  h.Put<LONG>(kLayerOffsetX, layer.m_ptOffset.x);
  h.Put<LONG>(kLayerOffsetY, layer.m_ptOffset.y);
  h.Put<DWORD>(kLayerTextBlocks, form == Form::kPlain ? listed(layer.m_aTextBlocks) : 0);
  out.Expect(static_cast<std::size_t>(
      std::min<std::uint64_t>(least_stream_bytes(h, form), kLargestWriteBytes)));
  if (!h.Write(out) || !out.PutBytes(layer.m_strName)) return false;
  if (layer.m_nKind != kKindWithBlocks) return true;
  for (HGLOBAL block : {layer.m_hData1, layer.m_hData2}) {
    const SIZE_T n = GlobalSize(block);
    if (!out.Put<DWORD>(static_cast<DWORD>(n)) || !out.PutBlock(block, n)) return false;
  }
  return true;
}

// The region's own record: REGION, and the tail for a texture piece.
bool save_region_of(RecordWriter& out, const LRgn& r, Stamps stamps, const RecordIndex& index) {
  if (!save_region(out, r, stamps, index)) return false;
  const auto* piece = dynamic_cast<const LTexturePiece*>(&r);
  return !piece || save_piece_tail(out, *piece);
}

// The objects of a list lie scattered over the heap: a save asks for the
// memory of the object this many places ahead of the one it writes, so
// that it arrives in time.
constexpr int kObjectsAhead = 8;
// How much of an object a record reads, from its start, at most.
constexpr std::size_t kRecordSourceBytes = 256;
constexpr std::uintptr_t kCacheLineBytes = 64;

template <class T>
void prefetch_object(const T* p) {
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t end = start + std::min(sizeof(T), kRecordSourceBytes);
  for (std::uintptr_t line = start & ~(kCacheLineBytes - 1); line < end; line += kCacheLineBytes)
    __builtin_prefetch(reinterpret_cast<const void*>(line));
}

// Calls visit on each non-null entry in list order while it returns true;
// whether all returned true.
template <class T, class Visit>
bool each_listed(const LDB<T>& list, Visit&& visit) {
  const int n = list.GetSize();
  for (int i = 0; i < n; ++i) {
    if (i + kObjectsAhead < n)
      if (const T* ahead = list.GetAt(i + kObjectsAhead)) prefetch_object(ahead);
    if (const T* p = list.GetAt(i); p && !visit(*p)) return false;
  }
  return true;
}

bool save_plain(RecordWriter& out, const LLayer& layer, Stamps stamps) {
  const RecordIndex index(layer);
  return save_header(out, layer, stamps, Form::kPlain) &&
         each_listed(layer.m_aPoints,
                     [&](const LPoint& p) {
                       return out.Put<DWORD>(p.m_dwType) && save_point(out, p, stamps);
                     }) &&
         each_listed(layer.m_aCurves,
                     [&](const LCurve& c) {
                       return out.Put<DWORD>(c.m_dwType) && save_curve(out, c, stamps, index);
                     }) &&
         each_listed(layer.m_aRgns,
                     [&](const LRgn& r) {
                       return out.Put<DWORD>(r.m_dwType) && save_region_of(out, r, stamps, index);
                     }) &&
         each_listed(layer.m_aTextBlocks, [&](const LTextBlock& b) {
           return out.Put<DWORD>(b.m_dwType) && save_text(out, b, stamps);
         });
}

}  // namespace

bool save_extended_layer(RecordWriter& out, const LLayer& layer, Stamps stamps,
                         RecordIndex::Registries registries) {
  const RecordIndex index(layer, registries);
  // The distinct textures and surfaces the regions wear, in order of first
  // use.
  PointerIndex textures, surfaces;
  textures.Reserve(layer.m_aRgns.GetSize());
  surfaces.Reserve(layer.m_aRgns.GetSize());
  each_listed(layer.m_aRgns, [&](const LRgn& r) {
    if (r.m_pTexture) textures.Add(r.m_pTexture);
    if (r.m_pSurface) surfaces.Add(r.m_pSurface);
    return true;
  });
  if (!save_header(out, layer, stamps, Form::kExtended) ||
      !out.Put<DWORD>(static_cast<DWORD>(textures.Places())))
    return false;
  for (std::size_t i = 0; i < textures.Places(); ++i) {
    const auto& t = *static_cast<const LTexture*>(textures.At(i));
    if (!out.Put<DWORD>(t.m_dwType) || !save_texture(out, t, stamps)) return false;
  }
  if (!out.Put<DWORD>(static_cast<DWORD>(surfaces.Places()))) return false;
  for (std::size_t i = 0; i < surfaces.Places(); ++i) {
    const auto& s = *static_cast<const LSurface*>(surfaces.At(i));
    if (!out.Put<DWORD>(static_cast<DWORD>(s.m_dwType)) || !save_surface(out, s, stamps))
      return false;
  }
  return each_listed(layer.m_aPoints,
                     [&](const LPoint& p) { return save_point(out, p, stamps); }) &&
         each_listed(layer.m_aCurves,
                     [&](const LCurve& c) { return save_curve(out, c, stamps, index); }) &&
         each_listed(layer.m_aRgns, [&](const LRgn& r) {
           const DWORD k =
               r.m_pTexture ? static_cast<DWORD>(textures.Find(r.m_pTexture)) : kNoTexture;
           const LONG m = r.m_pSurface ? surfaces.Find(r.m_pSurface) : kNoSurface;
           return out.Put<DWORD>(r.m_dwType) && save_region_of(out, r, stamps, index) &&
                  out.Put(k) && out.Put(m);
         });
}

namespace {

// --- loading ------------------------------------------------------------------

// Textures and surfaces that a load made and that no region wears when it
// ends (those of a stream that failed part way, or a default texture that
// a region was given and then traded for its stream texture) are released;
// those that lived before the load are never deleted by it.
class NewFabricsGuard {
 public:
  NewFabricsGuard() {
    // The load adds to the registries while the guard looks back at them.
    constexpr auto kChanging = PointerIndex::Listing::kChanging;
    m_textures.Build(LLayer::DBTexture, PointerIndex::Nulls::kCounted, kChanging);
    m_surfaces.Build(LLayer::DBSurface, PointerIndex::Nulls::kCounted, kChanging);
  }
  ~NewFabricsGuard() {
    release_unworn(LLayer::DBTexture, m_textures);
    release_unworn(LLayer::DBSurface, m_surfaces);
  }
  NewFabricsGuard(const NewFabricsGuard&) = delete;
  NewFabricsGuard& operator=(const NewFabricsGuard&) = delete;

 private:
  // Runs while a load that ran out of memory unwinds, so it allocates
  // nothing: from the end of the registry, where deleting an entry (which
  // takes it out of the registry) moves none of those still to be seen.
  template <class T>
  static void release_unworn(const LDB<T>& registry, const PointerIndex& before) {
    for (int i = registry.GetSize() - 1; i >= 0; --i) {
      T* p = registry.GetAt(i);
      if (p && p->m_aRgns.GetSize() == 0 && before.Find(p) < 0) delete p;
    }
  }

  PointerIndex m_textures;
  PointerIndex m_surfaces;
};

bool load_header(RecordReader& in, LLayer& layer, RecordHeader<kLayerHeaderBytes>& h) {
  CString name;
  if (!h.Read(in, "LAYER") || !in.GetString(name, h.Get<DWORD>(kLayerNameLength))) return false;
  const int kind = h.Get<LONG>(kLayerKind);
  HGLOBAL blocks[2] = {nullptr, nullptr};
  if (kind == kKindWithBlocks) {
    for (HGLOBAL& block : blocks) {
      DWORD n = 0;
      if (!in.Get(n) || !(block = in.GetBlock(n))) {
        if (blocks[0]) GlobalFree(blocks[0]);
        return in.Fail("a memory block is cut short");
      }
    }
  }
  layer.m_nKind = kind;
  layer.m_strName = name;
  layer.m_bActive = h.Get<LONG>(kLayerActive);
  layer.m_nAttr1 = h.Get<LONG>(kLayerAttr1);
  layer.m_nAttr2 = h.Get<LONG>(kLayerAttr2);
  layer.m_ptOffset = CPoint(h.Get<LONG>(kLayerOffsetX), h.Get<LONG>(kLayerOffsetY));
  if (kind == kKindWithBlocks) {
    layer.m_hData1 = blocks[0];
    layer.m_hData2 = blocks[1];
  }
  return true;
}

// Whether the objects the header announces can follow: every record has a
// least size.
bool counts_fit(const RecordReader& in, const RecordHeader<kLayerHeaderBytes>& h, Form form) {
  return in.CanHold(1, least_stream_bytes(h, form)) ||
         in.Fail("the objects it counts run past the end");
}

// A new node or curve of the layer; null, after telling the user, when
// memory runs out.
template <class T, class... Args>
T* new_graph_object(Args... args) {
  T* p = new (std::nothrow) T(args...);
  if (!p) out_of_memory();
  return p;
}

// The plain form writes a node's or curve's type word only as the flag
// before its record: the flag is where it comes back from.
bool load_points(RecordReader& in, LLayer& layer, DWORD n, Form form) {
  for (DWORD i = 0; i < n; ++i) {
    DWORD flag = 0;
    if (form == Form::kPlain && !in.Get(flag)) return false;
    LPoint* p = new_graph_object<LPoint>(&layer);
    if (!p || !load_point(in, *p)) return false;
    p->m_dwType = flag;
  }
  return true;
}

// Links the curves made from index `first` on to the nodes their records
// named, in the order of the records, each node's list of curves made
// large enough for all of them at once.
void link_loaded_curves(LLayer& layer, int first, const std::vector<CurveNodes>& nodes) {
  std::vector<int> links(static_cast<std::size_t>(layer.m_aPoints.GetSize()));
  const auto count = [&](LONG i) {
    if (static_cast<DWORD>(i) < links.size()) ++links[static_cast<std::size_t>(i)];
  };
  for (const CurveNodes& n : nodes) {
    count(n.start);
    count(n.end);
  }
  for (std::size_t i = 0; i < links.size(); ++i)
    if (links[i] > 0)
      if (LPoint* p = layer.m_aPoints.GetAt(static_cast<int>(i)))
        p->m_aLines.Reserve(p->m_aLines.GetSize() + links[i]);
  for (std::size_t i = 0; i < nodes.size(); ++i)
    link_nodes(*layer.m_aCurves.GetAt(first + static_cast<int>(i)), nodes[i]);
}

// The curves are linked to their nodes once all are read; when one fails,
// those read before it stay in the layer unlinked, for the layer's owner
// to delete with the layer, and the failure needs no memory of its own.
bool load_curves(RecordReader& in, LLayer& layer, DWORD n, Form form) {
  const int first = layer.m_aCurves.GetSize();
  std::vector<CurveNodes> nodes;
  const auto read_curve = [&] {
    DWORD flag = 0;
    if (form == Form::kPlain && !in.Get(flag)) return false;
    LCurve* c = new_graph_object<LCurve>(&layer, 0);
    if (!c) return false;
    nodes.emplace_back();
    if (!load_curve(in, *c, nodes.back())) return false;
    c->m_dwType = flag;
    return true;
  };
  for (DWORD i = 0; i < n; ++i)
    if (!read_curve()) return false;
  link_loaded_curves(layer, first, nodes);
  return true;
}

// The texture and surface lists an extended stream carries. Their records
// hold no type word: it comes back from the flag before each.
struct StreamFabrics {
  std::vector<LTexture*> textures;
  std::vector<LSurface*> surfaces;
};

bool load_fabrics(RecordReader& in, StreamFabrics& fabrics) {
  DWORD n = 0;
  if (!in.Get(n)) return in.Fail("the number of textures is missing");
  if (!in.CanHold(n, kFlagBytes + kTextureHeaderBytes + sizeof(DWORD)))
    return in.Fail("the textures it counts run past the end");
  for (DWORD i = 0; i < n; ++i) {
    DWORD flag = 0;
    in.BeginRecord("TEXTURE");
    if (!in.Get(flag)) return in.Fail("the type flag before it is missing");
    auto* t = new LTexture(nullptr);  // registers itself
    fabrics.textures.push_back(t);
    if (!load_texture(in, *t)) return false;
    t->m_dwType = flag;
  }
  if (!in.Get(n)) return in.Fail("the number of surfaces is missing");
  if (!in.CanHold(n, kFlagBytes + kSurfaceHeaderBytes))
    return in.Fail("the surfaces it counts run past the end");
  for (DWORD i = 0; i < n; ++i) {
    DWORD flag = 0;
    in.BeginRecord("GRAD");
    if (!in.Get(flag)) return in.Fail("the type flag before it is missing");
    auto* s = new LSurface(nullptr);  // registers itself
    fabrics.surfaces.push_back(s);
    if (!load_surface(in, *s)) return false;
    s->m_dwType = static_cast<int>(flag);
  }
  return true;
}

// The extended stream's texture and surface indices that follow a region's
// record. A texture index of kNoTexture keeps the record's texture; any
// other index outside the stream's list is damage.
struct StreamFabricRefs {
  LTexture* texture = nullptr;  // null: the record's texture
  LSurface* surface = nullptr;
};

bool read_fabric_refs(RecordReader& in, const StreamFabrics& fabrics, StreamFabricRefs& refs) {
  DWORD k = 0;
  LONG m = 0;
  if (!in.Get(k) || !in.Get(m))
    return in.Fail("the indices of its texture and surface are missing");
  if (k != kNoTexture && k >= fabrics.textures.size())
    return in.Fail("its texture index is not in the layer's list");
  if (m < kNoSurface || (m != kNoSurface && static_cast<std::size_t>(m) >= fabrics.surfaces.size()))
    return in.Fail("its surface index is not in the layer's list");
  if (k != kNoTexture) refs.texture = fabrics.textures[k];
  if (m != kNoSurface) refs.surface = fabrics.surfaces[static_cast<std::size_t>(m)];
  return true;
}

// The region leaves the surface its record's registry index gave it
// (without deleting it) and wears the stream's.
void attach_stream_surface(LRgn& r, LSurface* surface) {
  if (r.m_pSurface) {
    remove_last(r.m_pSurface->m_aRgns, &r);
    r.m_pSurface = nullptr;
  }
  if (surface) r.SetSurface(surface);
}

// One region of the stream. A texture piece is told by the tail that
// follows its REGION record and comes back as a piece. The region is born
// bare and wears its texture at once: the stream's, the registry's its
// record names, or a new one.
bool load_region_in(RecordReader& in, LLayer& layer, Form form, const StreamFabrics& fabrics) {
  DWORD flag = 0;
  RegionRecord rec;
  PieceTail tail;
  StreamFabricRefs refs;
  in.BeginRecord("REGION");
  if (!in.Get(flag)) return in.Fail("the type flag before it is missing");
  if (!read_region(in, rec)) return false;
  const bool piece = piece_tail_follows(in);
  if (piece && !read_piece_tail(in, tail)) return false;
  LRgn* r = nullptr;
  {
    const RegionsBornBare bare;
    r = piece ? new LTexturePiece(&layer) : new LRgn(&layer, flag);
  }
  // Damaged indices fail the load, but the region made for them stays
  // whole, wearing the record's texture.
  const bool refsRead = form == Form::kPlain || read_fabric_refs(in, fabrics, refs);
  apply_region(*r, rec, refs.texture);
  if (piece) apply_piece_tail(static_cast<LTexturePiece&>(*r), tail);
  if (!refsRead) return false;
  if (form == Form::kExtended) attach_stream_surface(*r, refs.surface);
  return true;
}

bool load_text_blocks(RecordReader& in, LLayer& layer, DWORD n) {
  for (DWORD i = 0; i < n; ++i) {
    DWORD flag = 0;
    in.BeginRecord("TEXT");
    if (!in.Get(flag)) return in.Fail("the type flag before it is missing");
    LTextBlock* b = add_owned(layer.m_aTextBlocks, std::make_unique<LTextBlock>());
    if (!load_text(in, *b)) return false;
  }
  return true;
}

// Links each curve to the neighbours its record named, where the named
// curve meets it at that end: a link that does not share the end's node
// would break the chain the smoothing follows. An index outside the layer's
// curves (-1 among them) leaves the link as it is.
void resolve_neighbours(LLayer& layer) {
  const auto resolve = [&](const LPoint* node, LONG index, LCurve*& link) {
    LCurve* n = listed_entry(layer.m_aCurves, static_cast<DWORD>(index));
    if (n && node && (n->m_pStart == node || n->m_pEnd == node)) link = n;
  };
  for (int i = 0; i < layer.m_aCurves.GetSize(); ++i) {
    if (LCurve* c = layer.m_aCurves.GetAt(i)) {
      resolve(c->m_pStart, c->m_nStartLineIndex, c->m_pStartLine);
      resolve(c->m_pEnd, c->m_nEndLineIndex, c->m_pEndLine);
    }
  }
}

bool load_layer(RecordReader& in, LLayer& layer, Form form) {
  const NewFabricsGuard guard;
  RecordHeader<kLayerHeaderBytes> h;
  if (!load_header(in, layer, h) || !counts_fit(in, h, form)) return false;
  StreamFabrics fabrics;
  if (form == Form::kExtended && !load_fabrics(in, fabrics)) return false;
  if (!load_points(in, layer, h.Get<DWORD>(kLayerPoints), form) ||
      !load_curves(in, layer, h.Get<DWORD>(kLayerCurves), form))
    return false;
  for (DWORD i = 0, n = h.Get<DWORD>(kLayerRegions); i < n; ++i)
    if (!load_region_in(in, layer, form, fabrics)) return false;
  if (form == Form::kPlain && !load_text_blocks(in, layer, h.Get<DWORD>(kLayerTextBlocks)))
    return false;
  resolve_neighbours(layer);
  if (form == Form::kExtended)
    for (int i = 0; i < layer.m_aRgns.GetSize(); ++i)
      if (LRgn* r = layer.m_aRgns.GetAt(i)) r->Build();
  return true;
}

}  // namespace

bool load_extended_layer(RecordReader& in, LLayer& layer) {
  return load_layer(in, layer, Form::kExtended);
}

}  // namespace quorl::detail

using quorl::detail::RecordReader;
using quorl::detail::RecordWriter;

int LLayer::SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2) {
  return quorl::detail::run_save(hFile, [&](RecordWriter& out) {
    return quorl::detail::save_plain(out, *this, {wStamp1, wStamp2});
  });
}

int LLayer::LoadFromFile(void* hFile) {
  return quorl::detail::run_load(hFile, RecordReader::ReadAhead::kChunked, [&](RecordReader& in) {
    return quorl::detail::load_layer(in, *this, quorl::detail::Form::kPlain);
  });
}

int LLayer::SaveToFileEx(void* hFile, unsigned short wStamp1, unsigned short wStamp2) {
  return quorl::detail::run_save(hFile, [&](RecordWriter& out) {
    return quorl::detail::save_extended_layer(out, *this, {wStamp1, wStamp2},
                                              quorl::detail::RecordIndex::Registries::kIndexed);
  });
}

int LLayer::LoadFromFileEx(void* hFile) {
  return quorl::detail::run_load(hFile, RecordReader::ReadAhead::kChunked, [&](RecordReader& in) {
    return quorl::detail::load_extended_layer(in, *this);
  });
}
