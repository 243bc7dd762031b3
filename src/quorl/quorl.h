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
#include <quorl/geometry/LRCoord.h>
#include <quorl/geometry/LRect.h>
#include <quorl/geometry/LSize.h>
#include <quorl/geometry/LSpline.h>

#include <quorl/platform/LDB.h>

#include <quorl/platform/CArchive.h>
#include <quorl/platform/CArray.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/CGdiObject.h>
#include <quorl/platform/CPtrArray.h>
#include <quorl/platform/CString.h>
#include <quorl/platform/CStringArray.h>
#include <quorl/platform/file.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/memory.h>
#include <quorl/platform/messages.h>
#include <quorl/platform/mfc_types.h>
#include <quorl/platform/png.h>
#include <quorl/platform/wgl.h>
#include <quorl/platform/win32.h>

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/fill/LTexturePiece.h>
#include <quorl/fill/bitmap.h>
#include <quorl/persist/type_flag.h>
#include <quorl/sizing/LData.h>
#include <quorl/sizing/LFormula.h>
#include <quorl/sizing/LSizeTable.h>

#include <quorl/geometry/LyRgnPtMapForm.h>
#include <quorl/model/LButton.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/platform/window.h>

#include <quorl/gl/opengl.h>
#include <quorl/gl/tiled_render.h>

#include <quorl/surface/LBezierSurface.h>
#include <quorl/surface/LEnviroment.h>
#include <quorl/surface/LLight.h>
#include <quorl/surface/LRow.h>
#include <quorl/surface/LSOMSeg.h>
#include <quorl/surface/LSurface.h>

#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LLayerUndo.h>
#include <quorl/model/LObjRecord.h>
#include <quorl/model/LRecordable.h>
#include <quorl/module/module.h>

#include <quorl/design/Design.h>
#include <quorl/pattern_export/pattern_export.h>
#include <quorl/persist/load_fault.h>
#include <quorl/platform/whole_file.h>
