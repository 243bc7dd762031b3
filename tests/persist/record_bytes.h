// Record tests: bytes laid out by hand from the record tables, and saving
// to and loading from in-memory files.
#pragma once

#include <quorl/geometry/LSize.h>
#include <quorl/platform/file.h>
#include <quorl/platform/win32.h>

#include <support/byte_layout.h>

#include <gtest/gtest.h>

#include <vector>

namespace rectest {

struct Stamps {
  WORD w1;
  WORD w2;
};
// Stamps of every save in these tests, distinct bytes so that a swap shows.
constexpr Stamps kStamps{0x1234, 0xBEEF};

// Tag, header size and stamps: the first 16 bytes of most records.
inline ByteLayout& Head(ByteLayout& b, const char* tag, DWORD size, Stamps s = kStamps) {
  return b.Tag(tag).U32(size).U16(s.w1).U16(s.w2);
}

inline std::vector<BYTE> PointBytes(double x, double y, double z, double extra,
                                    Stamps s = kStamps) {
  ByteLayout b;
  Head(b, "POINT", 64, s).F64(x).F64(y).F64(z).F64(extra).Zeros(16);
  return b.bytes();
}

// A CURVE record; indices is empty for a curve without layer, else its
// start, end, start line and end line.
struct CurveFields {
  COLORREF color = 0;
  double alpha = 1.0;
  double width = 1.0;
  WORD stipple = 0xFFFF;
  LONG factor = 1;
  LONG style = 0;
  std::vector<LONG> indices;
  LSize startOffset;
  LSize endOffset;
};

inline std::vector<BYTE> CurveBytes(const CurveFields& f, Stamps s = kStamps) {
  ByteLayout b;
  Head(b, "CURVE", 64, s).U32(f.color).Zeros(4).F64(f.alpha).F64(f.width).U16(f.stipple).Zeros(2);
  b.I32(f.factor).Zeros(16).I32(f.style);
  for (LONG i : f.indices) b.I32(i);
  for (const LSize& o : {f.startOffset, f.endOffset}) b.F64(o.cx).F64(o.cy).F64(o.cz);
  return b.bytes();
}

inline std::vector<BYTE> RegionBytes(DWORD type, LONG surface, LONG texture, LONG cx, LONG cy,
                                     const std::vector<LONG>& border, Stamps s = kStamps) {
  ByteLayout b;
  Head(b, "REGION", 52, s)
      .U32(type)
      .U32(static_cast<DWORD>(border.size()))
      .I32(surface)
      .I32(texture);
  b.I32(cx).I32(cy).Zeros(12);
  for (LONG i : border) b.I32(i);
  return b.bytes();
}

// A DYE header for loaders fed by hand: plain settings (colour 0x123456,
// fill mode 1, white key, tolerance 10) with the given pattern flag and
// sizes.
struct DyeFields {
  WORD pattern = 0;
  tagSIZE patternSize{0, 0};
  tagSIZE legacySize{0, 0};
  tagSIZE textureSize{0, 0};
};

inline std::vector<BYTE> DyeHeaderBytes(const DyeFields& f, Stamps s = kStamps) {
  ByteLayout b;
  Head(b, "DYE", 120, s)
      .F64(1.0)
      .F64(1.0)
      .U16(f.pattern)
      .Zeros(2)
      .U32(0x123456)
      .I32(1)
      .U32(0xFFFFFF);
  b.F64(0.0).I32(1).I32(1).I32(f.patternSize.cx).I32(f.patternSize.cy).I32(f.legacySize.cx);
  b.I32(f.legacySize.cy).I32(f.textureSize.cx).I32(f.textureSize.cy).Zeros(16).U8(10).Zeros(3);
  b.F32(0.0f).Zeros(8);
  return b.bytes();
}

// The contents of a memory file after save(h); the save must succeed.
template <class Save>
std::vector<BYTE> Saved(Save&& save) {
  HANDLE h = quorl::CreateMemoryFile();
  EXPECT_NE(save(h), 0);
  std::vector<BYTE> bytes = quorl::MemoryFileContents(h);
  CloseHandle(h);
  return bytes;
}

// The handle's position.
inline DWORD Position(HANDLE h) { return SetFilePointer(h, 0, nullptr, FILE_CURRENT); }

// load(h) on a memory file of bytes; its result, and in *end where the
// handle stood afterwards.
template <class Load>
int Loaded(const std::vector<BYTE>& bytes, Load&& load, DWORD* end = nullptr) {
  HANDLE h = quorl::CreateMemoryFile(bytes);
  const int result = load(h);
  if (end) *end = Position(h);
  CloseHandle(h);
  return result;
}

// Where two byte strings first differ (the shorter length when one is the
// start of the other).
inline std::size_t FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

inline std::vector<BYTE> Concat(std::vector<BYTE> a, const std::vector<BYTE>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace rectest
