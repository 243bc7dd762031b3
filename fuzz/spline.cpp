// A spline and its control points.
#include "fuzz_support.h"

#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LSpline.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorlfuzz::CleanModule module;
  LSpline spline;
  {
    quorlfuzz::MemoryFile in(data, size);
    spline.LoadFromFile(in.handle());
  }
  {
    quorlfuzz::MemoryFile out;
    spline.SaveToFile(out.handle(), 1, 2);
  }
  // The loaded control points belong to whoever loaded them.
  for (int i = 0; i < spline.m_aCtlPts.GetSize(); ++i) delete spline.m_aCtlPts[i];
  spline.m_aCtlPts.RemoveAll();
  return 0;
}
