// The drawing-to-device mapping now lives with the geometry values; this
// path keeps working for hosts that include it from here.
#pragma once

#include <quorl/geometry/LyRgnPtMapForm.h>
