// CArchive: the class library's binary archive over a file handle. Numbers
// are stored little-endian in their natural widths; a CString is stored with
// the class library's length prefix, so archives written by other hosts of
// these files load here and the other way round.
//
// Failures never throw. The first failure (end of file, a failed read or
// write, damaged data, memory running out, an operation against the
// archive's mode) is kept in the archive; from then on reads yield zeros and
// empty strings and writes store nothing. A loader checks GetError() once
// at the end, or wherever a count it read decides how much to allocate.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/CString.h>
#include <quorl/platform/win32.h>

class QUORL_API CArchive {
 public:
  enum Mode { store = 0, load = 1 };
  enum Error {
    none = 0,
    endOfFile,    // a read found fewer bytes than it needed
    readFault,    // the handle reported a failed read
    writeFault,   // the handle reported a failed or short write
    badData,      // the bytes read cannot be what an archive holds
    wrongMode,    // a read from a storing archive, a write to a loading one, or use after Close
    outOfMemory,  // memory ran out for what was read
  };

  // The handle stays the caller's: the archive neither opens nor closes it.
  // Every write goes straight to the handle, which buffers it; closing the
  // handle stores it even when the archive was never flushed.
  CArchive(HANDLE hFile, UINT nMode);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return m_nMode == load; }
  BOOL IsStoring() const { return m_nMode == store; }
  HANDLE GetFile() const { return m_hFile; }

  // Storing: hands what was written to the file, so a reader of the same
  // file sees it; a write failure found on the way is kept as writeFault.
  void Flush();
  // Flushes and detaches the archive from its handle.
  void Close();

  // Raw bytes. Read returns how many bytes it read: fewer than nMax at the
  // end of the file, which is not an error for a raw read.
  UINT Read(void* lpBuf, UINT nMax);
  void Write(const void* lpBuf, UINT nMax);

  Error GetError() const { return m_error; }
  bool Failed() const { return m_error != none; }
  // Records a failure a loader found in the data itself; the first one stays.
  void SetError(Error error);

  // Loading: whether the file still holds at least nBytes after the current
  // position. A loader asks before it allocates for a count it has read;
  // when the answer is no, the archive is marked badData.
  bool CanHold(unsigned long long nBytes);

  CArchive& operator<<(BYTE by);
  CArchive& operator<<(char ch);
  CArchive& operator<<(WORD w);
  CArchive& operator<<(short s);
  CArchive& operator<<(int n);  // also LONG: both are 32 bits here
  CArchive& operator<<(DWORD dw);
  CArchive& operator<<(float f);
  CArchive& operator<<(double d);

  CArchive& operator>>(BYTE& by);
  CArchive& operator>>(char& ch);
  CArchive& operator>>(WORD& w);
  CArchive& operator>>(short& s);
  CArchive& operator>>(int& n);
  CArchive& operator>>(DWORD& dw);
  CArchive& operator>>(float& f);
  CArchive& operator>>(double& d);

 private:
  // Reads exactly n bytes, or marks the failure and zero-fills all n.
  bool read_exact(void* p, UINT n);
  bool can_read();
  bool can_write();

  HANDLE m_hFile;
  UINT m_nMode;
  Error m_error = none;
};

// A string's length prefix: one byte below 0xFF; else 0xFF and a 16-bit
// length below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length. Then the bytes,
// without a terminator.
QUORL_API CArchive& operator<<(CArchive& ar, const CString& str);
// Reads either byte form, and also the wide form (0xFF, 0xFFFE, then a
// length prefix counting UTF-16 units), which it converts to UTF-8.
QUORL_API CArchive& operator>>(CArchive& ar, CString& str);
