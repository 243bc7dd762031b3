// Text: measuring and drawing lines in the selected font, through the text
// engine, with the DC's mapping, clip region, text colour and background;
// and the CDC members that do so.
#include <quorl/platform/CDC.h>
#include <quorl/platform/raster/dc_p.h>
#include <quorl/platform/text_engine_p.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using quorl::detail::DeviceContext;
using quorl::detail::FindDC;
using quorl::detail::PixelOfColor;
using quorl::detail::RasterTarget;
using quorl::detail::ResolveFont;
using quorl::detail::SaturatingAdd;
using quorl::detail::Surface;
using quorl::detail::TextFont;

namespace {

// A logical length in device pixels; a length that was not 0 stays not 0.
LONG to_device_length(LONG v, double scale) {
  // In a LOGFONT a height or width of 0 asks for a default, so it must not become a real length.
  if (v == 0) return 0;
  const double d = std::floor(std::fabs(v * scale) + 0.5);
  // The sign comes from v alone, because a LOGFONT height means cell height when positive and
  // character height when negative; a flipped axis must not swap them. At scale 1.5, -12 becomes
  // -18; at scale 0.25, 1 rounds to 1 by way of the lower limit.
  const LONG magnitude = static_cast<LONG>(std::clamp(d, 1.0, 1e6));
  return v < 0 ? -magnitude : magnitude;
}

// The selected font at the size it has on the device.
std::shared_ptr<const TextFont> device_font(const DeviceContext& dc) {
  // Works on a copy, so the selected font object keeps its logical size and can be scaled anew
  // after the mapping changes.
  LOGFONTA lf = dc.state.font.get()->font;
  lf.lfHeight = to_device_length(lf.lfHeight, dc.ScaleY());
  lf.lfWidth = to_device_length(lf.lfWidth, dc.ScaleX());
  return ResolveFont(lf);
}

// The inverse of the mapping for measured sizes. The scale's sign is dropped so that extents stay
// positive on a flipped axis, and a scale of 0 counts as 1 to avoid dividing by it. 15 pixels at
// scale 2 give 8.
LONG to_logical_length(int pixels, double scale) {
  const double s = std::fabs(scale);
  return static_cast<LONG>(std::floor(pixels / (s > 0 ? s : 1.0) + 0.5));
}

// Borrows its characters from the caller's text or from the joined string and is not
// null-terminated; whichever it points into must outlive it.
struct Line {
  const char* text;
  int length;
};

// Lines break at "\n" (a "\r" before it goes with it) unless single is set,
// when line breaks are dropped.
std::vector<Line> split_lines(const char* text, int n, bool single, std::string& joined) {
  std::vector<Line> lines;
  if (single) {
    joined.assign(text, static_cast<size_t>(n));
    joined.erase(
        std::remove_if(joined.begin(), joined.end(), [](char c) { return c == '\n' || c == '\r'; }),
        joined.end());
    // The pointer is taken only after the last edit of joined, as editing the string could
    // invalidate it.
    lines.push_back(Line{joined.data(), static_cast<int>(joined.size())});
    return lines;
  }
  int start = 0;
  // Going on to i == n closes the last line as well. Empty text therefore gives one empty line,
  // and "a\n" gives "a" and an empty line.
  for (int i = 0; i <= n; ++i) {
    if (i < n && text[i] != '\n') continue;
    int end = i;
    // The test against start keeps an empty first line from reading the byte before the text.
    if (end > start && text[end - 1] == '\r') --end;
    lines.push_back(Line{text + start, end - start});
    start = i + 1;
  }
  return lines;
}

// Pixels the text may change: the DC's clip, and the text's rectangle
// unless DT_NOCLIP.
class TextClip {
 public:
  // If the box and the clip do not meet, the bounds come out inverted or empty, and Has then
  // rejects every pixel.
  TextClip(const RasterTarget& target, const RECT* box) : m_target(target) {
    const RECT& b = target.clip.Bounds();
    m_bounds = b;
    if (box) {
      m_bounds.left = std::max(m_bounds.left, box->left);
      m_bounds.top = std::max(m_bounds.top, box->top);
      m_bounds.right = std::min(m_bounds.right, box->right);
      m_bounds.bottom = std::min(m_bounds.bottom, box->bottom);
    }
  }
  bool Has(int x, int y) const {
    // The cheap bounds test comes first; the region is searched only when rect_clip is not set.
    return x >= m_bounds.left && x < m_bounds.right && y >= m_bounds.top && y < m_bounds.bottom &&
           (m_target.rect_clip || m_target.clip.Contains(x, y));
  }
  const RECT& Bounds() const { return m_bounds; }

