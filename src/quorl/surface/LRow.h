// LRow: a row of points that owns them: the destructor deletes every point
// it holds, then empties itself. The surface code itself keeps its rows in
// LDB lists; LRow is offered to hosts.
#pragma once

#include <quorl/export.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/platform/CPtrArray.h>

class QUORL_API LRow : public CTypedPtrArray<CPtrArray, LPoint*> {
 public:
  LRow() = default;
  // Two rows owning the same points would delete them twice.
  LRow(const LRow&) = delete;
  LRow& operator=(const LRow&) = delete;
  ~LRow() override;
};
