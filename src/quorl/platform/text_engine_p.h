// Fonts and glyphs for the device context's text calls, over FreeType and
// fontconfig. The device context maps coordinates, clips and colours; this
// engine only resolves faces, measures lines and rasterises them.
#pragma once

#include <quorl/platform/win32.h>

#include <functional>
#include <memory>
#include <string>

namespace quorl::detail {

// A face at a pixel size, resolved from a logical font. Immutable.
// Text bytes are decoded as UTF-8 where they are valid UTF-8, else as code
// page 936. A line holds no "\n".
class TextFont {
 public:
  virtual ~TextFont() = default;
  // The advance from one line of text to the next, in pixels.
  virtual int LineHeight() const = 0;
  // Distance from a line's top to its baseline, in pixels.
  virtual int Ascent() const = 0;
  // Advance width of one line, in pixels.
  virtual int MeasureLine(const char* text, int length) const = 0;
  // Rasterises one line with the top-left of its line box at (x, y);
  // calls plot for every pixel inside visible with coverage 1..255.
  // Glyphs wholly outside visible are not rasterised, so a line at a huge
  // size costs what its visible part costs.
  virtual void RenderLine(const char* text, int length, int x, int y, const RECT& visible,
                          const std::function<void(int px, int py, BYTE coverage)>& plot) const = 0;
  // The family fontconfig matched.
  virtual std::string FamilyName() const = 0;
};

// Resolves face name (UTF-8 or code page 936 bytes), height (negative: the
// character height in pixels; positive: the cell height; 0: a default
// size), weight and italic. Never null: a face fontconfig cannot match
// falls back to its default face. Results are cached per logical font.
std::shared_ptr<const TextFont> ResolveFont(const LOGFONTA& lf);

}  // namespace quorl::detail