 private:
  const RasterTarget& m_target;
  RECT m_bounds;
};

// Mixes each 8-bit channel of d towards t by c out of 255: 0 keeps d, 255 gives t, and adding 127
// rounds to nearest. From 200 to 100 with c = 64 the result is 175.
std::uint32_t blend(std::uint32_t d, std::uint32_t t, unsigned c) {
  auto channel = [c](std::uint32_t a, std::uint32_t b, int shift) {
    const unsigned x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    return ((x * (255 - c) + y * c + 127) / 255) << shift;
  };
  return channel(d, t, 0) | channel(d, t, 8) | channel(d, t, 16);
}

}  // namespace

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int n, LPSIZE size) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !size || n < 0 || (n > 0 && !text)) return FALSE;
  const std::shared_ptr<const TextFont> font = device_font(*dc);
  // Measures at device size and then converts back, so the extent matches what is drawn. Empty
  // text has no width but still the height of a line.
  size->cx = to_logical_length(n > 0 ? font->MeasureLine(text, n) : 0, dc->ScaleX());
  size->cy = to_logical_length(font->LineHeight(), dc->ScaleY());
  return TRUE;
}

int DrawTextA(HDC hdc, LPCSTR text, int n, LPRECT rc, UINT format) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !rc || (n != 0 && !text)) return 0;
  // A negative n means null-terminated text; the check above has already refused a null pointer
  // for it.
  if (n < 0) n = static_cast<int>(std::strlen(text));
  const std::shared_ptr<const TextFont> font = device_font(*dc);
  // Lives as long as the lines below, which may point into it.
  std::string joined;
  const std::vector<Line> lines = split_lines(text, n, (format & DT_SINGLELINE) != 0, joined);
  const int line_height = font->LineHeight();
  std::vector<int> widths;
  int widest = 0;
  for (const Line& l : lines) {
    widths.push_back(l.length > 0 ? font->MeasureLine(l.text, l.length) : 0);
    widest = std::max(widest, widths.back());
  }
  // The total is converted in one go, so rounding does not build up from line to line.
  const LONG height = to_logical_length(line_height * static_cast<int>(lines.size()), dc->ScaleY());
  // Only measures: left and top stay, right and bottom are rewritten, and no pixel is touched.
  if (format & DT_CALCRECT) {
    rc->right = SaturatingAdd(rc->left, to_logical_length(widest, dc->ScaleX()));
    rc->bottom = SaturatingAdd(rc->top, height);
    return height;
  }
  const POINT a = dc->ToDevice(rc->left, rc->top), b = dc->ToDevice(rc->right, rc->bottom);
  // The corners are sorted because the mapping may flip an axis.
  const RECT box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  const RasterTarget& target = dc->Target();
  if (target.clip.IsEmpty()) return height;
  const TextClip clip(target, (format & DT_NOCLIP) ? nullptr : &box);
  const std::uint32_t ink = PixelOfColor(dc->state.text_color);
  const std::uint32_t paper = PixelOfColor(dc->state.bk_color);
  const Surface& s = target.surface;
  // Tests every pixel itself, since the bounds handed to RenderLine cannot describe a clip of
  // several spans.
  auto plot = [&](int px, int py, BYTE coverage) {
    if (!clip.Has(px, py)) return;
    std::uint32_t* p = s.Row(py) + px;
    *p = blend(*p, ink, coverage);
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const int w = widths[i];
    int x = box.left;
    if (format & DT_CENTER)
      x = box.left + (box.right - box.left - w) / 2;
    else if (format & DT_RIGHT)
      x = box.right - w;
    const int y = box.top + static_cast<int>(i) * line_height;
    // The background must go down before the glyphs, which blend with what is already there. It
    // covers the line's own width, not the whole box.
    if (dc->state.bk_mode == OPAQUE) {
      for (int row = std::max<int>(y, clip.Bounds().top);
           row < std::min<int>(y + line_height, clip.Bounds().bottom); ++row)
        for (int col = std::max<int>(x, clip.Bounds().left);
             col < std::min<int>(x + w, clip.Bounds().right); ++col)
          if (clip.Has(col, row)) s.Row(row)[col] = paper;
    }
    if (lines[i].length > 0)
      font->RenderLine(lines[i].text, lines[i].length, x, y, clip.Bounds(), plot);
  }
  return height;
}

CSize CDC::GetTextExtent(LPCSTR text, int n) const {
  // Zeroed first, so a failed call yields an empty size.
  SIZE s{0, 0};
  ::GetTextExtentPoint32A(m_hDC, text, n, &s);
  return CSize(s);
}

CSize CDC::GetTextExtent(const CString& text) const {
  return GetTextExtent(text.GetString(), text.GetLength());
}

// With DT_CALCRECT in format, rc is written as well as read. An empty string still returns the
// height of one line.
int CDC::DrawText(const CString& text, LPRECT rc, UINT format) {
  return ::DrawTextA(m_hDC, text.GetString(), text.GetLength(), rc, format);
}
