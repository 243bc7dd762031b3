// CString members that do more than forward to std::string.
#include <quorl/platform/CString.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Limits i to 0..size. The sign is tested before the cast, since -1 as size_t would be huge and
// clamp to size instead of 0. With size 5, -1 gives 0 and 9 gives 5.
size_t clamp_index(int i, size_t size) {
  if (i < 0) return 0;
  return std::min(static_cast<size_t>(i), size);
}

// The cast keeps bytes from 0x80 up from reaching isspace as negative values, for which it is
// undefined.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

int CString::CompareNoCase(const char* psz) const {
  return strcasecmp(m_s.c_str(), psz ? psz : "");
}

// A start equal to the length finds nothing here, while the string overload accepts it because an
// empty needle matches at the end: on "abc", Find('c', 3) is -1 and Find("", 3) is 3.
int CString::Find(char ch, int nStart) const {
  if (nStart < 0 || static_cast<size_t>(nStart) >= m_s.size()) return -1;
  const size_t pos = m_s.find(ch, static_cast<size_t>(nStart));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* psz, int nStart) const {
  if (!psz || nStart < 0 || static_cast<size_t>(nStart) > m_s.size()) return -1;
  const size_t pos = m_s.find(psz, static_cast<size_t>(nStart));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
  const size_t pos = m_s.rfind(ch);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString CString::Left(int nCount) const {
  return CString(m_s.substr(0, clamp_index(nCount, m_s.size())));
}

CString CString::Right(int nCount) const {
  const size_t n = clamp_index(nCount, m_s.size());
  return CString(m_s.substr(m_s.size() - n));
}

CString CString::Mid(int nFirst) const {
  return CString(m_s.substr(clamp_index(nFirst, m_s.size())));
}

// The count is clamped to what remains after first, so "hello" with Mid(3, 9) takes 2 bytes, "lo".
// Clamping first also keeps substr from throwing.
CString CString::Mid(int nFirst, int nCount) const {
  const size_t first = clamp_index(nFirst, m_s.size());
  return CString(m_s.substr(first, clamp_index(nCount, m_s.size() - first)));
}

void CString::MakeUpper() {
  for (char& c : m_s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void CString::MakeLower() {
  for (char& c : m_s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void CString::TrimLeft() {
  m_s.erase(m_s.begin(), std::find_if_not(m_s.begin(), m_s.end(), is_space));
}

void CString::TrimRight() {
  // base() turns the reverse iterator into the position just after the last non-space byte. In an
  // all-space string that is the beginning, so everything goes.
  m_s.erase(std::find_if_not(m_s.rbegin(), m_s.rend(), is_space).base(), m_s.end());
}

void CString::Format(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  va_list measure;
  // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
  // writing pass.
  va_copy(measure, args);
  const int n = std::vsnprintf(nullptr, 0, pszFormat, measure);
  va_end(measure);
  if (n < 0) {
    m_s.clear();
  } else {
    // vsnprintf also writes a terminator, hence the extra byte that the resize below drops: "42"
    // needs 3 bytes, then shrinks to 2.
    m_s.assign(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&m_s[0], m_s.size(), pszFormat, args);
    m_s.resize(static_cast<size_t>(n));
  }
  va_end(args);
}

// Only ever lengthens the string, keeping its contents, and GetLength reports the padded size
// until ReleaseBuffer cuts it back.
char* CString::GetBuffer(int nMinLength) {
  const size_t n = nMinLength > 0 ? static_cast<size_t>(nMinLength) : 0;
  if (m_s.size() < n) m_s.resize(n, '\0');
  return &m_s[0];
}

void CString::ReleaseBuffer(int nNewLength) {
  if (nNewLength < 0) {
    m_s.resize(std::strlen(m_s.c_str()));
  } else {
    // An explicit length can shorten the string but never extend it.
    m_s.resize(std::min(static_cast<size_t>(nNewLength), m_s.size()));
  }
}

CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
CString operator+(const CString& a, const char* b) {
  // Going through += makes a null b append nothing.
  CString r(a);
  r += b;
  return r;
}
CString operator+(const char* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
