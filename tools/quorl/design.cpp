// Saving and loading designs. A file is checked record by record before
// anything is built (design_scan.cpp); then each section is loaded through
// the library's own loaders from an in-memory file that holds just that
// section, and must be used up exactly. The new design replaces the
// caller's only when every section loaded.
#include "design.h"

#include "design_format.h"
#include "design_sizing.h"

#include <quorl/fill/LTexturePiece.h>
#include <quorl/model/LButton.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/module/module.h>
#include <quorl/persist/type_flag.h>
#include <quorl/platform/file.h>
#include <quorl/platform/memory.h>

#include <cstdio>
#include <cstring>

namespace quorl::design {
namespace {

// The design whose parts the library was told last.
const Design* s_toldDesign = nullptr;

// --- in-memory files ----------------------------------------------------------

// A memory file for a section, closed with the object.
class MemoryFile {
 public:
  explicit MemoryFile(std::vector<BYTE> initial = {}) : m_handle(quorl::CreateMemoryFile(std::move(initial))) {}
  ~MemoryFile() { CloseHandle(m_handle); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  HANDLE get() const { return m_handle; }
  std::vector<BYTE> Contents() const { return quorl::MemoryFileContents(m_handle); }
  DWORD Position() const { return SetFilePointer(m_handle, 0, nullptr, FILE_CURRENT); }

 private:
  HANDLE m_handle;
};

bool PutWord(HANDLE file, DWORD v) {
  DWORD written = 0;
  return WriteFile(file, &v, sizeof v, &written, nullptr) && written == sizeof v;
}

bool GetWord(HANDLE file, DWORD& v) {
  DWORD read = 0;
  return ReadFile(file, &v, sizeof v, &read, nullptr) && read == sizeof v;
}

void Append(std::vector<BYTE>& to, const void* p, std::size_t n) {
  const auto* b = static_cast<const BYTE*>(p);
  to.insert(to.end(), b, b + n);
}

void AppendWord(std::vector<BYTE>& to, DWORD v) { Append(to, &v, sizeof v); }

// --- saving ---------------------------------------------------------------------

// The registry indices in a layer stream's REGION records depend on what
// else the process holds; the layer's own lists (the indices after each
// record) say which texture and surface a region wears. A design stores
// them as -1, absent, so that a design saves to the same bytes whatever
// was loaded before it.
bool ForgetRegistryIndices(std::vector<BYTE>& body) {
  LayerOutline layer;
  DesignFault fault;
  if (!ScanLayerSection(body, layer, fault)) return false;
  constexpr std::size_t kRegistryIndices = 24, kRegistryIndexBytes = 8;
  for (const std::uint64_t at : layer.regionRecords)
    std::memset(body.data() + at + kRegistryIndices, 0xFF, kRegistryIndexBytes);
  return true;
}

DWORD ClassOf(LRgn& r) {
  if (dynamic_cast<LTexturePiece*>(&r)) return kClassTexturePiece;
  return dynamic_cast<LButton*>(&r) ? kClassButton : kClassRegion;
}

// A layer section: the class of every region, the extended layer stream,
// then the text blocks (type flag and TEXT record each).
bool EncodeLayer(LLayer& layer, std::vector<BYTE>& bytes) {
  MemoryFile file;
  DWORD regions = 0;
  for (int i = 0; i < layer.m_aRgns.GetSize(); ++i) regions += layer.m_aRgns[i] != nullptr;
  if (!PutWord(file.get(), regions)) return false;
  for (int i = 0; i < layer.m_aRgns.GetSize(); ++i)
    if (LRgn* r = layer.m_aRgns[i]; r && !PutWord(file.get(), ClassOf(*r))) return false;
  if (!layer.SaveToFileEx(file.get(), kStamp1, kStamp2)) return false;
  DWORD blocks = 0;
  for (int i = 0; i < layer.m_aTextBlocks.GetSize(); ++i) blocks += layer.m_aTextBlocks[i] != nullptr;
  if (!PutWord(file.get(), blocks)) return false;
  for (int i = 0; i < layer.m_aTextBlocks.GetSize(); ++i) {
    LTextBlock* b = layer.m_aTextBlocks[i];
    if (b && !(SaveTypeFlagToFile(file.get(), b->m_dwType) && b->SaveToFile(file.get(), kStamp1, kStamp2)))
      return false;
  }
  bytes = file.Contents();
  return ForgetRegistryIndices(bytes);
}

void AppendSection(std::vector<BYTE>& to, const char (&tag)[4], const std::vector<BYTE>& body) {
  Append(to, tag, sizeof tag);
  AppendWord(to, static_cast<DWORD>(body.size()));
  Append(to, body.data(), body.size());
}

// --- loading --------------------------------------------------------------------

// A region the stream brought back as a plain region becomes a button: the
// button takes the region's place in the layer and in its border curves'
// lists, its type word, centre, texture and surface.
void MakeButton(LLayer& layer, int i) {
  LRgn* plain = layer.m_aRgns[i];
  auto* button = new LButton(&layer);  // appended last
  layer.m_aRgns.RemoveAt(layer.m_aRgns.GetSize() - 1);
  layer.m_aRgns.SetAt(i, button);
  button->LRgn::operator=(*plain);
  button->SetTexture(plain->m_pTexture);
  button->SetSurface(plain->m_pSurface);
  for (int j = 0; j < plain->m_aBorder.GetSize(); ++j) {
    LCurve* c = plain->m_aBorder[j];
    button->m_aBorder.Add(c);
    c->m_aRgns.SetAt(c->m_aRgns.Find(plain), button);
  }
  plain->m_aBorder.RemoveAll();
  plain->m_pLayer = nullptr;
  delete plain;  // lets go of the texture and surface, which the button holds
  button->SetDirty(1);
  button->Build();
}

bool LoadClasses(HANDLE file, std::vector<DWORD>& classes) {
  DWORD regions = 0;
  if (!GetWord(file, regions)) return false;
  classes.resize(regions);  // the walk has checked the count against the bytes
  for (DWORD& cls : classes)
    if (!GetWord(file, cls)) return false;
  return true;
}

bool LoadTextBlocks(HANDLE file, LLayer& layer) {
  DWORD blocks = 0;
  if (!GetWord(file, blocks)) return false;
  for (DWORD i = 0; i < blocks; ++i) {
    DWORD flag = 0;
    if (!LoadTypeFlagFromFile(file, flag)) return false;
    auto* b = new LTextBlock();
    layer.m_aTextBlocks.Add(b);
    if (!b->LoadFromFile(file)) return false;
    b->m_dwType = flag;
  }
  return true;
}

// The stream brings texture pieces back as pieces and every other region
// as a plain region: each must be of the class the list names, and the
// buttons become buttons again.
bool ApplyClasses(LLayer& layer, const std::vector<DWORD>& classes) {
  if (classes.size() != static_cast<std::size_t>(layer.m_aRgns.GetSize())) return false;
  for (int i = 0; i < layer.m_aRgns.GetSize(); ++i) {
    const bool piece = dynamic_cast<LTexturePiece*>(layer.m_aRgns[i]) != nullptr;
    if (piece != (classes[i] == kClassTexturePiece)) return false;
    if (classes[i] == kClassButton) MakeButton(layer, i);
  }
  return true;
}

// A layer's two memory blocks are its host's: the design frees them
// before the layer goes.
void FreeBlocks(LLayer& layer) {
  GlobalFree(layer.m_hData1);
  GlobalFree(layer.m_hData2);
  layer.m_hData1 = layer.m_hData2 = nullptr;
}

std::unique_ptr<LLayer> LoadLayer(const std::vector<BYTE>& body) {
  MemoryFile file(body);
  auto layer = std::make_unique<LLayer>();
  std::vector<DWORD> classes;
  if (!LoadClasses(file.get(), classes) || !layer->LoadFromFileEx(file.get()) ||
      !LoadTextBlocks(file.get(), *layer) || !ApplyClasses(*layer, classes) ||
      file.Position() != body.size()) {
    FreeBlocks(*layer);
    return nullptr;
  }
  return layer;
}

bool LoadEnvironment(const std::vector<BYTE>& body, LEnviroment& env) {
  MemoryFile file(body);
  return env.LoadFromFile(file.get()) && file.Position() == body.size();
}

bool Is(const BYTE* tag, const char (&expected)[4]) { return std::memcmp(tag, expected, 4) == 0; }

// Loads one section of a file the scan found sound. False when the
// library refused it all the same.
bool LoadSection(const BYTE* tag, const std::vector<BYTE>& body, Design& design) {
  if (Is(tag, kTagEnvironment)) return LoadEnvironment(body, *design.environment);
  if (Is(tag, kTagSizeTable)) return DecodeSizeTable(body, design.sizes);
  if (Is(tag, kTagFormulas)) return DecodeFormulas(body, design.formulas);
  std::unique_ptr<LLayer> layer = LoadLayer(body);
  if (!layer) return false;
  if (Is(tag, kTagBackground))
    design.background = std::move(layer);
  else
    design.layers.push_back(std::move(layer));
  return true;
}

std::string SectionStep(const BYTE* tag, int layersSoFar) {
  if (Is(tag, kTagEnvironment)) return "environment";
  if (Is(tag, kTagSizeTable)) return "size table";
  if (Is(tag, kTagFormulas)) return "formulas";
  if (Is(tag, kTagBackground)) return "background layer";
  return "layer " + std::to_string(layersSoFar + 1);
}

std::string SystemReason(DWORD code) {
  switch (code) {
    case 2: return "no such file";
    case 3: return "no such folder";
    case 5: return "permission denied";
    default: return "the system reports error " + std::to_string(code);
  }
}

}  // namespace

// --- the design -----------------------------------------------------------------

Design::Design() : environment(std::make_unique<LEnviroment>()) {}

Design::~Design() {
  if (s_toldDesign == this) {
    AfxTellDllLayerArray(nullptr, nullptr, nullptr);
    AfxTellDllBkgndLayer(nullptr);
    AfxTellDllEnviroment(nullptr);
    s_toldDesign = nullptr;
  }
  if (LFormula::pSizeTable == &sizes) LFormula::pSizeTable = nullptr;
  for (auto& layer : layers)
    if (layer) FreeBlocks(*layer);
  if (background) FreeBlocks(*background);
}

void Design::TellModule() {
  m_layerList.RemoveAll();
  for (auto& layer : layers) m_layerList.Add(layer.get());
  AfxTellDllLayerArray(&m_layerList, &m_records, &m_curRecord);
  AfxTellDllBkgndLayer(background.get());
  AfxTellDllEnviroment(environment.get());
  LFormula::pSizeTable = &sizes;
  s_toldDesign = this;
}

bool EncodeDesign(Design& design, std::vector<BYTE>& bytes, std::string& error) {
  std::vector<BYTE> out;
  DWORD sections = 0;
  Append(out, kMagic, sizeof kMagic);
  const WORD version[2] = {kFormatMajor, kFormatMinor};
  Append(out, version, sizeof version);
  AppendWord(out, 0);  // the section count, set at the end

  std::vector<BYTE> body;
  {
    MemoryFile env;
    if (!design.environment->SaveToFile(env.get(), kStamp1, kStamp2)) return error = "the environment", false;
    AppendSection(out, kTagEnvironment, env.Contents());
    ++sections;
  }
  if (!EncodeSizeTable(design.sizes, body)) return error = "the size table", false;
  AppendSection(out, kTagSizeTable, body), ++sections;
  if (!EncodeFormulas(design.formulas, body)) return error = "the formulas", false;
  AppendSection(out, kTagFormulas, body), ++sections;
  if (design.background) {
    if (!EncodeLayer(*design.background, body)) return error = "the background layer", false;
    AppendSection(out, kTagBackground, body), ++sections;
  }
  for (std::size_t i = 0; i < design.layers.size(); ++i) {
    if (!EncodeLayer(*design.layers[i], body)) return error = "layer " + std::to_string(i + 1), false;
    AppendSection(out, kTagLayer, body), ++sections;
  }
  std::memcpy(out.data() + 12, &sections, sizeof sections);
  bytes = std::move(out);
  return true;
}

bool SaveDesign(Design& design, const char* path, std::string& error) {
  std::vector<BYTE> bytes;
  if (!EncodeDesign(design, bytes, error)) {
    error = "cannot store " + error;
    return false;
  }
  const std::string temporary = std::string(path) + ".part";
  HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = "cannot create " + temporary + ": " + SystemReason(GetLastError());
    return false;
  }
  DWORD written = 0;
  const bool wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                     written == bytes.size();
  const bool closed = CloseHandle(file);
  if (!wrote || !closed || std::rename(temporary.c_str(), path) != 0) {
    std::remove(temporary.c_str());
    error = "cannot write " + std::string(path);
    return false;
  }
  return true;
}

namespace {

// Everything from the handle's position to its end.
bool ReadAll(HANDLE file, std::vector<BYTE>& bytes, DesignFault& fault) {
  std::vector<BYTE> read;
  BYTE chunk[65536];
  for (DWORD got = 1; got > 0;) {
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      fault = DesignFault{"file", "", read.size(), "it cannot be read"};
      return false;
    }
    read.insert(read.end(), chunk, chunk + got);
    if (read.size() > kMaxDesignBytes) {
      fault = DesignFault{"file", "", 0, "it is larger than a design file can be"};
      return false;
    }
  }
  bytes = std::move(read);
  return true;
}

}  // namespace

