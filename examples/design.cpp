// A whole design in one file: its layers, lighting environment, size
// table and formulas saved together, and loaded back.
#include <quorl/quorl.h>

#include "polygon.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A square region of side units on its own layer.
std::unique_ptr<LLayer> SquareLayer(const char* name, double side) {
  auto layer = std::make_unique<LLayer>();
  layer->m_strName = name;
  Polygon(*layer, {{0, 0}, {side, 0}, {side, side}, {0, side}});
  return layer;
}

}  // namespace

int main() {
  {
    quorl::Design design;  // owns its layers, environment, size table and formulas
    design.Layers().push_back(SquareLayer("front", 100));
    design.Layers().push_back(SquareLayer("pocket", 30));
    design.Environment().m_crAmbient = RGB(0, 0, 0);
    LSizeTable& sizes = design.SizeTable();
    sizes.AddGroup("M");
    sizes.AddItem("bust", 1);
    sizes.SetData(LData(900 * LData::Precision, LData::kCentimetre), 0, 0);
    design.Formulas().emplace_back("front width");
    design.TellModule();  // the formulas read this design's size table from now on
    design.Formulas()[0].AddItem();
    design.SetMillimetresPerUnit(0.5);

    std::string why;
    if (!design.Save("shirt.quorl", &why))
      return std::printf("the save failed: %s\n", why.c_str()), 1;
  }

  quorl::Design loaded;
  if (!loaded.Load("shirt.quorl")) {
    std::printf("the load failed: %s\n", quorl::LastLoadFault()->Describe().c_str());
    return 1;
  }
  loaded.TellModule();  // layer list, background layer, environment, size table
  std::printf("layers:");
  for (const auto& layer : loaded.Layers())
    std::printf(" %s (%d regions)", layer->m_strName.GetString(), layer->m_aRgns.GetSize());
  std::printf("\none unit is %.1f mm; ambient light RGB(%d, %d, %d)\n", loaded.MillimetresPerUnit(),
              GetRValue(loaded.Environment().m_crAmbient),
              GetGValue(loaded.Environment().m_crAmbient),
              GetBValue(loaded.Environment().m_crAmbient));
  LFormula& front = loaded.Formulas()[0];
  const std::string width = front.Value(-1, 0).GetData();
  std::printf("%s for size %s: %s\n", front.m_strName.GetString(),
              loaded.SizeTable().GetGroupName(0), width.c_str());

  // A damaged file is refused as a whole, and the fault says where.
  std::vector<BYTE> bytes;
  loaded.Save(bytes);
  bytes.resize(bytes.size() - 10);  // cut short
  quorl::Design damaged;
  if (!damaged.Load(bytes.data(), bytes.size()))
    std::printf("refused: %s\n", quorl::LastLoadFault()->Describe().c_str());
  return 0;
}
