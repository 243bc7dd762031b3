// The layer section of a design file: the class list, the extended layer
// stream without registry indices, the text blocks.
#include <quorl/persist/layer_section_p.h>

#include <quorl/persist/class_records_p.h>

#include <quorl/fill/LTexturePiece.h>
#include <quorl/model/LButton.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>

#include <memory>
#include <string>
#include <vector>

namespace quorl::detail {

namespace {

DWORD class_of(const LRgn& r) {
  if (dynamic_cast<const LTexturePiece*>(&r)) return kClassTexturePiece;
  return dynamic_cast<const LButton*>(&r) ? kClassButton : kClassRegion;
}

template <class T>
DWORD listed(const LDB<T>& list) {
  DWORD n = 0;
  for (int i = 0; i < list.GetSize(); ++i) n += list.GetAt(i) != nullptr;
  return n;
}

bool save_section(RecordWriter& out, const LLayer& layer, Stamps stamps) {
  if (!out.Put<DWORD>(listed(layer.m_aRgns))) return false;
  for (int i = 0; i < layer.m_aRgns.GetSize(); ++i)
    if (const LRgn* r = layer.m_aRgns.GetAt(i); r && !out.Put<DWORD>(class_of(*r))) return false;
  // The registry indices depend on what else the process holds; the lists
  // after each region say which texture and surface it wears, and leaving
  // them out makes a layer save to the same bytes whatever was loaded.
  if (!save_extended_layer(out, layer, stamps, RecordIndex::Registries::kOmitted) ||
      !out.Put<DWORD>(listed(layer.m_aTextBlocks)))
    return false;
  for (int i = 0; i < layer.m_aTextBlocks.GetSize(); ++i) {
    const LTextBlock* b = layer.m_aTextBlocks.GetAt(i);
    if (b && !(out.Put<DWORD>(b->m_dwType) && save_text(out, *b, stamps))) return false;
  }
  return true;
}

bool load_classes(RecordReader& in, std::vector<DWORD>& classes) {
  in.BeginRecord("");
  DWORD n = 0;
  if (!in.Get(n)) return in.Fail("the number of region classes is missing");
  if (!in.CanHold(n, sizeof(DWORD))) return in.Fail("the class list runs past the end");
  classes.resize(n);
  for (DWORD i = 0; i < n; ++i) {
    in.BeginRecord("");
    if (!in.Get(classes[i])) return false;
    if (classes[i] > kClassTexturePiece)
      return in.Fail(("region " + std::to_string(i) + " has an unknown class").c_str());
  }
  return true;
}

// A region the stream brought back as a plain region becomes a button: the
// button takes the region's place in the layer and in its border curves'
// lists, its type word, centre, texture and surface.
void make_button(LLayer& layer, int i) {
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

// The stream brings texture pieces back as pieces (their tail tells them)
// and every other region as a plain region: each must be of the class the
// list names, and the buttons become buttons again.
bool apply_classes(LLayer& layer, const std::vector<DWORD>& classes, std::uint64_t layerAt) {
  const auto fail = [&](const std::string& reason) {
    note_load_fault("LAYER", layerAt, reason);
    return false;
  };
  if (classes.size() != static_cast<std::size_t>(layer.m_aRgns.GetSize()))
    return fail("the layer has " + std::to_string(layer.m_aRgns.GetSize()) +
                " regions, its class list " + std::to_string(classes.size()));
  for (int i = 0; i < layer.m_aRgns.GetSize(); ++i) {
    const bool piece = dynamic_cast<LTexturePiece*>(layer.m_aRgns[i]) != nullptr;
    if (piece != (classes[i] == kClassTexturePiece))
      return fail("region " + std::to_string(i) +
                  (piece ? " is a texture piece, its class says not"
                         : " is listed as a texture piece but has no piece's tail"));
  }
  for (int i = 0; i < layer.m_aRgns.GetSize(); ++i)
    if (classes[i] == kClassButton) make_button(layer, i);
  return true;
}

bool load_text_blocks(RecordReader& in, LLayer& layer) {
  in.BeginRecord("");
  DWORD n = 0;
  if (!in.Get(n)) return in.Fail("the number of text blocks is missing");
  if (!in.CanHold(n, sizeof(DWORD) + kTextHeaderBytes))
    return in.Fail("the text blocks it counts run past the end");
  for (DWORD i = 0; i < n; ++i) {
    in.BeginRecord("TEXT");
    DWORD flag = 0;
    if (!in.Get(flag)) return in.Fail("the type flag before it is missing");
    LTextBlock* b = add_owned(layer.m_aTextBlocks, std::make_unique<LTextBlock>());
    if (!load_text(in, *b)) return false;
    b->m_dwType = flag;
  }
  return true;
}

bool load_section(RecordReader& in, LLayer& layer) {
  std::vector<DWORD> classes;
  if (!load_classes(in, classes)) return false;
  const std::uint64_t layerAt = in.Offset();
  return load_extended_layer(in, layer) && apply_classes(layer, classes, layerAt) &&
         load_text_blocks(in, layer);
}

}  // namespace

int save_layer_section(HANDLE h, const LLayer& layer, WORD stamp1, WORD stamp2) {
  return run_save(h, [&](RecordWriter& out) { return save_section(out, layer, {stamp1, stamp2}); });
}

int load_layer_section(HANDLE h, LLayer& layer) {
  return run_load(h, RecordReader::ReadAhead::kChunked,
                  [&](RecordReader& in) { return load_section(in, layer); });
}

}  // namespace quorl::detail
