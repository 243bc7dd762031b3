// Movable global memory: the blocks in which bitmaps, layer data and
// pattern images travel between the host and the library. A handle names a
// block; the block's bytes are reached only between GlobalLock and
// GlobalUnlock. Every block is movable whatever the flags say.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

using HGLOBAL = void*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// The largest block a 32-bit host could hold; larger requests fail.
constexpr SIZE_T kGlobalMaxBytes = 0x7FFFFFFF;

// Null when the block cannot be made (no exception leaves the library).
QUORL_API HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// Resizes in place and returns hMem; bytes beyond the old size are zero
// with GMEM_ZEROINIT. On failure returns null and hMem is unchanged.
QUORL_API HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
// The block's bytes; null for a null or freed handle or an empty block.
QUORL_API LPVOID GlobalLock(HGLOBAL hMem);
// Non-zero while the block is still locked after this call.
QUORL_API BOOL GlobalUnlock(HGLOBAL hMem);
// The block's size in bytes; 0 for a null or freed handle.
QUORL_API SIZE_T GlobalSize(HGLOBAL hMem);
// Null on success; hMem itself when it is not a live block.
QUORL_API HGLOBAL GlobalFree(HGLOBAL hMem);
