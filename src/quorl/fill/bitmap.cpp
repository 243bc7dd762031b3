// Bitmap utilities over movable global memory.
#include <quorl/fill/bitmap.h>

#include <quorl/platform/memory.h>

#include <quorl/fill/locked_block_p.h>
#include <quorl/platform/image_p.h>

#include <cstdint>
#include <cstring>

namespace {

using Locked = quorl::detail::LockedBlock;

constexpr WORD kBmpSignature = 0x4D42;  // "BM"
constexpr DWORD kBmpHeadersBytes = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
constexpr LONG kPixelsPerMeter = 180;

// Resizes the caller's block, or makes a zero-filled one; null on failure,
// with the caller's block untouched.
HGLOBAL reuse_or_allocate(HGLOBAL h, SIZE_T n) {
  return h ? GlobalReAlloc(h, n, GMEM_MOVEABLE) : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n);
}

template <class T>
T read_at(const BYTE* p, std::size_t offset) {
  T v;
  std::memcpy(&v, p + offset, sizeof v);
  return v;
}

// Writes a decoded picture as a BMP file image: headers, then the rows
// bottom row first in B, G, R order.
void write_bmp(BYTE* dst, const quorl::detail::RgbImage& image, DWORD rowBytes, DWORD total) {
  BITMAPFILEHEADER file{};
  file.bfType = kBmpSignature;
  file.bfSize = total;
  file.bfOffBits = kBmpHeadersBytes;
  BITMAPINFO info{};
  AfxSetBmpInfoEx(info, image.width, image.height);
  info.bmiHeader.biSizeImage = rowBytes * static_cast<DWORD>(image.height);
  std::memcpy(dst, &file, sizeof file);
  std::memcpy(dst + sizeof file, &info.bmiHeader, sizeof info.bmiHeader);

  BYTE* row = dst + kBmpHeadersBytes;
  for (int y = image.height - 1; y >= 0; --y, row += rowBytes) {
    const std::uint8_t* src = image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
    for (int x = 0; x < image.width; ++x, src += 3) {
      row[3 * x] = src[2];
      row[3 * x + 1] = src[1];
      row[3 * x + 2] = src[0];
    }
    std::memset(row + 3 * image.width, 0, rowBytes - 3 * static_cast<DWORD>(image.width));
  }
}

// Row bytes in 64 bits, so that a width read from a host's header cannot
// overflow.
std::uint64_t row_bytes(std::int64_t w) { return static_cast<std::uint64_t>((3 * w + 3) / 4 * 4); }

}  // namespace

int AfxScanLineWidth(int w) { return static_cast<int>(row_bytes(w)); }

int AfxLoadImgToMem(char* pszPath, void*& hMem) {
  quorl::detail::RgbImage image;
  if (!quorl::detail::DecodeImageFile(pszPath, image)) return 0;
  const auto rowBytes = static_cast<DWORD>(AfxScanLineWidth(image.width));
  const SIZE_T total = kBmpHeadersBytes + static_cast<SIZE_T>(rowBytes) * image.height;
  if (total > kGlobalMaxBytes) return 0;
  HGLOBAL block = reuse_or_allocate(hMem, total);
  if (!block) return 0;
  hMem = block;
  Locked locked(block);
  write_bmp(locked.bytes(), image, rowBytes, static_cast<DWORD>(total));
  return 1;
}

void AfxGetBmpSize(void* hMem, tagSIZE& size) {
  size.cx = size.cy = 0;
  if (GlobalSize(hMem) < kBmpHeadersBytes) return;
  Locked locked(hMem);
  size.cx =
      read_at<LONG>(locked.bytes(), offsetof(BITMAPINFOHEADER, biWidth) + sizeof(BITMAPFILEHEADER));
  size.cy = read_at<LONG>(locked.bytes(),
                          offsetof(BITMAPINFOHEADER, biHeight) + sizeof(BITMAPFILEHEADER));
}

int AfxGetBmpBits(void* hMem, void*& hBits) {
  tagSIZE size;
  AfxGetBmpSize(hMem, size);
  const SIZE_T blockBytes = GlobalSize(hMem);
  if (size.cx < 0 || size.cy < 0 || blockBytes < kBmpHeadersBytes) return 0;
  const std::uint64_t n = row_bytes(size.cx) * static_cast<std::uint64_t>(size.cy);
  DWORD offBits;
  {
    Locked locked(hMem);
    offBits = read_at<DWORD>(locked.bytes(), offsetof(BITMAPFILEHEADER, bfOffBits));
  }
  // A header that claims more rows than its block holds is refused rather
  // than read past the block's end.
  if (offBits > blockBytes || n > blockBytes - offBits) return 0;
  HGLOBAL block = reuse_or_allocate(hBits, n);
  if (!block) return 0;
  hBits = block;
  if (n != 0) {
    Locked src(hMem), dst(block);
    std::memcpy(dst.bytes(), src.bytes() + offBits, n);
  }
  return 1;
}

int AfxGetBmpBitsEx(void* hMem, void*& hBits, tagSIZE& size) {
  AfxGetBmpSize(hMem, size);
  return AfxGetBmpBits(hMem, hBits);
}

void AfxSetBmpInfo(tagBITMAPINFO& bmi, tagSIZE size) { AfxSetBmpInfoEx(bmi, size.cx, size.cy); }

void AfxSetBmpInfoEx(tagBITMAPINFO& bmi, int cx, int cy) {
  BITMAPINFOHEADER& h = bmi.bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = cx;
  h.biHeight = cy;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  h.biSizeImage = 0;
  h.biXPelsPerMeter = kPixelsPerMeter;
  h.biYPelsPerMeter = kPixelsPerMeter;
  h.biClrUsed = 0;
  h.biClrImportant = 0;
}
