// The layer's region hit test (LLayer::IsOnRgn) and the notifications that
// keep its spatial index in step with the regions.
#pragma once

#include <quorl/platform/LDB.h>

class LCurve;
class LPoint;
class LRgn;

namespace quorl::detail {

// The last region of rgns whose type word shares a bit with nTypeMask and
// whose outline holds pt: the answer of a scan from the last region to the
// first calling PtInRgn. Short lists are scanned so; longer ones keep a
// grid of the regions' device boxes and test only the regions whose box
// holds pt.
//
// Each layer's grid follows its own regions: the library tells it every
// region that joins or leaves the layer's list and every outline that may
// have moved (a region's SetDirty, Build or border change, a curve's
// reshaping, a node's move, a PtInRgn that found the outline changed), and
// a change touches only the regions it names. A list changed by other
// means is laid out anew when its length or last region shows it.
LRgn* FindRgnAt(const LDB<LRgn>& rgns, const LPoint& pt, unsigned int nTypeMask);

// rgn's outline may have changed.
void NoteRgnOutlineChanged(LRgn* rgn);
// The outline of every region that curve borders may have changed.
void NoteCurveOutlineChanged(const LCurve* curve);
// rgn was appended to list, or taken out of it.
void NoteRgnAppended(LRgn* rgn, const LDB<LRgn>& list);
void NoteRgnLeft(const LRgn* rgn, const LDB<LRgn>& list);
// rgn is being destroyed.
void NoteRgnDestroyed(const LRgn* rgn);
// list is going away or has been replaced as a whole.
void ForgetRgnList(const LDB<LRgn>& list);

// Notes, when it goes out of scope, that the curve's regions may have a new
// outline: every shape operation of a curve holds one, so the note covers
// each of its early returns.
class CurveOutlineNote {
 public:
  explicit CurveOutlineNote(const LCurve& curve) : m_curve(curve) {}
  CurveOutlineNote(const CurveOutlineNote&) = delete;
  CurveOutlineNote& operator=(const CurveOutlineNote&) = delete;
  ~CurveOutlineNote() { NoteCurveOutlineChanged(&m_curve); }

 private:
  const LCurve& m_curve;
};

}  // namespace quorl::detail
