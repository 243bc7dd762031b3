// The typed pointer list now lives with the platform's containers; this
// path keeps working for hosts that include it from here.
#pragma once

#include <quorl/platform/LDB.h>
