// Saving and loading a layer: the extended layer stream carries the
// layer's points, curves and regions together with the textures and
// surfaces they wear, through a file handle the host opened.
#include <quorl/quorl.h>

#include "polygon.h"

#include <cstdio>

namespace {

// The format version every record is stamped with.
constexpr unsigned short kStamp1 = 1, kStamp2 = 0;

// A triangle in a named fabric.
void Draw(LLayer& layer) {
  Polygon(layer, {{0, 0}, {60, 0}, {30, 40}})->m_pTexture->m_strName = "denim";
}

// Writes the layer to a new file beside path and renames it over path
// only when every record was written: a failed save leaves path as it was.
bool Save(LLayer& layer, const char* path) {
  char temporary[256];
  std::snprintf(temporary, sizeof temporary, "%s.part", path);
  HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool written = layer.SaveToFileEx(file, kStamp1, kStamp2) != 0;
  // CloseHandle reports a write that failed after the last call returned.
  const bool closed = CloseHandle(file) != 0;
  if (!written || !closed) return std::remove(temporary), false;
  return std::rename(temporary, path) == 0;
}

bool Load(LLayer& layer, const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool loaded = layer.LoadFromFileEx(file) != 0;
  CloseHandle(file);
  return loaded;
}

}  // namespace

int main() {
  {
    LLayer layer;
    Draw(layer);
    if (!Save(layer, "triangle.layer")) return std::puts("the save failed"), 1;
  }
  std::printf("saved; textures still registered: %d\n", LLayer::DBTexture.GetSize());

  LLayer loaded;  // loading expects an empty layer
  if (!Load(loaded, "triangle.layer")) return std::puts("the load failed"), 1;
  LRgn* r = loaded.m_aRgns[0];
  std::printf("loaded: points %d, curves %d, regions %d\n", loaded.m_aPoints.GetSize(),
              loaded.m_aCurves.GetSize(), loaded.m_aRgns.GetSize());
  std::printf("its region wears '%s'; textures registered: %d\n",
              r->m_pTexture->m_strName.GetString(), LLayer::DBTexture.GetSize());
  return 0;
}
