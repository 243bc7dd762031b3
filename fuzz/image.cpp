// An image file decoded into a BMP file image, and its pixel rows taken
// out as a dye takes them. The loader reads from a path: the input is
// written to one temporary file per process, replaced at each execution.
// The file is unlinked as soon as it is made and reached through the
// process's descriptor, so an execution that dies leaves nothing behind.
#include "fuzz_support.h"

#include <quorl/fill/bitmap.h>
#include <quorl/platform/memory.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class TemporaryFile {
 public:
  TemporaryFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/quorl-fuzz-image-XXXXXX";
    m_fd = mkstemp(pattern.data());
    if (m_fd < 0 || unlink(pattern.c_str()) != 0) {
      std::perror("making the image file");
      std::abort();
    }
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
  }
  ~TemporaryFile() { close(m_fd); }

  // Replaces the file's contents with the bytes.
  void Write(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(m_fd, 0) != 0 || pwrite(m_fd, data, size, 0) != static_cast<ssize_t>(size)) {
      std::perror("writing the image file");
      std::abort();
    }
  }
  char* path() { return m_path.data(); }

 private:
  int m_fd;
  std::string m_path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TemporaryFile file;
  quorlfuzz::CleanModule module;
  file.Write(data, size);
  void* hImage = nullptr;
  if (AfxLoadImgToMem(file.path(), hImage)) {
    void* hBits = nullptr;
    tagSIZE bmpSize{};
    AfxGetBmpBitsEx(hImage, hBits, bmpSize);
    GlobalFree(hBits);
  }
  GlobalFree(hImage);
  return 0;
}
