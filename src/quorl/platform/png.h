// Saving pictures as PNG files: the pixels of a device context's bitmap,
// or any 32-bit picture in the device context's layout, written through
// the image library that also decodes the library's pattern images.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

#include <string>

namespace quorl {

// Writes width x height pixels, 4 bytes each in the order B, G, R, X, rows
// top first and stride bytes apart, as an opaque 8-bit RGB PNG (the X byte
// is not stored). The file is replaced whole, never left half written
// (ReplaceWholeFile, quorl/platform/whole_file.h). Returns FALSE, leaving
// the old file as it was, when the picture is empty, stride is shorter than
// a row, or the file cannot be written; *why, when given, says which.
QUORL_API BOOL SavePixelsAsPng(const BYTE* bits, int width, int height, int stride,
                               const char* path, std::string* why = nullptr);

// Writes the bitmap selected into hdc as SavePixelsAsPng does. FALSE when
// hdc is not a device context or has no bitmap.
QUORL_API BOOL SaveDCAsPng(HDC hdc, const char* path, std::string* why = nullptr);

}  // namespace quorl
