// LTextBlock: defaults, copying, measuring and drawing of a text block.
#include <quorl/model/LTextBlock.h>

#include <quorl/geometry/device_units_p.h>
#include <quorl/model/host_p.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/window.h>

#include <cstring>

namespace {

constexpr COLORREF kDefaultTextColor = 0xFF0000;  // blue
constexpr LONG kDefaultFontHeight = -40;
// The default face name, in its code page 936 bytes.
constexpr char kDefaultFace[] = "\xCB\xCE\xCC\xE5";

// Selects a font made from lf into hdc for the guard's life, inside a
// saved DC state.
class FontScope {
 public:
  FontScope(HDC hdc, const LOGFONTA& lf)
      : m_hdc(hdc), m_font(CreateFontIndirectA(&lf)), m_saved(SaveDC(hdc)) {
    SelectObject(hdc, m_font);
  }
  ~FontScope() {
    RestoreDC(m_hdc, m_saved);
    DeleteObject(m_font);
  }
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  HDC m_hdc;
  HFONT m_font;
  int m_saved;
};

}  // namespace

LTextBlock::LTextBlock()
    : m_dwType(0), m_crText(kDefaultTextColor), m_lfFont(), m_rcBound(0, 0, 0, 0) {
  m_lfFont.lfHeight = kDefaultFontHeight;
  m_lfFont.lfWeight = FW_NORMAL;
  std::memcpy(m_lfFont.lfFaceName, kDefaultFace, sizeof kDefaultFace);
}

LTextBlock::LTextBlock(const LTextBlock& b)
    : m_dwType(b.m_dwType),
      m_strText(b.m_strText),
      m_crText(b.m_crText),
      m_lfFont(b.m_lfFont),
      m_rcBound(b.m_rcBound) {}

LTextBlock::~LTextBlock() = default;

LTextBlock& LTextBlock::operator=(const LTextBlock& b) {
  m_dwType = b.m_dwType;
  m_strText = b.m_strText;
  m_crText = b.m_crText;
  m_lfFont = b.m_lfFont;
  m_rcBound = b.m_rcBound;
  return *this;
}

int LTextBlock::AdjBound() {
  // Text is measured where layers draw it: on the window DC given to
  // OpenGLInit, or, before that, on a screen DC.
  HDC window = quorl::detail::Host().hWindowDC;
  HDC hdc = window ? window : GetDC(nullptr);
  {
    FontScope font(hdc, m_lfFont);
    const char* text = m_strText.GetString();
    const int length = m_strText.GetLength();
    int widest = 0, lines = 1, lineStart = 0;
    SIZE extent{0, 0};
    const auto measure = [&](int end) {
      GetTextExtentPoint32A(hdc, text + lineStart, end - lineStart, &extent);
      if (extent.cx > widest) widest = extent.cx;
    };
    for (int i = 0; i < length; ++i) {
      if (text[i] == '\n') {
        measure(i);
        ++lines;
        lineStart = i + 1;
      } else if (i == length - 1) {
        measure(length);
      }
    }
    // The width carries a margin of one line height.
    m_rcBound.right = m_rcBound.left + widest + extent.cy;
    m_rcBound.bottom = m_rcBound.top + static_cast<double>(lines) * extent.cy;
  }
  if (!window) ReleaseDC(nullptr, hdc);
  return 1;
}

void LTextBlock::Draw(CDC* pDC) {
  if (pDC) Draw(pDC->GetSafeHdc());
}

void LTextBlock::Draw(HDC hDC) {
  FontScope font(hDC, m_lfFont);
  SetTextColor(hDC, m_crText);
  SetBkMode(hDC, TRANSPARENT);
  using quorl::detail::TruncToLong;
  RECT rect{TruncToLong(m_rcBound.left), TruncToLong(m_rcBound.top), TruncToLong(m_rcBound.right),
            TruncToLong(m_rcBound.bottom)};
  DrawTextA(hDC, m_strText.GetString(), m_strText.GetLength(), &rect, DT_NOCLIP);
}
