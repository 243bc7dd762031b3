// LSRPos, a record of four 32-bit words, and LSOMSeg, a growable array of
// them that stores itself in an archive as its count and then its records.
// Hosts keep positions on a surface grid in them; the surface code creates
// none.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/CArray.h>
#include <quorl/platform/win32.h>

class CArchive;

// Four words of a position on a surface grid, the host's to interpret.
struct QUORL_API LSRPos {
  LONG m_n1 = 0;  // the first word
  LONG m_n2 = 0;  // the second word
  LONG m_n3 = 0;  // the third word
  LONG m_n4 = 0;  // the fourth word
};
static_assert(sizeof(LSRPos) == 16, "an LSRPos is four 32-bit words");

// A growable array of LSRPos that stores itself in an archive.
class QUORL_API LSOMSeg : public CArray<LSRPos, const LSRPos&> {
 public:
  LSOMSeg() = default;
  ~LSOMSeg() override;
  // Storing: the count in the archive's count form (a 16-bit count, or
  // 0xFFFF and a 32-bit count from 0xFFFF records on), then every record's
  // four words. Loading replaces the contents; a count that the archive
  // cannot hold leaves the array empty and the archive marked failed.
  void Serialize(CArchive& ar);
};
