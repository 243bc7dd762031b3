// LButton: a region that the host treats as a control. It is a closed
// region in every respect and differs only in its class type.
#pragma once

#include <quorl/export.h>
#include <quorl/model/LRgn.h>

class QUORL_API LButton : public LRgn {
 public:
  // A closed region of the button's class type, appended to pLayer's
  // regions when pLayer is not null.
  explicit LButton(LLayer* pLayer);
  ~LButton() override;
  // The region's assignment: the type word and the centre.
  LButton& operator=(const LButton& b);

  // The button's class type word.
  unsigned int GetClassType() override;
};
