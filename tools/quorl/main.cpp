// quorl: the command-line host. `quorl demo` exercises the library and
// reports what it did.
#include <quorl/quorl.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int usage() {
  std::fprintf(stderr, "usage: quorl demo\n");
  return 2;
}

// Writes a few records' worth of bytes through a memory file and reads
// them back, as every save and load of the library does.
int run_demo() {
  HANDLE file = quorl::CreateMemoryFile();
  const char name[] = "front panel";
  const LONG count = 3;
  DWORD n = 0;
  if (!WriteFile(file, &count, sizeof count, &n, nullptr) ||
      !WriteFile(file, name, sizeof name, &n, nullptr)) {
    CloseHandle(file);
    std::fprintf(stderr, "quorl: writing the memory file failed\n");
    return 1;
  }
  std::printf("wrote %zu bytes to a memory file\n", quorl::MemoryFileContents(file).size());
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  LONG readCount = 0;
  char readName[sizeof name] = {};
  const bool ok = ReadFile(file, &readCount, sizeof readCount, &n, nullptr) && n == sizeof readCount &&
                  ReadFile(file, readName, sizeof readName, &n, nullptr) && n == sizeof readName;
  CloseHandle(file);
  if (!ok) {
    std::fprintf(stderr, "quorl: reading the memory file failed\n");
    return 1;
  }
  std::printf("read back %d and \"%s\"\n", static_cast<int>(readCount), readName);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "demo") == 0) return run_demo();
  return usage();
}
