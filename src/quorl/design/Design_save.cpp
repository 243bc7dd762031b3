// Saving designs: the file header, then one section per part of the
// design, each written by the library's own record writers.
#include <quorl/design/Design.h>

#include <quorl/design/design_format_p.h>
#include <quorl/design/sizing_archive_p.h>

#include <quorl/persist/layer_section_p.h>
#include <quorl/platform/file.h>
#include <quorl/platform/out_of_memory_p.h>
#include <quorl/platform/whole_file.h>

#include <cstring>
#include <new>
#include <string>

namespace quorl {
namespace {

using namespace design_format;

// The result is always false, which the savers returning int pass on as 0. A null why drops the
// reason.
bool fail(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

void append(std::vector<BYTE>& to, const void* p, std::size_t n) {
  const auto* b = static_cast<const BYTE*>(p);
  to.insert(to.end(), b, b + n);
}

template <class T>
void append_value(std::vector<BYTE>& to, T v) {
  append(to, &v, sizeof v);
}

// A section's body as a saver writes it to a memory file.
template <class Save>
bool section_body(std::vector<BYTE>& body, Save&& save) {
  HANDLE file = CreateMemoryFile();
  const bool saved = save(file);
  // The contents are copied out while the handle is still open. In the return the close comes
  // first, so the file is closed even when the save failed; body is overwritten in either case.
  body = MemoryFileContents(file);
  return CloseHandle(file) && saved;
}

// Builds the file in memory: the constructor lays down the header, each Section call appends tag,
// length and body, and Finish fills in the count. Finish moves the bytes out, so it must be the
// last call.
class DesignWriter {
 public:
  DesignWriter() {
    append(m_bytes, kMagic, sizeof kMagic);
    append_value<WORD>(m_bytes, kMajor);
    append_value<WORD>(m_bytes, kMinor);
    append_value<DWORD>(m_bytes, 0);  // the section count, set by Finish
  }
  void Section(const char (&tag)[4], const std::vector<BYTE>& body) {
    append(m_bytes, tag, sizeof tag);
    append_value<DWORD>(m_bytes, static_cast<DWORD>(body.size()));
    append(m_bytes, body.data(), body.size());
    ++m_sections;
  }
  std::vector<BYTE> Finish() {
    std::memcpy(m_bytes.data() + kSectionCountAt, &m_sections, sizeof m_sections);
    return std::move(m_bytes);
  }

 private:
  std::vector<BYTE> m_bytes;
  DWORD m_sections = 0;
};

bool layer_body(const LLayer& layer, std::vector<BYTE>& body) {
  return section_body(
      body, [&](HANDLE f) { return detail::save_layer_section(f, layer, kStamp1, kStamp2); });
}

}  // namespace

int Design::Save(std::vector<BYTE>& bytes, std::string* why) {
  // Memory running out fails the save, as it fails every saver's.
  try {
    return Encode(bytes, why);
  } catch (const std::bad_alloc&) {
    detail::out_of_memory();
    return fail(why, "memory ran out");
  }
}

// Each part is encoded into body, which is reused from section to section, and then appended to
// out. The caller's bytes are assigned only at the end, so a failure leaves them as they were. Two
// layers, no background and the default unit give five sections: environment, size table, formulas
// and the two layers.
int Design::Encode(std::vector<BYTE>& bytes, std::string* why) {
  DesignWriter out;
  std::vector<BYTE> body;
  if (!section_body(body, [&](HANDLE f) { return m_environment->SaveToFile(f, kStamp1, kStamp2); }))
    return fail(why, "cannot store the environment");
  out.Section(kTagEnvironment, body);
  if (!EncodeSizeTable(m_sizes, body)) return fail(why, "cannot store the size table");
  out.Section(kTagSizeTable, body);
  if (!EncodeFormulas(m_formulas, body)) return fail(why, "cannot store the formulas");
  out.Section(kTagFormulas, body);
  // The default unit is left out, so that readers before the unit section
  // still read the file.
  if (m_millimetresPerUnit != kDefaultMillimetresPerUnit) {
    // The loader starts from the same default, so a file without this section reads back as that
    // unit.
    body.assign(kUnitBodyBytes, 0);
    std::memcpy(body.data(), &m_millimetresPerUnit, kUnitBodyBytes);
    out.Section(kTagUnit, body);
  }
  if (m_background) {
    if (!layer_body(*m_background, body)) return fail(why, "cannot store the background layer");
    out.Section(kTagBackground, body);
  }
  // The loader appends layers in file order, so this order keeps the drawing order. Messages count
  // from 1: a failure at index 0 names layer 1.
  for (std::size_t i = 0; i < m_layers.size(); ++i) {
    if (!layer_body(*m_layers[i], body))
      return fail(why, "cannot store layer " + std::to_string(i + 1));
    out.Section(kTagLayer, body);
  }
  bytes = out.Finish();
  return 1;
}

int Design::Save(HANDLE file, std::string* why) {
  std::vector<BYTE> bytes;
  // Encoding finishes before the first write, so a design that cannot be encoded leaves the file
  // untouched.
  if (!Save(bytes, why)) return 0;
  DWORD written = 0;
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size() || !FlushFileBuffers(file))
    return fail(why, "cannot write the file");
  return 1;
}

int Design::Save(const char* path, std::string* why) {
  std::vector<BYTE> bytes;
  // When encoding fails, the replacement is never attempted and why keeps the encoder's reason.
  return Save(bytes, why) && ReplaceWholeFile(path, bytes.data(), bytes.size(), why);
}

}  // namespace quorl
