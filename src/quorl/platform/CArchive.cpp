// The binary archive: little-endian numbers and length-prefixed strings
// over a file handle, with one sticky error in place of exceptions.
#include <quorl/platform/CArchive.h>

#include <quorl/platform/file.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include <iconv.h>

namespace {

// String length prefixes: a byte below kEscape8, else kEscape8 and a word
// below kWideMarker, else kEscape8, kEscape16 and a double word. kWideMarker
// in place of the word announces a string of UTF-16 units with a prefix of
// its own.
constexpr BYTE kEscape8 = 0xFF;
constexpr WORD kWideMarker = 0xFFFE;
constexpr WORD kEscape16 = 0xFFFF;
constexpr DWORD kEscape32 = 0xFFFFFFFF;

// Strings up to this size are read without first asking how much the file
// holds: the allocation is small whatever the file says.
constexpr DWORD kUncheckedStringBytes = 64 * 1024;

// The error of a file call that failed: memory running out in the handle,
// or the fault of its direction.
CArchive::Error file_error(CArchive::Error fault) {
  return GetLastError() == ERROR_NOT_ENOUGH_MEMORY ? CArchive::outOfMemory : fault;
}

template <std::size_t N>
void put_le(CArchive& ar, std::uint64_t v) {
  BYTE bytes[N];
  for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<BYTE>(v >> (8 * i));
  ar.Write(bytes, N);
}

template <std::size_t N>
std::uint64_t get_le(const BYTE (&bytes)[N]) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < N; ++i) v |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return v;
}

// The length of the string that follows, in units of 1 byte or, after the
// wide marker, 2 bytes. kEscape32 when the prefix is damaged.
DWORD read_string_length(CArchive& ar, bool* wide) {
  *wide = false;
  BYTE b = 0;
  ar >> b;
  if (b < kEscape8) return b;
  WORD w = 0;
  ar >> w;
  if (w == kWideMarker) {
    *wide = true;
    ar >> b;
    if (b < kEscape8) return b;
    ar >> w;
  }
  if (w < kEscape16) return w;
  DWORD dw = 0;
  ar >> dw;
  return dw;  // kEscape32 would announce a 64-bit length: no string here is that long
}

// UTF-16LE units to UTF-8; false when the units are not valid UTF-16.
bool utf16le_to_utf8(const std::string& units, std::string* out) {
  iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // One unit becomes at most 3 bytes; a surrogate pair (2 units) becomes 4.
  out->assign(units.size() / 2 * 3, '\0');
  char* in = const_cast<char*>(units.data());
  std::size_t inLeft = units.size();
  char* dst = out->empty() ? nullptr : &(*out)[0];
  std::size_t outLeft = out->size();
  const bool ok =
      units.empty() ||
      (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0);
  iconv_close(cd);
  out->resize(out->size() - outLeft);
  return ok;
}

}  // namespace

CArchive::CArchive(HANDLE hFile, UINT nMode) : m_hFile(hFile), m_nMode(nMode) {
  if (nMode != load && nMode != store) SetError(wrongMode);
}

// The archive holds no bytes of its own, so dropping it loses nothing, and
// it does not touch the handle, which the host may have closed already.
CArchive::~CArchive() = default;

void CArchive::SetError(Error error) {
  if (m_error == none) m_error = error;
}

bool CArchive::can_read() {
  if (m_hFile && IsLoading()) return !Failed();
  SetError(wrongMode);
  return false;
}

bool CArchive::can_write() {
  if (m_hFile && IsStoring()) return !Failed();
  SetError(wrongMode);
  return false;
}

void CArchive::Flush() {
  if (!m_hFile || !IsStoring()) return;
  // Moving the position by nothing hands the handle's buffered bytes to the
  // file and reports a write that failed on the way.
  LONG high = 0;
  if (SetFilePointer(m_hFile, 0, &high, FILE_CURRENT) == INVALID_SET_FILE_POINTER &&
      GetLastError() != ERROR_SUCCESS)
    SetError(file_error(writeFault));
}

void CArchive::Close() {
  Flush();
  m_hFile = nullptr;
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
  if (nMax == 0) return 0;
  if (!can_read()) return 0;
  DWORD got = 0;
  if (!ReadFile(m_hFile, lpBuf, nMax, &got, nullptr)) SetError(file_error(readFault));
  return got;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
  if (nMax == 0 || !can_write()) return;
  DWORD written = 0;
  if (!WriteFile(m_hFile, lpBuf, nMax, &written, nullptr) || written != nMax)
    SetError(file_error(writeFault));
}

bool CArchive::read_exact(void* p, UINT n) {
  const UINT got = Read(p, n);
  if (got == n) return true;
  std::memset(p, 0, n);  // a number cut short reads as zero, not as a part of itself
  SetError(endOfFile);
  return false;
}

