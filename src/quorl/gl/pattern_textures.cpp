// The upload of a dye's OpenGL image, and the pattern textures kept between
// renderings, by dye and context, each with a copy of the pixels it holds.
#include <quorl/gl/pattern_textures_p.h>

#include <quorl/fill/LDye.h>
#include <quorl/gl/gl_context_p.h>
#include <quorl/platform/gl.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

// The copies of the kept images stay within this many bytes; a pattern
// that does not fit is uploaded for each pass as before.
constexpr std::size_t kKeptBytes = std::size_t{64} << 20;
// A texture that no layer rendering of its context has bound for this
// many of them is deleted.
constexpr unsigned kKeptFrames = 256;

struct KeptTexture {
  GLuint name = 0;
  LONG cx = 0, cy = 0;
  std::vector<BYTE> pixels;  // what the texture holds
  unsigned lastUsed = 0;
};

struct KeptPatterns {
  std::map<std::pair<const LDye*, HGLRC>, KeptTexture> textures;
  std::size_t bytes = 0;
  unsigned frame = 0;
};

KeptPatterns& kept() {
  static KeptPatterns patterns;
  return patterns;
}

bool module_context(HGLRC rc) {
  const quorl::detail::OpenGLHandles& g = quorl::detail::GlHandles();
  return rc && (rc == g.hRC || rc == g.hMemRC);
}

}  // namespace

namespace quorl::detail {

void UploadPatternImage(const LDye& d, const void* pixels) {
  glTexImage2D(GL_TEXTURE_2D, 0, 4, d.m_szTexture.cx, d.m_szTexture.cy, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixels);
}

bool BindKeptPattern(const LDye& d, const void* pixels) {
  const HGLRC context = wglGetCurrentContext();
  if (!module_context(context)) return false;
  KeptPatterns& all = kept();
  const std::size_t size = static_cast<std::size_t>(d.m_szTexture.cx) * 4 * d.m_szTexture.cy;
  const auto found = all.textures.find({&d, context});
  KeptTexture* texture = found != all.textures.end() ? &found->second : nullptr;
  if (texture && texture->cx == d.m_szTexture.cx && texture->cy == d.m_szTexture.cy &&
      std::memcmp(texture->pixels.data(), pixels, size) == 0) {
    texture->lastUsed = all.frame;
    glBindTexture(GL_TEXTURE_2D, texture->name);
    return true;
  }
  const std::size_t held = texture ? texture->pixels.size() : 0;
  if (all.bytes - held + size > kKeptBytes) return false;
  // The pixels go into a new texture: re-specifying the kept one while
  // queued drawing still reads it would make the rasteriser finish all of
  // that drawing first. Drawing queued with the old one still sees it.
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) return false;
  if (texture) glDeleteTextures(1, &texture->name);
  if (!texture) texture = &all.textures[{&d, context}];
  glBindTexture(GL_TEXTURE_2D, name);
  UploadPatternImage(d, pixels);
  const auto* bytes = static_cast<const BYTE*>(pixels);
  texture->name = name;
  texture->cx = d.m_szTexture.cx;
  texture->cy = d.m_szTexture.cy;
  texture->pixels.assign(bytes, bytes + size);
  texture->lastUsed = all.frame;
  all.bytes = all.bytes - held + size;
  return true;
}

void ForgetUnusedPatterns() {
  KeptPatterns& all = kept();
  ++all.frame;
  const HGLRC context = wglGetCurrentContext();
  for (auto it = all.textures.begin(); it != all.textures.end();) {
    if (it->first.second == context && all.frame - it->second.lastUsed > kKeptFrames) {
      glDeleteTextures(1, &it->second.name);
      all.bytes -= it->second.pixels.size();
      it = all.textures.erase(it);
    } else {
      ++it;
    }
  }
}

void ForgetKeptPatterns() {
  KeptPatterns& all = kept();
  all.textures.clear();
  all.bytes = 0;
}

}  // namespace quorl::detail
