// Pattern images kept as textures of the module's contexts from one
// rendering to the next, so that a pass whose dye's pixels have not
// changed binds the texture that already holds them instead of uploading
// them again.
#pragma once

class LDye;

namespace quorl::detail {

// Specifies the current 2-D texture as the dye's OpenGL image (pixels:
// m_szTexture.cx x m_szTexture.cy RGBA bytes, rows tightly packed, with
// the unpack alignment 1).
void UploadPatternImage(const LDye& d, const void* pixels);

// Binds, as the current 2-D texture, one that holds the dye's OpenGL image
// (pixels: m_szTexture.cx x m_szTexture.cy RGBA bytes, rows tightly
// packed): the texture kept for the dye in the current context when it
// holds these very pixels, else a new one they are uploaded into, kept in
// its place. False, with nothing bound, outside the module's contexts or
// when the kept images would grow past their budget: the caller uploads.
bool BindKeptPattern(const LDye& d, const void* pixels);

// A layer rendering has ended: the textures of the current context that
// no rendering has bound for a while are deleted.
void ForgetUnusedPatterns();

// The module's contexts are about to go, and every texture with them.
void ForgetKeptPatterns();

}  // namespace quorl::detail
