// An outside program using the installed library through its umbrella header.
#include <quorl/quorl.h>

#include <cstdio>
#include <vector>

int main() {
  HANDLE file = quorl::CreateMemoryFile();
  const char text[] = "quorl";
  DWORD written = 0;
  if (!WriteFile(file, text, sizeof text, &written, nullptr) || written != sizeof text) return 1;
  const std::vector<BYTE> bytes = quorl::MemoryFileContents(file);
  if (!CloseHandle(file) || bytes.size() != sizeof text) return 2;
  CString name(reinterpret_cast<const char*>(bytes.data()));
  std::printf("%s consumer ok\n", name.GetString());
  return 0;
}
