// Size tables and formulas: a size chart of three sizes, and two pattern
// measurements computed from it for every size.
#include <quorl/quorl.h>

#include <cstdio>
#include <string>

int main() {
  // Lengths are held in millimetres times LData::Precision, whatever
  // unit they print in; a value's kind says how it prints.
  const auto cm = [](double v) { return LData(v * 10 * LData::Precision, LData::kCentimetre); };
  LSizeTable chart;
  for (const char* size : {"S", "M", "L"}) chart.AddGroup(size);
  for (const char* item : {"bust", "hip"}) chart.AddItem(item, 1);
  const double measures[3][2] = {{84, 90}, {90, 96}, {96, 102}};
  for (int g = 0; g < 3; ++g)
    for (int j = 0; j < 2; ++j) chart.SetData(cm(measures[g][j]), g, j);
  chart.m_nCurGroup = 1;  // M

  // Every formula reads the one table the library is told of.
  LFormula::pSizeTable = &chart;
  LFormula front("front width");
  front.AddItem();  // the first item (bust) divided by 4
  LFormula hem("hem width");
  hem.AddItem();
  hem.m_strItem[0] = "hip";
  hem.m_dataConst = cm(2);  // plus 2 cm of ease

  // A value's text form lives in one buffer that the next one reuses:
  // copy it (or print it) before asking for another.
  const auto text = [](const LData& d) { return std::string(d.GetData()); };
  for (int g = 0; g < chart.GetGroupNum(); ++g) {
    const std::string bust = text(chart.GetData(g, 0));
    const std::string width = text(front.Value(g, 0));
    const std::string hemWidth = text(hem.Value(g, 0));
    std::printf("%s: bust %s, front width %s, hem width %s\n", chart.GetGroupName(g), bust.c_str(),
                width.c_str(), hemWidth.c_str());
  }
  // GetText shows the value last computed: compute the current size's.
  hem.Value(-1, 0);
  std::printf("%s\n", hem.GetText());
  LFormula::pSizeTable = nullptr;
  return 0;
}
