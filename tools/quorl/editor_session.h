// The editing half of `quorl edit`, without a window: what the cursor is
// on, selecting, dragging points and Bezier handles with the library's
// inverting overlay, undo and redo through the design's record list, and
// saving. The window code feeds it cursor positions in window pixels and
// the device context of the picture the overlay is drawn on.
#pragma once

#include "editor_view.h"

#include <quorl/design/Design.h>
#include <quorl/model/LLayerUndo.h>
#include <quorl/platform/gdi.h>

#include <memory>
#include <string>
#include <vector>

class LCurve;
class LLayer;
class LRgn;
class LPoint;

namespace quorl::edit {

// Screen distances, in pixels.
constexpr double kHitPixels = 5;        // how near the cursor an object counts as under it
constexpr double kDragStartPixels = 3;  // how far a press moves before it becomes a drag

enum class Target { kNothing, kPoint, kCurve, kRegion, kHandle };

struct Hit {
  Target target = Target::kNothing;
  LLayer* layer = nullptr;
  LPoint* point = nullptr;  // kPoint; for kHandle the node whose handle it is
  LCurve* curve = nullptr;  // kCurve and kHandle
  LRgn* region = nullptr;   // kRegion
};

class EditSession {
 public:
  // The design is told to the module at once; path is where Save writes.
  EditSession(std::unique_ptr<quorl::Design> design, std::string path);
  ~EditSession();
  EditSession(const EditSession&) = delete;
  EditSession& operator=(const EditSession&) = delete;

  quorl::Design& design() { return *m_design; }
  EditorView& view() { return m_view; }
  const EditorView& view() const { return m_view; }
  const Hit& selection() const { return m_selection; }
  bool Modified() const { return m_modified; }
  bool Dragging() const { return m_drag != DragKind::kNone && m_dragStarted; }

  // A Bezier handle of the selected curve first, then, over the layers from
  // the top one down, IsOnPoint, IsOnLine and IsOnRgn.
  Hit HitAt(double x, double y) const;

  // The mouse, in window pixels. The overlay (selection marks, and while a
  // drag runs the moving curves and the rubber band) is drawn on hdc with
  // the inverting raster operations: every change erases it by drawing it
  // again, changes, and draws it anew. Release returns true when the
  // drawing changed, and the picture is to be redrawn.
  void Press(double x, double y, HDC hdc);
  void MoveTo(double x, double y, HDC hdc);
  bool Release(double x, double y, HDC hdc);
  // Draws the overlay as it stands; after a full redraw of the picture.
  void DrawOverlay(HDC hdc);
  // The overlay is gone with the picture it was drawn on (the picture was
  // redrawn without it).
  void OverlayLost() { m_overlayShown = false; }

  // Releases (unlinks and deletes) the selected object through its layer.
  // The undo history goes with it: its records hold the shape of a layer
  // that had the object. False when nothing is selected.
  bool DeleteSelection(HDC hdc);
  // One step back or forward through the design's undo records; false
  // when there is none or the record no longer fits its layer.
  bool Undo();
  bool Redo();
  bool Save(std::string& error);

  // "point 3 of layer 1 (2 curves)  ·  x 12.50 mm  y 40.00 mm": what is
  // under the pixel, and where the pixel is, measured by the design's unit.
  std::string StatusAt(double x, double y) const;

 private:
  enum class DragKind { kNone, kPoint, kHandle };

  void ToggleOverlay(HDC hdc);
  void StartDrag();
  void ApplyDrag(const LPoint& cursor);
  LLayerUndo* UndoOf(LLayer* layer);

  std::unique_ptr<quorl::Design> m_design;
  std::string m_path;
  EditorView m_view;
  std::vector<std::unique_ptr<LLayerUndo>> m_undo;  // one per layer, in layer order
  Hit m_selection;
  bool m_overlayShown = false;
  bool m_modified = false;

  DragKind m_drag = DragKind::kNone;
  bool m_dragStarted = false;
  double m_pressX = 0, m_pressY = 0;  // window pixels
  LPoint m_grabbed;                   // the dragged point or handle tip when the press came
  LPoint m_applied;                   // where the drag has put it so far
};

}  // namespace quorl::edit
