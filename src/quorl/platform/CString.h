// CString: the class library's string, a sequence of bytes in the host's
// code page. Lengths and indices count bytes, never characters; nothing is
// transcoded.
#pragma once

#include <quorl/export.h>

#include <string>

class QUORL_API CString {
 public:
  CString() = default;
  CString(const char* psz) : m_s(psz ? psz : "") {}
  CString(const char* pch, int nLength)
      : m_s(pch, nLength > 0 ? static_cast<size_t>(nLength) : 0) {}
  CString(char ch, int nRepeat = 1) : m_s(nRepeat > 0 ? static_cast<size_t>(nRepeat) : 0, ch) {}
  CString(const std::string& s) : m_s(s) {}

  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  operator const char*() const { return m_s.c_str(); }
  const char* GetString() const { return m_s.c_str(); }
  const std::string& str() const { return m_s; }

  char GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
  char operator[](int i) const { return GetAt(i); }
  void SetAt(int i, char ch) { m_s.at(static_cast<size_t>(i)) = ch; }

  CString& operator=(const char* psz) {
    m_s = psz ? psz : "";
    return *this;
  }
  CString& operator=(char ch) {
    m_s.assign(1, ch);
    return *this;
  }
  CString& operator+=(const CString& s) {
    m_s += s.m_s;
    return *this;
  }
  CString& operator+=(const char* psz) {
    if (psz) m_s += psz;
    return *this;
  }
  CString& operator+=(char ch) {
    m_s += ch;
    return *this;
  }

  // Byte-wise comparisons: <0, 0 or >0.
  int Compare(const char* psz) const { return m_s.compare(psz ? psz : ""); }
  int CompareNoCase(const char* psz) const;

  // Byte positions, or -1 when absent.
  int Find(char ch, int nStart = 0) const;
  int Find(const char* psz, int nStart = 0) const;
  int ReverseFind(char ch) const;

  // Substrings; counts and positions are clamped to the string.
  CString Left(int nCount) const;
  CString Right(int nCount) const;
  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;

  void MakeUpper();
  void MakeLower();
  void TrimLeft();
  void TrimRight();
  void Trim() {
    TrimRight();
    TrimLeft();
  }

  // printf-style formatting; the result replaces the contents.
  void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

  // A writable buffer of at least nMinLength bytes plus a terminator;
  // ReleaseBuffer(-1) takes the length up to the first zero byte.
  char* GetBuffer(int nMinLength);
  void ReleaseBuffer(int nNewLength = -1);

 private:
  std::string m_s;
};

QUORL_API CString operator+(const CString& a, const CString& b);
QUORL_API CString operator+(const CString& a, const char* b);
QUORL_API CString operator+(const char* a, const CString& b);
inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(b == a); }
inline bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }
