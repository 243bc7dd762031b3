// Files on disk: the POSIX device behind CreateFileA.
#include <quorl/platform/file.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <memory>

namespace {

// Carries Win32 file opening over to POSIX descriptors. CreateFileA turns access and disposition
// into open flags, opens the path, turns directories away and passes the descriptor on inside a
// device object. From then on the device owns the descriptor and closes it when destroyed. A
// failed open sets the last error and returns INVALID_HANDLE_VALUE.
class PosixDevice final : public quorl::FileDevice {
 public:
  explicit PosixDevice(int fd) : m_fd(fd) {}
  ~PosixDevice() override { ::close(m_fd); }

  long long Read(void* out, std::size_t n) override {
    auto* dst = static_cast<char*>(out);
    std::size_t done = 0;
    while (done < n) {
      const ssize_t r = ::read(m_fd, dst + done, n - done);
      if (r < 0 && errno == EINTR) continue;
      // An error gives -1 even if earlier passes read bytes, while end of file gives the count so
      // far.
      if (r < 0) return -1;
      if (r == 0) break;
      done += static_cast<std::size_t>(r);
    }
    return static_cast<long long>(done);
  }

  long long Write(const void* in, std::size_t n) override {
    const auto* src = static_cast<const char*>(in);
    std::size_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(m_fd, src + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;  // full disk or an error: the write is short
      done += static_cast<std::size_t>(w);
    }
    return static_cast<long long>(done);
  }

  long long Seek(long long offset, DWORD whence) override {
    // A whence other than FILE_BEGIN or FILE_END seeks from the current position.
    const int how = whence == FILE_BEGIN ? SEEK_SET : whence == FILE_END ? SEEK_END : SEEK_CUR;
    return ::lseek(m_fd, offset, how);
  }

  long long Size() override {
    struct stat st;
    return ::fstat(m_fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
  }

  bool Sync() override { return ::fsync(m_fd) == 0; }

 private:
  int m_fd;
};

int open_flags(DWORD access, DWORD disposition) {
  const bool read = (access & GENERIC_READ) != 0;
  const bool write = (access & GENERIC_WRITE) != 0;
  // Access with neither generic bit set opens read-only.
  int flags = O_CLOEXEC | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
  switch (disposition) {
    case CREATE_NEW:
      // O_EXCL makes an existing file fail with EEXIST, which the caller sees as
      // ERROR_FILE_EXISTS.
      return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
      return flags | O_CREAT | O_TRUNC;
    case OPEN_EXISTING:
      return flags;
    case OPEN_ALWAYS:
      return flags | O_CREAT;
    case TRUNCATE_EXISTING:
      return flags | O_TRUNC;
    default:
      // No valid flag set is negative, so CreateFileA can test for this before it opens anything.
      return -1;
  }
}

// An errno without a case of its own comes out as ERROR_INVALID_PARAMETER.
DWORD win32_error_of_errno(int err) {
  switch (err) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOSPC:
      return ERROR_DISK_FULL;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

}  // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, void*,
                   DWORD dwCreationDisposition, DWORD, HANDLE) {
  const int flags = open_flags(dwDesiredAccess, dwCreationDisposition);
  if (!lpFileName || flags < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  int fd;
  do {
    // The mode matters only when the file is created, and the umask still cuts it down.
    fd = ::open(lpFileName, flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    SetLastError(win32_error_of_errno(errno));
    return INVALID_HANDLE_VALUE;
  }
  // A directory opens for reading under POSIX but is no file to Win32.
  struct stat st;
  // No device owns the descriptor yet, so this path has to close it itself.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  SetLastError(ERROR_SUCCESS);
  return quorl::CreateDeviceFile(std::make_unique<PosixDevice>(fd));
}
