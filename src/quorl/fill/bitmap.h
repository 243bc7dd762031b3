// Bitmap utilities: fabric patterns as 24-bit BMP file images in movable
// global memory, their sizes and pixel rows, and the header that draws them.
// Pixel rows are 24-bit B, G, R, bottom row first, each row padded to a
// multiple of 4 bytes.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

// Loads the image file pszPath (BMP, PNG, JPEG, TIFF or GIF, told by its
// content; other formats are refused) as a 24-bit BMP file image into hMem,
// reusing (resizing) the block hMem already holds. 1 on success; 0 when the
// file is not a usable image or memory runs out, with hMem unchanged.
QUORL_API int AfxLoadImgToMem(char* pszPath, void*& hMem);
// The width and height stored in the BMP file image's header.
QUORL_API void AfxGetBmpSize(void* hMem, tagSIZE& size);
// Bytes in one pixel row of w pixels: 3 * w rounded up to a multiple of 4.
QUORL_API int AfxScanLineWidth(int w);
// Copies the pixel rows of the BMP file image in hMem into hBits (resized
// when it holds a block, else a new zero-filled block). 0, with hBits
// unchanged, when memory runs out or the image's header describes rows
// that its block does not hold.
QUORL_API int AfxGetBmpBits(void* hMem, void*& hBits);
QUORL_API int AfxGetBmpBitsEx(void* hMem, void*& hBits, tagSIZE& size);
// Fills the header for 24-bit bottom-up rows of the given size.
QUORL_API void AfxSetBmpInfo(tagBITMAPINFO& bmi, tagSIZE size);
QUORL_API void AfxSetBmpInfoEx(tagBITMAPINFO& bmi, int cx, int cy);
