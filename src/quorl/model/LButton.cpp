// LButton: a closed region with the class type of a control.
#include <quorl/model/LButton.h>

namespace {
constexpr unsigned int kButtonClassType = 0x79;
}  // namespace

LButton::LButton(LLayer* pLayer) : LRgn(pLayer, kRgnClosed) {}

LButton::~LButton() = default;

LButton& LButton::operator=(const LButton& b) {
  LRgn::operator=(b);
  return *this;
}

unsigned int LButton::GetClassType() { return kButtonClassType; }
