// OpenGL rendering contexts on device contexts, with the WGL calls' names
// and meanings. A context renders into an off-screen buffer that mirrors
// the bitmap of the device context it is current on:
//
// - wglMakeCurrent(hdc, hglrc) loads the picture of hdc's bitmap into the
//   context's colour buffer (every time it is called, also when the
//   context was current already), so OpenGL draws over what the device
//   context shows;
// - glFlush and glFinish, called through <quorl/platform/gl.h>, copy the
//   frame back into the bitmap, so GDI and the host see the result. Only
//   they do: releasing a context copies nothing, so GDI drawing made after
//   the last glFlush survives.
//
// Contexts are single-buffered, have 8-bit red, green, blue and alpha, a
// depth buffer and a stencil buffer, and speak desktop OpenGL with the
// compatibility profile. Display lists and textures belong to their
// context; contexts share none.
//
// A host makes a context on a window DC or on a memory DC with a bitmap
// selected into it the same way:
//
//   PIXELFORMATDESCRIPTOR pfd = {};
//   pfd.nSize = sizeof pfd;  pfd.nVersion = 1;
//   pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
//   pfd.iPixelType = PFD_TYPE_RGBA;  pfd.cColorBits = 32;
//   pfd.cDepthBits = 24;  pfd.cStencilBits = 1;
//   int format = ChoosePixelFormat(hdc, &pfd);  // 0: no OpenGL here
//   SetPixelFormat(hdc, format, &pfd);
//   HGLRC rc = wglCreateContext(hdc);
//   wglMakeCurrent(hdc, rc);  // ... draw ...  glFlush();
//   wglMakeCurrent(nullptr, nullptr);  wglDeleteContext(rc);
//
// The current context is per thread. Where OpenGL cannot be had (no EGL
// driver), ChoosePixelFormat returns 0 and wglCreateContext null.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

struct HGLRC__;
using HGLRC = HGLRC__*;

struct PIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");
using LPPIXELFORMATDESCRIPTOR = PIXELFORMATDESCRIPTOR*;

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_STEREO = 0x00000002;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_DRAW_TO_BITMAP = 0x00000008;
constexpr DWORD PFD_SUPPORT_GDI = 0x00000010;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr DWORD PFD_GENERIC_FORMAT = 0x00000040;
constexpr DWORD PFD_NEED_PALETTE = 0x00000080;
constexpr DWORD PFD_NEED_SYSTEM_PALETTE = 0x00000100;
constexpr DWORD PFD_SWAP_EXCHANGE = 0x00000200;
constexpr DWORD PFD_SWAP_COPY = 0x00000400;
constexpr DWORD PFD_SWAP_LAYER_BUFFERS = 0x00000800;
constexpr DWORD PFD_GENERIC_ACCELERATED = 0x00001000;
constexpr DWORD PFD_SUPPORT_DIRECTDRAW = 0x00002000;
constexpr DWORD PFD_DEPTH_DONTCARE = 0x20000000;
constexpr DWORD PFD_DOUBLEBUFFER_DONTCARE = 0x40000000;
constexpr DWORD PFD_STEREO_DONTCARE = 0x80000000;

constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_TYPE_COLORINDEX = 1;

constexpr BYTE PFD_MAIN_PLANE = 0;
constexpr BYTE PFD_OVERLAY_PLANE = 1;
constexpr BYTE PFD_UNDERLAY_PLANE = 0xFF;  // -1 in the signed byte of Win32

// The best format for the request, 1-based; 0 when ppfd is null, asks for
// colour-index pixels, or OpenGL is unavailable. A format that has fewer
// stencil or depth bits than asked for is chosen only when none has them.
QUORL_API int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* ppfd);
// Fills *ppfd (when nBytes holds it) with format iPixelFormat and returns
// the number of formats; 0 for an unknown format. With ppfd null, only
// the number of formats.
QUORL_API int DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes,
                                  LPPIXELFORMATDESCRIPTOR ppfd);
// Sets the format of hdc once; setting the same format again succeeds, a
// different one fails. A window DC sets the format of its window: every
// DC of that window has it.
QUORL_API BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* ppfd);
// The format set on hdc, 0 when none is.
QUORL_API int GetPixelFormat(HDC hdc);

// A context for hdc's pixel format; null when hdc has none or OpenGL is
// unavailable.
QUORL_API HGLRC wglCreateContext(HDC hdc);
// Deletes a context, releasing it first when it is current on this thread.
QUORL_API BOOL wglDeleteContext(HGLRC hglrc);
// hglrc null releases the current context. Else hdc must have hglrc's
// pixel format and a bitmap; its picture is loaded into the context. On
// failure no context is current.
QUORL_API BOOL wglMakeCurrent(HDC hdc, HGLRC hglrc);
QUORL_API HGLRC wglGetCurrentContext();
QUORL_API HDC wglGetCurrentDC();
