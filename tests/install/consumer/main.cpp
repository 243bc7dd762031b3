// An outside program using the installed library through its umbrella
// header: it loads a design, moves a point, saves the design, loads what it
// saved and checks that the point moved and the file saves to the same
// bytes again.
#include <quorl/quorl.h>

#include <cstdio>
#include <vector>

namespace {

int fail(const char* what) {
  const quorl::LoadFault* fault = quorl::LastLoadFault();
  std::printf("%s%s%s\n", what, fault ? ": " : "", fault ? fault->Describe().c_str() : "");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: consumer DESIGN EDITED");
  const LPoint a(0, 0), b(3, 4);
  if (a.Distance(b) != 5.0) return fail("a point's distance");

  quorl::Design design;
  if (!design.Load(argv[1])) return fail("cannot load the design");
  if (design.Layers().empty() || design.Layers()[0]->m_aPoints.GetSize() == 0) return fail("no point to move");
  LPoint& moved = *design.Layers()[0]->m_aPoints[0];
  const double x = moved.x + 12.5, y = moved.y - 3.0;
  moved.x = x;
  moved.y = y;
  std::string why;
  if (!design.Save(argv[2], &why)) return std::printf("cannot save: %s\n", why.c_str()), 1;

  quorl::Design edited;
  if (!edited.Load(argv[2])) return fail("cannot load what was saved");
  const LPoint& back = *edited.Layers()[0]->m_aPoints[0];
  if (back.x != x || back.y != y) return fail("the point did not move");
  std::vector<BYTE> saved, again;
  if (!quorl::ReadWholeFile(argv[2], 1u << 31, saved) || !edited.Save(again)) return fail("cannot save again");
  if (saved != again) return fail("the design saved to other bytes");
  std::printf("quorl consumer ok\n");
  return 0;
}
