// The umbrella header: every public header of the library. The OpenGL
// header of the platform layer is not among them; include it where GL is
// called.
#pragma once

#include <quorl/export.h>

#include <quorl/geometry/GaussSolve.h>
#include <quorl/geometry/LArc.h>
#include <quorl/geometry/LArcLines.h>
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/LBox.h>
#include <quorl/geometry/LLine.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LRect.h>
#include <quorl/geometry/LSize.h>

#include <quorl/model/LDB.h>

#include <quorl/platform/CArray.h>
#include <quorl/platform/CPtrArray.h>
#include <quorl/platform/CString.h>
#include <quorl/platform/CStringArray.h>
#include <quorl/platform/file.h>
#include <quorl/platform/memory.h>
#include <quorl/platform/messages.h>
#include <quorl/platform/mfc_types.h>
#include <quorl/platform/win32.h>