bool ReadWholeFile(const char* path, std::vector<BYTE>& bytes, DesignFault& fault) {
  HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    fault = DesignFault{"file", "", 0, "cannot open it: " + SystemReason(GetLastError())};
    return false;
  }
  const bool read = ReadAll(file, bytes, fault);
  CloseHandle(file);
  return read;
}

bool LoadDesign(const char* path, std::unique_ptr<Design>& design, DesignFault& fault) {
  std::vector<BYTE> bytes;
  return ReadWholeFile(path, bytes, fault) && LoadDesignBytes(bytes, design, fault);
}

bool LoadDesign(HANDLE file, std::unique_ptr<Design>& design, DesignFault& fault) {
  std::vector<BYTE> bytes;
  return ReadAll(file, bytes, fault) && LoadDesignBytes(bytes, design, fault);
}

bool LoadDesignBytes(const std::vector<BYTE>& bytes, std::unique_ptr<Design>& design, DesignFault& fault) {
  const DesignOutline outline = ScanDesign(bytes);
  if (outline.fault) {
    fault = *outline.fault;
    return false;
  }
  auto fresh = std::make_unique<Design>();
  for (const SectionOutline& section : outline.sections) {
    const BYTE* tag = bytes.data() + section.offset;
    const auto* body = tag + kSectionHeaderBytes;
    const std::string step = SectionStep(tag, static_cast<int>(fresh->layers.size()));
    if (!LoadSection(tag, std::vector<BYTE>(body, body + section.bytes), *fresh)) {
      fault = DesignFault{step, "", section.offset, "the section's records do not load"};
      return false;
    }
  }
  design = std::move(fresh);
  return true;
}

}  // namespace quorl::design
