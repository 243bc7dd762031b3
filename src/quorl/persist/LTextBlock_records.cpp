// The TEXT record of text blocks.
#include <quorl/persist/class_records_p.h>

#include <quorl/model/LTextBlock.h>
#include <quorl/platform/messages.h>

namespace quorl::detail {

namespace {

// TEXT header fields. The record has no size field: bytes 4 to 11 are zero.
constexpr std::size_t kTextStamp1 = 12;
constexpr std::size_t kTextStamp2 = 14;
constexpr std::size_t kTextType = 16;
constexpr std::size_t kTextLength = 20;
constexpr std::size_t kTextBound = 24;
// Left, top, right and bottom: 4 doubles of 8 bytes from 24 on, so the bound ends where the colour
// starts, at 56.
constexpr std::size_t kTextBoundDoubles = 4;
constexpr std::size_t kTextColor = 56;
// A LOGFONTA takes 60 bytes, so the font ends at 120, within the 128-byte header.
constexpr std::size_t kTextFont = 60;

constexpr const char* kTextLoadError = "Error!  LTextBlock::LoadFromFile()";

}  // namespace

bool save_text(RecordWriter& out, const LTextBlock& b, Stamps stamps) {
  RecordHeader<kTextHeaderBytes> h;
  h.SetTag("TEXT");
  h.Put<WORD>(kTextStamp1, stamps.w1);
  h.Put<WORD>(kTextStamp2, stamps.w2);
  h.Put<DWORD>(kTextType, b.m_dwType);
  // Counts the characters without the terminating null, so "abc" stores 3; load_text takes its
  // text length from this field alone.
  h.Put<DWORD>(kTextLength, static_cast<DWORD>(b.m_strText.GetLength()));
  h.Put(kTextBound, std::array<double, 4>{b.m_rcBound.left, b.m_rcBound.top, b.m_rcBound.right,
                                          b.m_rcBound.bottom});
  h.Put<COLORREF>(kTextColor, b.m_crText);
  h.Put<LOGFONTA>(kTextFont, b.m_lfFont);
  return h.Write(out) && out.PutBytes(b.m_strText);
}

bool load_text(RecordReader& in, LTextBlock& b) {
  RecordHeader<kTextHeaderBytes> h;
  if (!h.Read(in, "TEXT")) {
    // Shown when the TEXT header cannot be read; a failure in the text or the bound returns below
    // without this box.
    AfxMessageBox(kTextLoadError, MB_OK);
    return false;
  }
  CString text;
  // The text goes into a local string and the four bound values are tested before the first
  // assignment to b, so a text cut short or a NaN edge leaves the block unchanged.
  if (!in.GetString(text, h.Get<DWORD>(kTextLength)) ||
      !h.Finite<double>(in, kTextBound, kTextBoundDoubles, "the bound is not a finite number"))
    return false;
  b.m_dwType = h.Get<DWORD>(kTextType);
  const auto bound = h.Get<std::array<double, 4>>(kTextBound);
  b.m_rcBound = LRect(bound[0], bound[1], bound[2], bound[3]);
  b.m_crText = h.Get<COLORREF>(kTextColor);
  b.m_lfFont = h.Get<LOGFONTA>(kTextFont);
  b.m_strText = text;
  // Comes after all the assignments, so that it works on the loaded bound, font and text and not
  // on the old ones.
  b.AdjBound();
  return true;
}

}  // namespace quorl::detail

using quorl::detail::RecordReader;
using quorl::detail::RecordWriter;

int LTextBlock::SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2) {
  return quorl::detail::run_save(hFile, [&](RecordWriter& out) {
    return quorl::detail::save_text(out, *this, {wStamp1, wStamp2});
  });
}

int LTextBlock::LoadFromFile(void* hFile) {
  return quorl::detail::run_load(hFile, RecordReader::ReadAhead::kExact, [&](RecordReader& in) {
    return quorl::detail::load_text(in, *this);
  });
}
