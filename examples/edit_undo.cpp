// Hit-testing and an edit with undo, as a host's editing view does them:
// find what lies under the cursor, move a point, and take back a change
// to a region's relief through the host's undo list.
#include <quorl/quorl.h>

#include "polygon.h"

#include <cstdio>

int main() {
  // The host's lists: its layers and its undo records with the index of
  // the current one. The library keeps plain pointers to them.
  CTypedPtrArray<CPtrArray, LLayer*> layers;
  CTypedPtrArray<CPtrArray, LObjRecord*> records;
  int current = -1;
  AfxTellDllLayerArray(&layers, &records, &current);
  {
    LLayer layer;
    layers.Add(&layer);
    LRgn* pocket = Polygon(layer, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});

    // Hit tests take a point in drawing units and a tolerance.
    LPoint* corner = layer.IsOnPoint(LPoint(98, 2), 3);
    LCurve* edge = layer.IsOnLine(LPoint(50, 1), 2);
    std::printf("under (98, 2): the point at (%.0f, %.0f)\n", corner->x, corner->y);
    std::printf("under (50, 1): a curve from (%.0f, %.0f) to (%.0f, %.0f)\n", edge->m_pStart->x,
                edge->m_pStart->y, edge->m_pEnd->x, edge->m_pEnd->y);
    std::printf("under (50, 50): %s\n",
                layer.IsOnRgn(LPoint(50, 50), kRgnClosed) == pocket ? "the pocket" : "nothing");

    // Moving a point: offset it, mark what hangs on it dirty, rebuild.
    corner->OffsetBy(LSize(20, 0));
    corner->SetDirty(1);
    corner->Build();
    std::printf("after the move the pocket reaches x = %.0f\n", pocket->GetBoundBox().right);

    // A relief on the pocket: a surface of 2 x 2 knots over its corners.
    auto* relief = new LSurface(pocket);
    relief->Create(LPoint(0, 0), LPoint(120, 0), LPoint(0, 100), LPoint(100, 100));
    relief->Build();

    // Before changing it, the host makes a record: it joins the undo list
    // as the current record, and the surface writes its state into it.
    auto* record = new LObjRecord;
    relief->BackUp(record);
    relief->OffsetKnot(relief->Knot(0, 0), LPoint(0, 0, 12), 0);
    std::printf("knot (0, 0) raised to z = %.0f; %d record(s), current %d\n", relief->Knot(0, 0)->z,
                records.GetSize(), current);

    // Undo: the current record's object takes its state back.
    LObjRecord* undo = records[current];
    undo->m_pObject->Restore(undo);
    std::printf("after undo knot (0, 0) is at z = %.0f\n", relief->Knot(0, 0)->z);

    layers.RemoveAll();
  }  // the layer deletes its objects; the surface takes its records out of the list
  std::printf("records left: %d\n", records.GetSize());
  AfxTellDllLayerArray(nullptr, nullptr, nullptr);
  return 0;
}
