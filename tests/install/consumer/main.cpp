// An outside program using the installed library through its umbrella header.
#include <quorl/quorl.h>

#include <cstdio>

int main() {
  const LPoint a(0, 0), b(3, 4);
  if (a.Distance(b) != 5.0) return 1;
  HANDLE file = quorl::CreateMemoryFile();
  if (!SaveTypeFlagToFile(file, 7) || quorl::MemoryFileContents(file).size() != 4) return 2;
  if (!CloseHandle(file)) return 3;
  CString name("quorl");
  std::printf("%s consumer ok\n", name.GetString());
  return 0;
}
