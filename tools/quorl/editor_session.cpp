// The editing half of `quorl edit`: hit tests, selection, dragging with the
// library's overlay drawing, undo and redo, saving and the status line.
#include "editor_session.h"

#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LObjRecord.h>
#include <quorl/model/LRgn.h>
#include <quorl/platform/CDC.h>

#include <cmath>
#include <cstdio>

namespace quorl::edit {
namespace {

constexpr int kStyleBezier = 2;
constexpr unsigned int kEveryRegionType = 0xFFFFFFFFu;

// The device context's raster state, mapping and pen for the length of a
// drawing done in window pixels, restored on every way out.
class PixelDrawing {
 public:
  explicit PixelDrawing(HDC hdc) : m_hdc(hdc), m_saved(SaveDC(hdc)) {
    SetMapMode(hdc, MM_TEXT);
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    SetROP2(hdc, R2_NOT);
  }
  ~PixelDrawing() { RestoreDC(m_hdc, m_saved); }
  PixelDrawing(const PixelDrawing&) = delete;
  PixelDrawing& operator=(const PixelDrawing&) = delete;

 private:
  HDC m_hdc;
  int m_saved;
};

// A CDC over the caller's HDC, let go again on every way out.
class AttachedDC {
 public:
  explicit AttachedDC(HDC hdc) { m_dc.Attach(hdc); }
  ~AttachedDC() { m_dc.Detach(); }
  AttachedDC(const AttachedDC&) = delete;
  AttachedDC& operator=(const AttachedDC&) = delete;
  CDC* operator->() { return &m_dc; }
  CDC* get() { return &m_dc; }

 private:
  CDC m_dc;
};

int LayerNumber(const quorl::Design& design, const LLayer* layer) {
  const auto& layers = design.Layers();
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].get() == layer) return static_cast<int>(i) + 1;
  return 0;
}

const char* StyleName(int style) {
  switch (style) {
    case 0:
      return "straight curve";
    case 1:
      return "arc";
    case kStyleBezier:
      return "Bezier curve";
    default:
      return "curve";
  }
}

}  // namespace

EditSession::EditSession(std::unique_ptr<quorl::Design> design, std::string path)
    : m_design(std::move(design)), m_path(std::move(path)) {
  m_design->TellModule();
  for (auto& layer : m_design->Layers())
    m_undo.push_back(std::make_unique<LLayerUndo>(layer.get()));
}

// The undo objects go first: they take their records out of the design's
// list and free them while the layers they describe still exist.
EditSession::~EditSession() { m_undo.clear(); }

Hit EditSession::HitAt(double x, double y) const {
  LPoint at = m_view.ToDrawing(x, y);
  const double tol = m_view.Span(kHitPixels);
  Hit hit;
  if (m_selection.target == Target::kCurve || m_selection.target == Target::kHandle) {
    LCurve* c = m_selection.curve;
    if (c->m_nStyle == kStyleBezier)
      if (LPoint* node = c->IsOnDirect(at, tol, nullptr)) {
        hit.target = Target::kHandle;
        hit.layer = m_selection.layer;
        hit.curve = c;
        hit.point = node;
        return hit;
      }
  }
  auto& layers = m_design->Layers();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    LLayer* layer = it->get();
    hit.layer = layer;
    if ((hit.point = layer->IsOnPoint(at, tol))) return hit.target = Target::kPoint, hit;
    if ((hit.curve = layer->IsOnLine(at, tol))) return hit.target = Target::kCurve, hit;
    if ((hit.region = layer->IsOnRgn(at, kEveryRegionType)))
      return hit.target = Target::kRegion, hit;
  }
  return Hit();
}

void EditSession::ToggleOverlay(HDC hdc) {
  AttachedDC dc(hdc);
  const int saved = dc->SaveDC();
  m_view.ApplyTo(hdc);
  // The node mark takes the DC's raster operation; the curves and handles
  // set their own exclusive-or.
  dc->SetROP2(R2_NOT);
  switch (m_selection.target) {
    case Target::kPoint:
      if (Dragging()) m_selection.point->DrawLink(dc.get());
      m_selection.point->Draw(dc.get());
      m_selection.point->DrawDirect(dc.get());
      break;
    case Target::kCurve:
    case Target::kHandle:
      if (Dragging()) {
        // The curve and the curve whose handle turns with the dragged one.
        m_selection.curve->Draw(dc.get());
        if (LCurve* n = m_selection.curve->GetLine(m_selection.point)) n->Draw(dc.get());
      }
      m_selection.curve->DrawDirect(dc.get(), nullptr);
      if (Dragging() && m_drag == DragKind::kHandle)
        if (LCurve* n = m_selection.curve->GetLine(m_selection.point))
          n->DrawDirect(dc.get(), m_selection.point);
      break;
    case Target::kRegion:
      m_selection.region->DrawSelState(dc.get());
      break;
    case Target::kNothing:
      break;
  }
  dc->RestoreDC(saved);
  if (Dragging()) {
    // The rubber band: from where the grabbed point was to where it is.
    PixelDrawing pixels(hdc);
    const POINT a = m_view.ToWindow(m_grabbed), b = m_view.ToWindow(m_applied);
    MoveToEx(hdc, a.x, a.y, nullptr);
    LineTo(hdc, b.x, b.y);
  }
  m_overlayShown = !m_overlayShown;
}

void EditSession::DrawOverlay(HDC hdc) {
  m_overlayShown = false;
  ToggleOverlay(hdc);
}

