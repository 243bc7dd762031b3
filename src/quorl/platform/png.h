// Saving pictures as PNG files: the pixels of a device context's bitmap,
// or any 32-bit picture in the device context's layout, whole or row by
// row as a picture too large to hold is rendered.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

#include <memory>

namespace quorl {

// A PNG file written row by row: opaque 8-bit RGB from rows of 4-byte
// pixels B, G, R, X, top row first. The rows go to a new temporary file
// beside the path, which takes the path's name only when Finish succeeds:
// a picture left unfinished, or one whose writing failed, leaves the file
// at the path as it was and no temporary file behind.
class QUORL_API PngRowWriter {
 public:
  PngRowWriter();
  ~PngRowWriter();
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  // Starts a width x height picture for path. False when the size is
  // empty or the temporary file cannot be made.
  bool Open(const char* path, int width, int height);
  // The next rows, each width pixels, row y at bits + y * stride. False
  // once a write has failed, or for more rows than the picture has.
  bool WriteRows(const BYTE* bits, int stride, int rows);
  // Ends the picture and gives it the path's name. False, leaving no file,
  // when rows are missing or a write failed.
  bool Finish();

 private:
  struct State;
  std::unique_ptr<State> m;
};

// Writes width x height pixels, 4 bytes each in the order B, G, R, X, rows
// top first and stride bytes apart, as an opaque 8-bit RGB PNG (the X byte
// is not stored). Returns FALSE, leaving no file behind, when the picture
// is empty, stride is shorter than a row, or the file cannot be written.
QUORL_API BOOL SavePixelsAsPng(const BYTE* bits, int width, int height, int stride,
                               const char* path);

// Writes the bitmap selected into hdc as SavePixelsAsPng does. FALSE when
// hdc is not a device context or has no bitmap.
QUORL_API BOOL SaveDCAsPng(HDC hdc, const char* path);

}  // namespace quorl
