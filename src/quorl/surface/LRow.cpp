// LRow: the owning row of points.
#include <quorl/surface/LRow.h>

LRow::~LRow() {
  for (int i = 0; i < GetSize(); ++i) delete GetAt(i);
  RemoveAll();
}
