// A spline and its control points.
#include "fuzz_support.h"

#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LSpline.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorlfuzz::CleanModule module;
  LSpline spline;
  quorlfuzz::LoadAndSave(data, size, spline);
  // The loaded control points belong to whoever loaded them.
  for (int i = 0; i < spline.m_aCtlPts.GetSize(); ++i) delete spline.m_aCtlPts[i];
  spline.m_aCtlPts.RemoveAll();
  return 0;
}
