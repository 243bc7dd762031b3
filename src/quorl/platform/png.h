// Saving pictures as PNG files: the pixels of a device context's bitmap,
// or any 32-bit picture in the device context's layout, whole or row by
// row as a picture too large to hold is rendered.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

#include <memory>
#include <string>

namespace quorl {

// A PNG file written row by row: opaque 8-bit RGB from rows of 4-byte
// pixels B, G, R, X, top row first. The file is replaced as a whole
// (FileReplacement, quorl/platform/whole_file.h): a picture left
// unfinished, or one whose writing failed, leaves the file at the path as
// it was and no temporary file behind.
class QUORL_API PngRowWriter {
 public:
  PngRowWriter();
  ~PngRowWriter();
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  // Starts a width x height picture for path. False when the size is
  // empty or the path cannot be replaced; *why, when given, says which.
  bool Open(const char* path, int width, int height, std::string* why = nullptr);
  // The next rows, each width pixels, row y at bits + y * stride. False
  // once a write has failed, or for more rows than the picture has.
  bool WriteRows(const BYTE* bits, int stride, int rows);
  // Ends the picture and gives it the path's name. False, leaving the old
  // file, when rows are missing or a write failed; *why says which.
  bool Finish(std::string* why = nullptr);

 private:
  struct State;
  std::unique_ptr<State> m;
};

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
