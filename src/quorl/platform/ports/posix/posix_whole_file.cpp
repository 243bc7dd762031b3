// Whole files by path on POSIX: reads that look at what a path is before
// opening it, and replacements through a unique temporary file, fsync and
// rename.
#include <quorl/platform/whole_file.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The most symbolic links followed to the file a path names, as the kernel
// allows.
constexpr int kMaxLinkHops = 40;
// Names tried for a temporary file before giving up; a clash needs another
// file of the same random name.
constexpr int kTemporaryAttempts = 100;

bool fail(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

// errno in words; the common ones as a user would say them.
std::string system_reason(int err = errno) {
  switch (err) {
    case ENOENT:
      return "no such file";
    case EACCES:
      return "permission denied";
    case ENOTDIR:
      return "a folder on its path is not a folder";
    case ENOSPC:
      return "the disk is full";
    case EFBIG:
      return "the file would be too large";
    default:
      return std::strerror(err);
  }
}

// What a path that exists but is no regular file is, in words.
std::string not_regular(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "is a directory";
  if (S_ISFIFO(st.st_mode)) return "is a FIFO, not a regular file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a regular file";
  return "is not a regular file";
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Closes a descriptor when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }
  // Closes now; false when the close reports a lost write.
  bool Close() { return ::close(std::exchange(m_fd, -1)) == 0; }

 private:
  int m_fd;
};

// The file a save through path replaces: path itself, or the file its
// chain of symbolic links ends at (which need not exist yet).
bool replaced_file(const std::string& path, std::string& target, std::string* why) {
  target = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), link, sizeof link - 1);
    if (n < 0) return fail(why, "cannot follow the link: " + system_reason());
    const std::string to(link, static_cast<std::size_t>(n));
    target = to[0] == '/' ? to : folder_of(target) + "/" + to;
  }
  return fail(why, "has too many levels of symbolic links");
}

// Whether the file that replaces target may be written: target is a
// regular file or new, in a folder that exists. st receives what target
// is; exists whether it is there.
bool replaceable(const std::string& target, struct stat& st, bool& exists, std::string* why) {
  exists = ::stat(target.c_str(), &st) == 0;
  if (exists) return S_ISREG(st.st_mode) || fail(why, not_regular(st));
  if (errno != ENOENT) return fail(why, system_reason());
  const std::string folder = folder_of(target);
  struct stat dir;
  if (::stat(folder.c_str(), &dir) != 0)
    return fail(why, "the folder " + folder + " does not exist");
  return S_ISDIR(dir.st_mode) || fail(why, folder + " is not a folder");
}

// A new file of a unique name beside target, made as open(2) makes files
// (0666 less the umask); -1 when none can be made. `name` receives its
// path.
int create_temporary(const std::string& target, std::string& name) {
  // The process, a count and the clock make the name; O_EXCL makes it
  // unique whatever else runs beside.
  static std::atomic<unsigned> s_counter{0};
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    const auto tick = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%d.%u.%llx", static_cast<int>(::getpid()), s_counter++,
                  tick & 0xFFFFFF);
    name = target + suffix;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool write_all(int fd, const void* bytes, std::size_t size) {
  const auto* p = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t w = ::write(fd, p, size);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      return false;
    }
    p += w;
    size -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

BOOL quorl::ReadWholeFile(const char* path, std::uint64_t maxBytes, std::vector<BYTE>& bytes,
                          std::string* why) {
  if (!path) return fail(why, "no file named");
  // Opened without blocking, so that a FIFO without a writer is refused
  // rather than waited on; what the path is comes from the descriptor.
  Descriptor fd(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return fail(why, "cannot open it: " + system_reason());
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return fail(why, system_reason());
  if (!S_ISREG(st.st_mode)) return fail(why, not_regular(st));
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
    return fail(why, "is larger than such a file can be");
  std::vector<BYTE> read(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < read.size()) {
    const ssize_t r = ::read(fd.get(), read.data() + got, read.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return fail(why, "cannot read it: " + system_reason());
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  read.resize(got);  // the file shrank while it was read
  bytes = std::move(read);
  return TRUE;
}

BOOL quorl::CanReplaceFile(const char* path, std::string* why) {
  if (!path || !*path) return fail(why, "no file named");
  std::string target;
  struct stat st;
  bool exists = false;
  return replaced_file(path, target, why) && replaceable(target, st, exists, why);
}

quorl::FileReplacement::~FileReplacement() { Discard(); }

BOOL quorl::FileReplacement::Open(const char* path, std::string* why) {
  Discard();
  if (!path || !*path) return fail(why, "no file named");
  struct stat st;
  bool exists = false;
  if (!replaced_file(path, m_target, why) || !replaceable(m_target, st, exists, why)) return FALSE;
  m_fd = create_temporary(m_target, m_temporary);
  if (m_fd < 0) {
    m_temporary.clear();
    return fail(why, "cannot create a file in " + folder_of(m_target) + ": " + system_reason());
  }
  // The replaced file's permission bits go to its successor.
  if (exists && ::fchmod(m_fd, st.st_mode & 07777) != 0) m_writeError = errno;
  return TRUE;
}

BOOL quorl::FileReplacement::Write(const void* bytes, std::size_t size) {
  if (m_fd < 0 || m_writeError) return FALSE;
  if (write_all(m_fd, bytes, size)) return TRUE;
  m_writeError = errno;
  return FALSE;
}

BOOL quorl::FileReplacement::Commit(std::string* why) {
  if (m_fd < 0) return fail(why, "no file is being written");
  if (!m_writeError && ::fsync(m_fd) != 0) m_writeError = errno;
  const bool closed = ::close(std::exchange(m_fd, -1)) == 0;
  if (!m_writeError && !closed) m_writeError = errno;
  if (m_writeError || ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
    const std::string reason = system_reason(m_writeError ? m_writeError : errno);
    Discard();
    return fail(why, "cannot write it: " + reason);
  }
  m_temporary.clear();
  // The rename itself reaches the disk with the folder.
  Descriptor dir(::open(folder_of(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return TRUE;
}

BOOL quorl::FileReplacement::WriteFailed(std::string* why) const {
  if (!m_writeError) return FALSE;
  fail(why, "cannot write it: " + system_reason(m_writeError));
  return TRUE;
}

void quorl::FileReplacement::Discard() {
  if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  m_temporary.clear();
  m_writeError = 0;
}

BOOL quorl::ReplaceWholeFile(const char* path, const void* bytes, std::size_t size,
                             std::string* why) {
  FileReplacement file;
  if (!file.Open(path, why)) return FALSE;
  file.Write(bytes, size);
  return file.Commit(why);
}