bool CArchive::CanHold(unsigned long long nBytes) {
  if (!can_read()) return false;
  LONG posHigh = 0;
  const DWORD posLow = SetFilePointer(m_hFile, 0, &posHigh, FILE_CURRENT);
  if (posLow == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
    SetError(readFault);
    return false;
  }
  SetLastError(ERROR_SUCCESS);
  DWORD sizeHigh = 0;
  const DWORD sizeLow = GetFileSize(m_hFile, &sizeHigh);
  if (sizeLow == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
    SetError(readFault);
    return false;
  }
  const unsigned long long pos =
      (static_cast<unsigned long long>(static_cast<DWORD>(posHigh)) << 32) | posLow;
  const unsigned long long size = (static_cast<unsigned long long>(sizeHigh) << 32) | sizeLow;
  if (pos <= size && nBytes <= size - pos) return true;
  SetError(badData);
  return false;
}

CArchive& CArchive::operator<<(BYTE by) {
  put_le<1>(*this, by);
  return *this;
}
CArchive& CArchive::operator<<(char ch) { return *this << static_cast<BYTE>(ch); }
CArchive& CArchive::operator<<(WORD w) {
  put_le<2>(*this, w);
  return *this;
}
CArchive& CArchive::operator<<(short s) { return *this << static_cast<WORD>(s); }
CArchive& CArchive::operator<<(int n) { return *this << static_cast<DWORD>(n); }
CArchive& CArchive::operator<<(DWORD dw) {
  put_le<4>(*this, dw);
  return *this;
}

CArchive& CArchive::operator<<(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  put_le<4>(*this, bits);
  return *this;
}

CArchive& CArchive::operator<<(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  put_le<8>(*this, bits);
  return *this;
}

CArchive& CArchive::operator>>(BYTE& by) {
  BYTE bytes[1];
  read_exact(bytes, sizeof bytes);
  by = bytes[0];
  return *this;
}

CArchive& CArchive::operator>>(char& ch) {
  BYTE by;
  *this >> by;
  ch = static_cast<char>(by);
  return *this;
}

CArchive& CArchive::operator>>(WORD& w) {
  BYTE bytes[2];
  read_exact(bytes, sizeof bytes);
  w = static_cast<WORD>(get_le(bytes));
  return *this;
}

CArchive& CArchive::operator>>(short& s) {
  WORD w;
  *this >> w;
  s = static_cast<short>(w);
  return *this;
}

CArchive& CArchive::operator>>(int& n) {
  DWORD dw;
  *this >> dw;
  n = static_cast<int>(dw);
  return *this;
}

CArchive& CArchive::operator>>(DWORD& dw) {
  BYTE bytes[4];
  read_exact(bytes, sizeof bytes);
  dw = static_cast<DWORD>(get_le(bytes));
  return *this;
}

CArchive& CArchive::operator>>(float& f) {
  DWORD bits;
  *this >> bits;
  std::memcpy(&f, &bits, sizeof f);
  return *this;
}

CArchive& CArchive::operator>>(double& d) {
  BYTE bytes[8];
  read_exact(bytes, sizeof bytes);
  const std::uint64_t bits = get_le(bytes);
  std::memcpy(&d, &bits, sizeof d);
  return *this;
}

CArchive& operator<<(CArchive& ar, const CString& str) {
  const DWORD n = static_cast<DWORD>(str.GetLength());
  if (n < kEscape8) {
    ar << static_cast<BYTE>(n);
  } else if (n < kWideMarker) {
    ar << kEscape8 << static_cast<WORD>(n);
  } else {
    ar << kEscape8 << kEscape16 << n;
  }
  ar.Write(str.GetString(), n);
  return ar;
}

namespace {

// The string form's reading; may run out of memory for the bytes.
void read_string(CArchive& ar, CString& str) {
  str.Empty();
  bool wide = false;
  const DWORD units = read_string_length(ar, &wide);
  if (ar.Failed()) return;
  const unsigned long long bytes = static_cast<unsigned long long>(units) * (wide ? 2 : 1);
  if (units == kEscape32 || bytes > static_cast<unsigned long long>(INT_MAX)) {
    ar.SetError(CArchive::badData);
    return;
  }
  if (bytes > kUncheckedStringBytes && !ar.CanHold(bytes)) return;
  std::string raw(static_cast<std::size_t>(bytes), '\0');
  if (ar.Read(raw.empty() ? nullptr : &raw[0], static_cast<UINT>(bytes)) != bytes) {
    ar.SetError(CArchive::endOfFile);
    return;
  }
  if (!wide) {
    str = CString(raw);
    return;
  }
  std::string utf8;
  if (!utf16le_to_utf8(raw, &utf8)) {
    ar.SetError(CArchive::badData);
    return;
  }
  str = CString(utf8);
}

}  // namespace

CArchive& operator>>(CArchive& ar, CString& str) {
  try {
    read_string(ar, str);
  } catch (const std::bad_alloc&) {
    ar.SetError(CArchive::outOfMemory);
  }
  return ar;
}