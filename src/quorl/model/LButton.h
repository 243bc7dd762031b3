// LButton: a region that the host treats as a control. It is a closed
// region in every respect and differs only in its class type.
#pragma once

#include <quorl/export.h>
#include <quorl/model/LRgn.h>

class QUORL_API LButton : public LRgn {
 public:
  explicit LButton(LLayer* pLayer);
  ~LButton() override;
  LButton& operator=(const LButton& b);

  unsigned int GetClassType() override;
};
