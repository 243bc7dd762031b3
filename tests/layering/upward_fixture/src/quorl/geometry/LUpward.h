// A geometry header that reaches up into the model: the layering check
// must refuse it.
#pragma once

#include <quorl/model/LLayer.h>
