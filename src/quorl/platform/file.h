// File handles: the Win32 file calls through which every record is read and
// written. A handle is buffered, so thousands of small record writes cost
// few system calls; a failed buffered write surfaces at the next write,
// seek, flush or at CloseHandle, and stays reported from then on.
//
// Hosts open files with CreateFileA, or make an in-memory file with
// quorl::CreateMemoryFile, and close either with CloseHandle.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

#include <memory>
#include <vector>

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// Opens or creates a file on disk. pSecurity and hTemplate are ignored.
// Returns INVALID_HANDLE_VALUE on failure, with GetLastError telling why.
QUORL_API HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                             void* pSecurity, DWORD dwCreationDisposition,
                             DWORD dwFlagsAndAttributes, HANDLE hTemplate);
// Flushes what is buffered and releases the handle: FALSE when that flush,
// or any earlier buffered write, failed.
QUORL_API BOOL CloseHandle(HANDLE hObject);
// TRUE with *pRead < nToRead at the end of the file; FALSE on a read error.
QUORL_API BOOL ReadFile(HANDLE hFile, LPVOID pBuffer, DWORD nToRead, DWORD* pRead,
                        void* pOverlapped);
// FALSE unless every byte was taken: a short write is a failed write.
QUORL_API BOOL WriteFile(HANDLE hFile, LPCVOID pBuffer, DWORD nToWrite, DWORD* pWritten,
                         void* pOverlapped);
// Moves the position and returns its low 32 bits (the high ones in
// *pDistanceHigh when given); INVALID_SET_FILE_POINTER on failure.
QUORL_API DWORD SetFilePointer(HANDLE hFile, LONG lDistance, LONG* pDistanceHigh,
                               DWORD dwMoveMethod);
QUORL_API BOOL FlushFileBuffers(HANDLE hFile);
// The file's size, low 32 bits (the high ones in *pSizeHigh when given).
QUORL_API DWORD GetFileSize(HANDLE hFile, DWORD* pSizeHigh);
// The last failure of a file call on this thread.
QUORL_API DWORD GetLastError();
QUORL_API void SetLastError(DWORD dwError);

namespace quorl {

// What a handle reads from and writes to. The handle buffers above it, so
// a device sees few, large calls.
class QUORL_API FileDevice {
 public:
  virtual ~FileDevice();
  // Bytes read (0 at the end), or -1 on an error.
  virtual long long Read(void* pBuffer, std::size_t n) = 0;
  // Bytes written (fewer than n is a failure), or -1 on an error.
  virtual long long Write(const void* pBuffer, std::size_t n) = 0;
  // whence is FILE_BEGIN, FILE_CURRENT or FILE_END; the new position or -1.
  virtual long long Seek(long long offset, DWORD whence) = 0;
  // Size in bytes, or -1.
  virtual long long Size() = 0;
  // Makes written bytes durable; false on failure.
  virtual bool Sync() = 0;
};

// A handle over any device; the handle owns the device.
QUORL_API HANDLE CreateDeviceFile(std::unique_ptr<FileDevice> device);
// A readable and writable file held in memory, starting with the given
// bytes and positioned at its start.
QUORL_API HANDLE CreateMemoryFile(std::vector<BYTE> initial = {});
// The current contents of a memory file (what has been written, flushed
// first); empty for any other handle.
QUORL_API std::vector<BYTE> MemoryFileContents(HANDLE hFile);

}  // namespace quorl