void EditSession::Press(double x, double y, HDC hdc) {
  const Hit hit = HitAt(x, y);
  if (m_overlayShown) ToggleOverlay(hdc);
  m_drag = DragKind::kNone;
  m_dragStarted = false;
  m_pressX = x;
  m_pressY = y;
  if (hit.target == Target::kHandle) {
    // The handle stays part of the selected curve.
    m_selection.target = Target::kHandle;
    m_selection.point = hit.point;
    m_drag = DragKind::kHandle;
    m_grabbed = hit.curve->GetDirect(hit.point);
  } else {
    m_selection = hit;
    if (hit.target == Target::kPoint) {
      m_drag = DragKind::kPoint;
      m_grabbed = LPoint(hit.point->x, hit.point->y, hit.point->z);
    }
  }
  m_applied = m_grabbed;
  ToggleOverlay(hdc);
}

void EditSession::StartDrag() {
  // The record is made only now, so a plain click leaves the redo steps.
  auto* record = new LObjRecord;
  if (LLayerUndo* undo = UndoOf(m_selection.layer)) undo->BackUp(record);
  m_dragStarted = true;
}

void EditSession::ApplyDrag(const LPoint& cursor) {
  const LSize step = cursor - m_applied;
  if (m_drag == DragKind::kPoint) {
    m_selection.point->OffsetBy(step);
  } else {
    LCurve* c = m_selection.curve;
    c->SetOffset(m_selection.point, cursor - *m_selection.point);
  }
  m_applied = cursor;
}

void EditSession::MoveTo(double x, double y, HDC hdc) {
  if (m_drag == DragKind::kNone) return;
  if (!m_dragStarted && std::hypot(x - m_pressX, y - m_pressY) < kDragStartPixels) return;
  if (m_overlayShown) ToggleOverlay(hdc);
  if (!m_dragStarted) StartDrag();
  // The grabbed point follows the cursor's way since the press, so the
  // move is exact whatever the number of motion events.
  const LPoint press = m_view.ToDrawing(m_pressX, m_pressY), now = m_view.ToDrawing(x, y);
  ApplyDrag(m_grabbed + (now - press));
  ToggleOverlay(hdc);
}

bool EditSession::Release(double x, double y, HDC hdc) {
  MoveTo(x, y, hdc);
  const bool edited = Dragging();
  const DragKind drag = m_drag;
  if (edited) {
    ToggleOverlay(hdc);  // the moving curves go; the caller redraws the picture
    // The regions bordered by what moved take their new outline.
    if (drag == DragKind::kPoint) {
      m_selection.point->SetDirty(1);
      m_selection.point->Build();
    } else {
      LCurve* neighbour = m_selection.curve->GetLine(m_selection.point);
      m_selection.curve->SetDirty(1);
      if (neighbour) neighbour->SetDirty(1);
      m_selection.curve->Build();
      if (neighbour) neighbour->Build();
    }
    m_modified = true;
  }
  m_drag = DragKind::kNone;
  m_dragStarted = false;
  if (drag == DragKind::kHandle) m_selection.target = Target::kCurve;
  return edited;
}

bool EditSession::DeleteSelection(HDC hdc) {
  if (m_selection.target == Target::kNothing) return false;
  if (m_overlayShown) ToggleOverlay(hdc);
  m_design->ClearUndo();
  LLayer* layer = m_selection.layer;
  switch (m_selection.target) {
    case Target::kPoint:
      layer->Release(m_selection.point);
      break;
    case Target::kCurve:
    case Target::kHandle:
      layer->Release(m_selection.curve);
      break;
    case Target::kRegion:
      layer->Release(m_selection.region);
      break;
    case Target::kNothing:
      break;
  }
  m_selection = Hit();
  m_modified = true;
  return true;
}

LLayerUndo* EditSession::UndoOf(LLayer* layer) {
  for (auto& undo : m_undo)
    if (undo->GetLayer() == layer) return undo.get();
  return nullptr;
}

bool EditSession::Undo() {
  if (!m_design->Undo()) return false;
  m_selection = Hit();
  m_modified = true;
  return true;
}

bool EditSession::Redo() {
  if (!m_design->Redo()) return false;
  m_selection = Hit();
  m_modified = true;
  return true;
}

bool EditSession::Save(std::string& error) {
  if (!m_design->Save(m_path.c_str(), &error)) return false;
  m_modified = false;
  return true;
}

std::string EditSession::StatusAt(double x, double y) const {
  const Hit hit = HitAt(x, y);
  const int layer = LayerNumber(*m_design, hit.layer);
  char what[160] = "";
  switch (hit.target) {
    case Target::kPoint:
      std::snprintf(what, sizeof what, "point %d of layer %d (%d curves)",
                    hit.layer->FindPtr(hit.point) + 1, layer, hit.point->RefCount());
      break;
    case Target::kHandle:
      std::snprintf(what, sizeof what, "handle of %s %d of layer %d",
                    StyleName(hit.curve->m_nStyle), hit.layer->FindPtr(hit.curve) + 1, layer);
      break;
    case Target::kCurve:
      std::snprintf(what, sizeof what, "%s %d of layer %d", StyleName(hit.curve->m_nStyle),
                    hit.layer->FindPtr(hit.curve) + 1, layer);
      break;
    case Target::kRegion:
      std::snprintf(what, sizeof what, "region %d of layer %d", hit.layer->FindPtr(hit.region) + 1,
                    layer);
      break;
    case Target::kNothing:
      std::snprintf(what, sizeof what, "nothing");
      break;
  }
  const LPoint at = m_view.ToDrawing(x, y);
  const double mm = m_design->MillimetresPerUnit();
  char text[256];
  std::snprintf(text, sizeof text, "%s  ·  x %.2f mm  y %.2f mm", what, at.x * mm, at.y * mm);
  return text;
}

}  // namespace quorl::edit
