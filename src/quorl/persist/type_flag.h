// Type flags: the 32-bit type word a layer writes before an object's record.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

// Writes the 4 bytes of dwFlag at the handle's position; non-zero on success.
QUORL_API int SaveTypeFlagToFile(void* hFile, DWORD dwFlag);
// Reads 4 bytes into dwFlag; non-zero when all four were read.
QUORL_API int LoadTypeFlagFromFile(void* hFile, DWORD& dwFlag);
