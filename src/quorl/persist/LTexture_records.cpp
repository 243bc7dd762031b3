// The TEXTURE record and the DYE records of its dyes.
#include <quorl/persist/class_records_p.h>

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/fill/bitmap.h>

#include <memory>
#include <utility>

namespace quorl::detail {

struct DyeRecordAccess {
  // A loaded image replaces the dye's display list: the old list is
  // released first (where its context is current), and the new one is
  // compiled when a context is current; else the dye has none until the
  // renderer prepares it.
  static void ReplaceList(LDye& d) {
    d.DeleteList();
    d.CompileList();
  }
};

namespace {

// TEXTURE header fields.
constexpr std::size_t kTextureDyeCount = 16;
constexpr std::size_t kTextureAttr1 = 24;
constexpr std::size_t kTextureAttr2 = 28;
constexpr std::size_t kTextureShininess = 32;
constexpr std::size_t kTextureSpecular = 36;
// Stored material values above these are not taken.
constexpr DWORD kMaxSpecular = 255;
constexpr DWORD kMaxShininess = 128;

// DYE header fields.
constexpr std::size_t kDyeZoomX = 16;
constexpr std::size_t kDyeZoomY = 24;
constexpr std::size_t kDyeZoomDoubles = 2;
constexpr std::size_t kDyePattern = 32;
constexpr std::size_t kDyeColor = 36;
constexpr std::size_t kDyeFillMode = 40;
constexpr std::size_t kDyeKey = 44;
constexpr std::size_t kDyeTransparency = 48;
constexpr std::size_t kDyeTileX = 56;
constexpr std::size_t kDyeTileY = 60;
constexpr std::size_t kDyePatternSize = 64;
constexpr std::size_t kDyeLegacySize = 72;
constexpr std::size_t kDyeTextureSize = 80;
constexpr std::size_t kDyeOffset = 88;
constexpr std::size_t kDyeOrigin = 96;
constexpr std::size_t kDyeTolerance = 104;
constexpr std::size_t kDyeExtra = 108;

// The widest pattern whose row length AfxScanLineWidth can give.
constexpr LONG kMaxRowPixels = (0x7FFFFFFF - 3) / 3;

// Bytes of the bottom-up 24-bit rows of a pattern of that size (times
// copies); false for a size no block can have.
bool row_bytes(const tagSIZE& size, std::uint64_t copies, std::uint64_t& n) {
  if (size.cx < 0 || size.cy < 0 || size.cx > kMaxRowPixels) return record_failure();
  const auto rows = static_cast<std::uint64_t>(AfxScanLineWidth(size.cx));
  return (multiply(rows, static_cast<std::uint64_t>(size.cy), n) && multiply(n, copies, n)) ||
         record_failure();
}

// Bytes of the RGBA image of that size.
bool image_bytes(const tagSIZE& size, std::uint64_t& n) {
  if (size.cx < 0 || size.cy < 0) return record_failure();
  return (multiply(static_cast<std::uint64_t>(size.cx) * 4, static_cast<std::uint64_t>(size.cy),
                   n)) ||
         record_failure();
}

// A block of the pattern's pixels or image as the record stores it, no
// larger than any block can be.
bool storable(std::uint64_t n) { return n <= kGlobalMaxBytes || record_failure(); }

tagSIZE get_size(const RecordHeader<kDyeHeaderBytes>& h, std::size_t offset) {
  return tagSIZE{h.Get<LONG>(offset), h.Get<LONG>(offset + 4)};
}
void put_pair(RecordHeader<kDyeHeaderBytes>& h, std::size_t offset, LONG a, LONG b) {
  h.Put<LONG>(offset, a);
  h.Put<LONG>(offset + 4, b);
}

void replace_block(HGLOBAL& block, HGLOBAL with) {
  if (block) GlobalFree(block);
  block = with;
}

}  // namespace

bool save_dye(RecordWriter& out, LDye& d, Stamps stamps) {
  d.m_szLegacy = CSize(0, 0);
  std::uint64_t patternBytes = 0, imageBytes = 0;
  if (d.m_bPattern && !(row_bytes(d.m_szPattern, 1, patternBytes) && storable(patternBytes) &&
                        image_bytes(d.m_szTexture, imageBytes) && storable(imageBytes)))
    return false;

  RecordHeader<kDyeHeaderBytes> h("DYE", stamps);
  h.Put<double>(kDyeZoomX, d.m_dZoomX);
  h.Put<double>(kDyeZoomY, d.m_dZoomY);
  h.Put<WORD>(kDyePattern, d.m_bPattern ? 1 : 0);
  h.Put<COLORREF>(kDyeColor, d.m_crColor);
  h.Put<LONG>(kDyeFillMode, d.m_nFillMode);
  h.Put<COLORREF>(kDyeKey, d.m_crKey);
  h.Put<double>(kDyeTransparency, d.m_dTransparency);
  h.Put<LONG>(kDyeTileX, d.m_bTileX);
  h.Put<LONG>(kDyeTileY, d.m_bTileY);
  put_pair(h, kDyePatternSize, d.m_szPattern.cx, d.m_szPattern.cy);
  put_pair(h, kDyeLegacySize, d.m_szLegacy.cx, d.m_szLegacy.cy);
  put_pair(h, kDyeTextureSize, d.m_szTexture.cx, d.m_szTexture.cy);
  put_pair(h, kDyeOffset, d.m_ptOffset.x, d.m_ptOffset.y);
  put_pair(h, kDyeOrigin, d.m_ptOrigin.x, d.m_ptOrigin.y);
  h.Put<BYTE>(kDyeTolerance, d.m_byTolerance);
  h.Put<float>(kDyeExtra, static_cast<float>(d.m_dExtra));
  if (!h.Write(out)) return false;
  if (!d.m_bPattern) return true;
  // A block shorter than its size says is written out with zeros, so that
  // the record still holds what its header announces.
  return out.PutBlock(d.m_hBits, patternBytes) && out.PutBlock(d.m_hTexture, imageBytes);
}

bool load_dye(RecordReader& in, LDye& d) {
  RecordHeader<kDyeHeaderBytes> h;
  if (!h.Read(in, "DYE") ||
      !h.Finite<double>(in, kDyeZoomX, kDyeZoomDoubles, "a zoom is not a finite number") ||
      !h.Finite<double>(in, kDyeTransparency, 1, "the transparency is not a finite number") ||
      !h.Finite<float>(in, kDyeExtra, 1, "the fabric's angle is not a finite number"))
    return false;
  const WORD pattern = h.Get<WORD>(kDyePattern);
  const tagSIZE patternSize = get_size(h, kDyePatternSize);
  tagSIZE legacySize = get_size(h, kDyeLegacySize);
  const tagSIZE textureSize = get_size(h, kDyeTextureSize);

  // The blocks are read into new handles first: a record that ends early
  // leaves the dye as it was.
  struct Blocks {
    HGLOBAL bits = nullptr, image = nullptr;
    ~Blocks() {
      if (bits) GlobalFree(bits);
      if (image) GlobalFree(image);
    }
  } read;
  if (pattern) {
    std::uint64_t n = 0;
    if (!row_bytes(patternSize, 1, n)) return in.Fail("the pattern's size is impossible");
    if (!(read.bits = in.GetBlock(n))) return false;
    // Older files hold two blocks of a legacy size between the pattern and
    // the image; this library writes (0, 0) there.
    if (legacySize.cx > 0) {
      if (!row_bytes(legacySize, 2, n)) return in.Fail("the legacy blocks' size is impossible");
      if (!in.Skip(n)) return false;
      legacySize = tagSIZE{0, 0};
    }
    if (!image_bytes(textureSize, n)) return in.Fail("the texture image's size is impossible");
    if (!(read.image = in.GetBlock(n))) return false;
  }

  d.m_dZoomX = h.Get<double>(kDyeZoomX);
  d.m_dZoomY = h.Get<double>(kDyeZoomY);
  d.m_dExtra = h.Get<float>(kDyeExtra);
  d.m_bPattern = pattern;
  d.m_crColor = h.Get<COLORREF>(kDyeColor);
  d.m_nFillMode = h.Get<LONG>(kDyeFillMode);
  d.m_crKey = h.Get<COLORREF>(kDyeKey);
  d.m_dTransparency = h.Get<double>(kDyeTransparency);
  d.m_bTileX = h.Get<LONG>(kDyeTileX);
  d.m_bTileY = h.Get<LONG>(kDyeTileY);
  d.m_szPattern = patternSize;
  d.m_szLegacy = legacySize;
  d.m_szTexture = textureSize;
  d.m_ptOffset = CPoint(h.Get<LONG>(kDyeOffset), h.Get<LONG>(kDyeOffset + 4));
  d.m_ptOrigin = CPoint(h.Get<LONG>(kDyeOrigin), h.Get<LONG>(kDyeOrigin + 4));
  d.m_byTolerance = h.Get<BYTE>(kDyeTolerance);
  if (!pattern) return true;

  replace_block(d.m_hBits, read.bits);
  replace_block(d.m_hWork1, nullptr);
  replace_block(d.m_hWork2, nullptr);
  replace_block(d.m_hTexture, read.image);
  read.bits = read.image = nullptr;
  DyeRecordAccess::ReplaceList(d);
  return true;
}

bool save_texture(RecordWriter& out, const LTexture& t, Stamps stamps) {
  DWORD dyes = 0;
  for (int i = 0; i < t.GetSize(); ++i) dyes += t.GetAt(i) != nullptr;
  RecordHeader<kTextureHeaderBytes> h("TEXTURE", stamps);
  h.Put<DWORD>(kTextureDyeCount, dyes);
  h.Put<LONG>(kTextureAttr1, t.m_nAttr1);
  h.Put<LONG>(kTextureAttr2, t.m_nAttr2);
  h.Put<LONG>(kTextureShininess, t.m_nShininess);
  h.Put<LONG>(kTextureSpecular, t.m_nSpecular);
  if (!h.Write(out) || !out.Put<DWORD>(static_cast<DWORD>(t.m_strName.GetLength())) ||
      !out.PutBytes(t.m_strName))
    return false;
  for (int i = 0; i < t.GetSize(); ++i)
    if (auto* d = static_cast<LDye*>(t.GetAt(i)); d && !save_dye(out, *d, stamps)) return false;
  return true;
}

bool load_texture(RecordReader& in, LTexture& t) {
  RecordHeader<kTextureHeaderBytes> h;
  DWORD nameBytes = 0;
  CString name;
  if (!h.Read(in, "TEXTURE") || !in.Get(nameBytes) || !in.GetString(name, nameBytes)) return false;
  const DWORD n = h.Get<DWORD>(kTextureDyeCount);
  if (!in.CanHold(n, kDyeHeaderBytes)) return in.Fail("its dyes run past the end");
  std::vector<std::unique_ptr<LDye>> dyes;
  for (DWORD i = 0; i < n; ++i) {
    dyes.push_back(std::make_unique<LDye>());
    if (!load_dye(in, *dyes.back())) return false;
  }

  t.m_nAttr1 = h.Get<LONG>(kTextureAttr1);
  t.m_nAttr2 = h.Get<LONG>(kTextureAttr2);
  if (const DWORD v = h.Get<DWORD>(kTextureSpecular); v <= kMaxSpecular)
    t.m_nSpecular = static_cast<int>(v);
  if (const DWORD v = h.Get<DWORD>(kTextureShininess); v <= kMaxShininess)
    t.m_nShininess = static_cast<int>(v);
  t.m_strName = name;
  t.Release();
  for (auto& d : dyes) add_owned(t, std::move(d));
  return true;
}

}  // namespace quorl::detail

using quorl::detail::RecordReader;
using quorl::detail::RecordWriter;

int LDye::SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2) {
  return quorl::detail::run_save(hFile, [&](RecordWriter& out) {
    return quorl::detail::save_dye(out, *this, {wStamp1, wStamp2});
  });
}

int LDye::LoadFromFile(void* hFile) {
  return quorl::detail::run_load(hFile, RecordReader::ReadAhead::kExact, [&](RecordReader& in) {
    return quorl::detail::load_dye(in, *this);
  });
}

int LTexture::SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2) {
  return quorl::detail::run_save(hFile, [&](RecordWriter& out) {
    return quorl::detail::save_texture(out, *this, {wStamp1, wStamp2});
  });
}

int LTexture::LoadFromFile(void* hFile) {
  return quorl::detail::run_load(hFile, RecordReader::ReadAhead::kChunked, [&](RecordReader& in) {
    return quorl::detail::load_texture(in, *this);
  });
}
