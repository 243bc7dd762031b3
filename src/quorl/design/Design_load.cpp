// Loading designs. The file header and the section table are read here;
// every section's records are read by the library's own loaders, each from
// an in-memory file that holds just that section and must be used up
// exactly. The new design replaces the old only when every section loaded.
#include <quorl/design/Design.h>

#include <quorl/design/design_format_p.h>
#include <quorl/design/sizing_archive_p.h>

#include <quorl/persist/layer_section_p.h>
#include <quorl/persist/load_fault_p.h>
#include <quorl/platform/file.h>
#include <quorl/platform/memory.h>
#include <quorl/platform/out_of_memory_p.h>
#include <quorl/platform/whole_file.h>

#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace quorl {
namespace {

using namespace design_format;

// Every fault of the design's own framing passes here; always false.
bool framing_fault(const char* part, std::uint64_t offset, std::string reason) {
  detail::note_load_fault("", 0, std::move(reason));
  detail::place_load_fault(part, offset);
  return false;
}

template <class T>
T field_at(const BYTE* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

bool is(const BYTE* tag, const char (&expected)[4]) { return std::memcmp(tag, expected, 4) == 0; }

std::string tag_text(const BYTE* tag) {
  std::string text;
  for (int i = 0; i < 4; ++i)
    text += (tag[i] >= 0x20 && tag[i] < 0x7F) ? static_cast<char>(tag[i]) : '?';
  return text;
}

// A memory file holding one section's body, closed with the object.
class SectionFile {
 public:
  SectionFile(const BYTE* body, std::size_t size)
      : m_handle(CreateMemoryFile(std::vector<BYTE>(body, body + size))), m_size(size) {}
  ~SectionFile() { CloseHandle(m_handle); }
  SectionFile(const SectionFile&) = delete;
  SectionFile& operator=(const SectionFile&) = delete;
  HANDLE get() const { return m_handle; }
  // True when the loader used every byte; else notes what was left.
  bool UsedUp() const {
    const DWORD at = SetFilePointer(m_handle, 0, nullptr, FILE_CURRENT);
    if (at == m_size) return true;
    detail::note_load_fault(
        "", at, std::to_string(m_size - at) + " bytes follow the section's last record");
    return false;
  }

 private:
  HANDLE m_handle;
  std::size_t m_size;
};

// Frees a layer that did not load: its memory blocks are its owner's.
struct LayerDeleter {
  void operator()(LLayer* layer) const {
    GlobalFree(layer->m_hData1);
    GlobalFree(layer->m_hData2);
    delete layer;
  }
};

std::unique_ptr<LLayer> load_layer(const BYTE* body, std::size_t size) {
  SectionFile file(body, size);
  std::unique_ptr<LLayer, LayerDeleter> layer(new LLayer());
  if (!detail::load_layer_section(file.get(), *layer) || !file.UsedUp()) return nullptr;
  return std::unique_ptr<LLayer>(layer.release());
}

bool load_environment(const BYTE* body, std::size_t size, LEnviroment& env) {
  SectionFile file(body, size);
  return env.LoadFromFile(file.get()) && file.UsedUp();
}

bool load_archive(bool loaded) {
  return loaded || (detail::note_load_fault("", 0, "the archive cannot be read whole"), false);
}

bool load_unit(const BYTE* body, std::size_t size, double& mm) {
  if (size != kUnitBodyBytes) {
    detail::note_load_fault(
        "", 0,
        "the unit takes " + std::to_string(kUnitBodyBytes) + " bytes, not " + std::to_string(size));
    return false;
  }
  const double value = field_at<double>(body);
  if (!std::isfinite(value) || value <= 0) {
    detail::note_load_fault("", 0, "the unit is not a length above 0");
    return false;
  }
  mm = value;
  return true;
}

// What a design file holds, as the sections are read.
struct Sections {
  int layers = 0;
  bool environment = false, sizes = false, formulas = false, unit = false, background = false;
};

// The part of the design a section holds; null for an unknown tag. `seen`
// receives the flag of a part a design holds at most once.
const char* part_of(const BYTE* tag, Sections& s, bool*& seen, std::string& layerPart) {
  seen = nullptr;
  if (is(tag, kTagEnvironment)) return seen = &s.environment, "environment";
  if (is(tag, kTagSizeTable)) return seen = &s.sizes, "size table";
  if (is(tag, kTagFormulas)) return seen = &s.formulas, "formulas";
  if (is(tag, kTagUnit)) return seen = &s.unit, "unit";
  if (is(tag, kTagBackground)) return seen = &s.background, "background layer";
  if (!is(tag, kTagLayer)) return nullptr;
  layerPart = "layer " + std::to_string(++s.layers);
  return layerPart.c_str();
}

bool load_section(const BYTE* tag, const BYTE* body, std::size_t size, Design& design,
                  std::unique_ptr<LLayer>& background, double& mm) {
  if (is(tag, kTagEnvironment)) return load_environment(body, size, design.Environment());
  if (is(tag, kTagSizeTable))
    return load_archive(DecodeSizeTable({body, body + size}, design.SizeTable()));
  if (is(tag, kTagFormulas))
    return load_archive(DecodeFormulas({body, body + size}, design.Formulas()));
  if (is(tag, kTagUnit)) return load_unit(body, size, mm);
  std::unique_ptr<LLayer> layer = load_layer(body, size);
  if (!layer) return false;
  if (is(tag, kTagBackground))
    background = std::move(layer);
  else
    design.Layers().push_back(std::move(layer));
  return true;
}

bool load_design(const BYTE* bytes, std::size_t size, Design& design) {
  if (size < kFileHeaderBytes || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
    return framing_fault("header", 0, "this is not a design file");
  const WORD major = field_at<WORD>(bytes + kVersionAt);
  if (major != kMajor)
    return framing_fault(
        "header", kVersionAt,
        "format version " + std::to_string(major) + " is not one this library reads");
  const DWORD count = field_at<DWORD>(bytes + kSectionCountAt);
  std::uint64_t at = kFileHeaderBytes;
  Sections sections;
  std::unique_ptr<LLayer> background;
  double mm = kDefaultMillimetresPerUnit;
  for (DWORD i = 0; i < count; ++i) {
    if (size - at < kSectionHeaderBytes)
      return framing_fault("section table", at, "section " + std::to_string(i + 1) + " is missing");
    const BYTE* tag = bytes + at;
    const DWORD bodyBytes = field_at<DWORD>(tag + 4);
    const std::uint64_t body = at + kSectionHeaderBytes;
    if (size - body < bodyBytes)
      return framing_fault("section table", at,
                           "section \"" + tag_text(tag) + "\" runs past the end");
    bool* seen = nullptr;
    std::string layerPart;
    const char* part = part_of(tag, sections, seen, layerPart);
    if (!part)
      return framing_fault("section table", at, "unknown section \"" + tag_text(tag) + "\"");
    if (seen && *seen) return framing_fault(part, at, "the design holds a second one");
    if (seen) *seen = true;
    if (!load_section(tag, bytes + body, bodyBytes, design, background, mm)) {
      detail::place_load_fault(part, body);
      return false;
    }
    at = body + bodyBytes;
  }
  if (at != size)
    return framing_fault("section table", at,
                         std::to_string(size - at) + " bytes follow the last section");
  design.SetBackground(std::move(background));
  design.SetMillimetresPerUnit(mm);
  return true;
}

// Notes a fault of the file as a whole (it cannot be opened, read, or is
// too large); always 0.
int file_fault(std::string reason) {
  detail::note_load_fault("", 0, std::move(reason));
  detail::place_load_fault("file", 0);
  return 0;
}

}  // namespace

int Design::Load(const BYTE* bytes, std::size_t size) {
  detail::LoadScope scope;
  if (!bytes && size > 0) return file_fault("no bytes to read");
  // Memory running out fails the load, as it fails every loader's.
  try {
    Design loaded;
    const bool ok = load_design(bytes, size, loaded);
    if (ok) Adopt(loaded);
    scope.Done(ok);
    return ok;
  } catch (const std::bad_alloc&) {
    detail::note_out_of_memory_fault();
    return detail::out_of_memory();
  }
}

int Design::Load(const char* path) {
  detail::LoadScope scope;
  std::vector<BYTE> bytes;
  std::string why;
  if (!ReadWholeFile(path, kMaxFileBytes, bytes, &why)) return file_fault(why);
  const int loaded = Load(bytes.data(), bytes.size());
  scope.Done(loaded);
  return loaded;
}

int Design::Load(HANDLE file) {
  detail::LoadScope scope;
  std::vector<BYTE> bytes;
  BYTE chunk[64 * 1024];
  for (DWORD got = 1; got > 0;) {
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr))
      return file_fault("the file cannot be read");
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > kMaxFileBytes) return file_fault("it is larger than a design file can be");
  }
  const int loaded = Load(bytes.data(), bytes.size());
  scope.Done(loaded);
  return loaded;
}

}  // namespace quorl
