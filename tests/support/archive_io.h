// Writing and reading archives over in-memory files in tests.
#pragma once

#include <quorl/platform/CArchive.h>
#include <quorl/platform/file.h>

#include <vector>

// The bytes that write() stores through a storing archive. *error, when
// given, receives the archive's error after Close.
template <class Write>
std::vector<BYTE> ArchiveBytes(Write write, CArchive::Error* error = nullptr) {
  HANDLE file = quorl::CreateMemoryFile();
  CArchive::Error e;
  {
    CArchive ar(file, CArchive::store);
    write(ar);
    ar.Close();
    e = ar.GetError();
  }
  std::vector<BYTE> bytes = quorl::MemoryFileContents(file);
  CloseHandle(file);
  if (error) *error = e;
  return bytes;
}

// Runs read() over a loading archive of the given bytes and returns the
// archive's error afterwards.
template <class Read>
CArchive::Error LoadArchive(const std::vector<BYTE>& bytes, Read read) {
  HANDLE file = quorl::CreateMemoryFile(bytes);
  CArchive::Error e;
  {
    CArchive ar(file, CArchive::load);
    read(ar);
    e = ar.GetError();
  }
  CloseHandle(file);
  return e;
}
