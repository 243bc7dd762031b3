// Whole files by path: read one in a single call, or replace one so that
// it is never left half written. A replacement goes to a temporary file of
// a unique name in the same folder, is flushed to the disk, and is renamed
// over the file only when complete: a failed write leaves the old file as
// it was. Through a symbolic link, the link's target is replaced and the
// link stays; the replaced file keeps its permission bits.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorl {

// The whole content of the regular file at path, when it is at most
// maxBytes long. A path that is not a regular file (a folder, a FIFO, a
// device) or is longer is refused before a byte is read. FALSE on failure,
// with the reason in words in *why when given ("is a directory").
QUORL_API BOOL ReadWholeFile(const char* path, std::uint64_t maxBytes, std::vector<BYTE>& bytes,
                             std::string* why = nullptr);

// Whether path may be replaced: a regular file (or a link to one), or a
// new name in a folder that exists. FALSE, with the reason, otherwise.
QUORL_API BOOL CanReplaceFile(const char* path, std::string* why = nullptr);

// A file replaced as the header describes, written in pieces: Open makes
// the temporary file, Write adds to it, Commit renames it over the file.
// Until Commit succeeds the file at the path is untouched; a replacement
// that goes without a Commit (or whose Commit fails) leaves no temporary
// file behind.
class QUORL_API FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // FALSE, with the reason, when path cannot be replaced (CanReplaceFile)
  // or no temporary file can be made beside it.
  BOOL Open(const char* path, std::string* why = nullptr);
  // FALSE once a write has failed; the reason waits for Commit.
  BOOL Write(const void* bytes, std::size_t size);
  // Flushes the file to the disk and gives it the path's name. FALSE, with
  // the reason, when a write failed or the rename did.
  BOOL Commit(std::string* why = nullptr);
  // Drops the temporary file; the file at the path stays as it was.
  void Discard();
  // Whether a write has failed; the reason goes to *why.
  BOOL WriteFailed(std::string* why = nullptr) const;

 private:
  std::string m_target;     // the file replaced: path, or where its links end
  std::string m_temporary;  // the new content until Commit
  int m_fd = -1;
  int m_writeError = 0;  // errno of the first failed write
};

// Replaces (or creates) the file at path with the bytes, as the header
// describes. FALSE, with the reason, when the path cannot be replaced or
// a write fails; the old file is then untouched and no temporary file is
// left behind.
QUORL_API BOOL ReplaceWholeFile(const char* path, const void* bytes, std::size_t size,
                                std::string* why = nullptr);

}  // namespace quorl
