// quorl: the command-line host. `quorl demo [-o FILE.png]` exercises the
// library: geometry, a size chart with formulas, a picture drawn on the
// software device context, and a round trip through a record file.
#include <quorl/quorl.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int usage() {
  std::fprintf(stderr, "usage: quorl demo [-o FILE.png]\n");
  return 2;
}

void demo_geometry() {
  const LLine hem(LPoint(0, 100), LPoint(200, 100));
  LPoint crossing;
  if (hem.Intersect(LPoint(50, 0), LPoint(50, 300), crossing))
    std::printf("geometry: the hem line meets the centre front at (%.1f, %.1f)\n", crossing.x,
                crossing.y);
}

// A chart of two sizes and a formula read from it, printed in centimetres
// and in inches.
void demo_sizing() {
  LSizeTable chart;
  chart.AddGroup("M");
  chart.AddGroup("L");
  chart.AddItem("bust", 1);
  chart.SetData(LData(88.0 * LData::Precision * 10, LData::kCentimetre), 0, 0);
  chart.SetData(LData(96.0 * LData::Precision * 10, LData::kCentimetre), 1, 0);
  LFormula::pSizeTable = &chart;
  LFormula quarter("front width");
  quarter.AddItem();  // bust / 4
  for (int g = 0; g < chart.GetGroupNum(); ++g) {
    LData cm = quarter.Value(g, 0);
    std::printf("sizing: %s of size %s = %s", quarter.m_strName.GetString(), chart.GetGroupName(g),
                cm.GetData());
    LData inch(cm.m_dValue, LData::kInch);
    std::printf(" = %s\n", inch.GetData());
  }
  LFormula::pSizeTable = nullptr;
}

// Draws a panel outline and its label into a bitmap and saves it as PNG.
bool demo_picture(const char* path) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 320, 200);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, 320, 200, WHITENESS);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 160));
  HBRUSH brush = CreateSolidBrush(RGB(200, 220, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  const POINT panel[] = {{40, 20}, {280, 20}, {300, 180}, {20, 180}};
  Polygon(dc, panel, 4);
  const POINT hem[] = {{20, 180}, {120, 150}, {200, 210}, {300, 180}};
  PolyBezier(dc, hem, 4);
  SetBkMode(dc, TRANSPARENT);
  RECT label = {60, 80, 300, 140};
  DrawTextA(dc, "front panel\n前片", -1, &label, DT_NOCLIP);
  const bool saved = quorl::SaveDCAsPng(dc, path);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBitmap);
  DeleteObject(brush);
  DeleteObject(pen);
  DeleteObject(bitmap);
  DeleteDC(dc);
  if (saved) std::printf("picture: drew a panel with its label into %s\n", path);
  return saved;
}

bool demo_record_file() {
  HANDLE file = quorl::CreateMemoryFile();
  const DWORD flags[] = {1, 2, 16};
  for (DWORD f : flags)
    if (!SaveTypeFlagToFile(file, f)) return CloseHandle(file), false;
  const std::size_t bytes = quorl::MemoryFileContents(file).size();
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  DWORD read = 0, last = 0;
  while (LoadTypeFlagFromFile(file, last)) ++read;
  CloseHandle(file);
  std::printf("records: wrote %zu bytes of type flags and read back %u, the last %u\n", bytes,
              static_cast<unsigned>(read), static_cast<unsigned>(last));
  return read == 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "demo") != 0) return usage();
  std::string png = "quorl-demo.png";
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
      png = argv[++i];
    else
      return usage();
  }
  demo_geometry();
  demo_sizing();
  const bool ok = demo_picture(png.c_str()) && demo_record_file();
  if (!ok) std::fprintf(stderr, "quorl: the demo failed\n");
  return ok ? 0 : 1;
}
