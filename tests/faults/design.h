// A small design with something of every kind that is saved, and each way
// of saving it and of loading it back, into fresh objects or into objects
// that already hold data.
#pragma once

#include <persist/layer_fixture.h>

#include <quorl/geometry/LSpline.h>
#include <quorl/platform/CArchive.h>
#include <quorl/sizing/LSizeTable.h>
#include <quorl/surface/LEnviroment.h>
#include <quorl/surface/LLight.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace faults {

// The sample layer (points; straight, arc and Bezier curves; regions with
// a texture of a pattern dye and a plain dye; surfaces; a button; a texture
// piece; text blocks), its fabric given a third dye with a swatch large
// enough that a save or load of it takes the file several device calls, a
// spline through three of its points, an environment with its lights and a
// size table of two sizes by three measurements.
struct Design {
  Design() {
    LTexture* fabric = sample.quad->m_pTexture;
    auto* swatch = new LDye();
    filltest::SetPattern(*swatch, 128, 128, [](int x, int y) {
      return Rgb{BYTE(2 * x), BYTE(2 * y), BYTE(x ^ y)};
    });
    rectest::SetImage(*swatch, 128, 128);
    swatch->m_dZoomX = 0.5;
    fabric->Add(swatch);

    for (int i = 0; i < 3; ++i) spline.AddCtlPoint(sample.layer->m_aPoints[i]);

    sizes.AddItem("length", 1);
    sizes.AddItem("chest", 1);
    sizes.AddItem("sleeve", 0);
    sizes.AddGroup("S");
    sizes.AddGroup("M");
    for (int g = 0; g < 2; ++g)
      for (int j = 0; j < 3; ++j) sizes.SetData(LData(60.5 + 4 * g + j, 0), g, j);
    sizes.m_nCurGroup = 1;
  }

  rectest::SampleLayer sample;
  LSpline spline;
  LEnviroment environment;
  LSizeTable sizes;
};

// Runs one call into the library and gives its result. The file sweeps
// run the call as it is; the allocation sweep refuses memory during the
// call alone, not during the checks around it.
using Call = std::function<bool(const std::function<bool()>&)>;

inline bool Plainly(const std::function<bool()>& call) { return call(); }

// What a load goes into: fresh objects, or objects that already hold what
// the part saved (loaded once from a sound file before the load under
// test).
enum class Into { kFresh, kHeld };

// One way of saving a part of the design and of loading it back.
struct Path {
  std::string name;
  // Saves onto the handle; true when the save reports success.
  std::function<bool(HANDLE, const Call&)> save;
  // Loads from the handle into its objects, then saves them again into
  // LoadedBytes() (a whole load must give back what was saved; what a
  // failed load left must be usable) and deletes them. True when the load
  // reports success.
  std::function<bool(HANDLE, const Call&)> load;
};

// What the objects of the last load saved to, empty when that save failed.
inline std::vector<BYTE>& LoadedBytes() {
  static std::vector<BYTE> bytes;
  return bytes;
}

// The bytes a save leaves in a memory file; empty when it fails.
template <class Save>
std::vector<BYTE> SavedBytes(Save&& save) {
  HANDLE h = quorl::CreateMemoryFile();
  const bool saved = save(h);
  std::vector<BYTE> bytes = quorl::MemoryFileContents(h);
  CloseHandle(h);
  return saved ? bytes : std::vector<BYTE>{};
}

// Loads the bytes into an object through load(h) on a memory file, so
// that it holds data; no bytes leave it as it is.
template <class Load>
void Prime(const std::vector<BYTE>& bytes, Load&& load) {
  if (bytes.empty()) return;
  HANDLE h = quorl::CreateMemoryFile(bytes);
  load(h);
  CloseHandle(h);
}

inline bool SaveTable(const LSizeTable& table, HANDLE h) {
  CArchive ar(h, CArchive::store);
  ar << table;
  ar.Close();
  return ar.GetError() == CArchive::none;
}

// Loads a layer stream into a new layer (holding what primer loads, when it
// is not empty: the stream's objects are added); whatever the result, the layer is
// built and saved again (which walks every object it holds) and deleted as
// its host would: its two blocks, then the layer, whose regions let go of
// their textures and surfaces (the last region of one deletes it).
inline bool LoadLayer(rectest::Form form, HANDLE h, const Call& call,
                      const std::vector<BYTE>& primer) {
  auto* layer = new LLayer();
  Prime(primer, [&](HANDLE m) { rectest::Load(*layer, form, m); });
  // The blocks a layer held before the load stay the host's to free: a
  // load of a kind-0 layer puts its own in their place.
  std::vector<HGLOBAL> blocks{layer->m_hData1, layer->m_hData2};
  const bool loaded = call([&] { return rectest::Load(*layer, form, h) != 0; });
  for (int i = 0; i < layer->m_aRgns.GetSize(); ++i) layer->m_aRgns[i]->Build();
  LoadedBytes() = SavedBytes([&](HANDLE out) { return rectest::Save(*layer, form, out) != 0; });
  for (HGLOBAL block : {layer->m_hData1, layer->m_hData2})
    if (std::find(blocks.begin(), blocks.end(), block) == blocks.end()) blocks.push_back(block);
  for (HGLOBAL block : blocks) GlobalFree(block);
  delete layer;
  return loaded;
}

inline std::vector<Path> Paths(Design& d, Into into = Into::kFresh) {
  using rectest::Form;
  // What the objects of a held load hold before it: what save writes.
  const auto primer = [into](const std::function<bool(HANDLE, const Call&)>& save) {
    return into == Into::kHeld ? SavedBytes([&](HANDLE h) { return save(h, Plainly); })
                               : std::vector<BYTE>{};
  };
  auto save_record = [](auto& object) {
    return [&object](HANDLE h, const Call& call) {
      return call(
          [&] { return object.SaveToFile(h, rectest::kStamps.w1, rectest::kStamps.w2) != 0; });
    };
  };
  // Loads into an object made by make() (and primed), saves it again,
  // lets release() delete it.
  auto load_record = [](auto make, auto release, std::vector<BYTE> primed) {
    return [make, release, primed](HANDLE h, const Call& call) {
      auto* object = make();
      Prime(primed, [&](HANDLE m) { object->LoadFromFile(m); });
      const bool loaded = call([&] { return object->LoadFromFile(h) != 0; });
      LoadedBytes() = SavedBytes([&](HANDLE out) {
        return object->SaveToFile(out, rectest::kStamps.w1, rectest::kStamps.w2) != 0;
      });
      release(object);
      return loaded;
    };
  };
  auto just_delete = [](auto* object) { delete object; };
  auto save_layer = [&d](Form form) {
    return [&d, form](HANDLE h, const Call& call) {
      return call([&] { return rectest::Save(*d.sample.layer, form, h) != 0; });
    };
  };
  auto load_layer = [primer, save_layer](Form form) {
    return [form, primed = primer(save_layer(form))](HANDLE h, const Call& call) {
      return LoadLayer(form, h, call, primed);
    };
  };
  const auto texture = save_record(*d.sample.quad->m_pTexture);
  const auto surface = save_record(*d.sample.relief);
  const auto spline = save_record(d.spline);
  const auto environment = save_record(d.environment);
  const auto sizes = [&d](HANDLE h, const Call& call) {
    return call([&] { return SaveTable(d.sizes, h); });
  };
  return {
      {"plain layer", save_layer(Form::kPlain), load_layer(Form::kPlain)},
      {"extended layer", save_layer(Form::kExtended), load_layer(Form::kExtended)},
      {"texture", texture,
       load_record([] { return new LTexture(nullptr); }, just_delete, primer(texture))},
      {"surface", surface,
       load_record([] { return new LSurface(); }, just_delete, primer(surface))},
      {"spline", spline,
       load_record([] { return new LSpline(); },
                   [](LSpline* s) {
                     // The points a spline loads belong to no layer: the host deletes them.
                     for (int i = 0; i < s->m_aCtlPts.GetSize(); ++i) delete s->m_aCtlPts[i];
                     delete s;
                   },
                   primer(spline))},
      {"environment", environment,
       load_record(
           [] {
             // An environment without lights, so that taking the stored
             // ones needs room in its list.
             auto* e = new LEnviroment();
             for (int i = 0; i < e->m_aLights.GetSize(); ++i) delete e->m_aLights[i];
             e->m_aLights.RemoveAll();
             e->m_aLights.FreeExtra();
             return e;
           },
           just_delete, primer(environment))},
      {"size table", sizes,
       [primed = primer(sizes)](HANDLE h, const Call& call) {
         LSizeTable table;
         Prime(primed, [&](HANDLE m) {
           CArchive ar(m, CArchive::load);
           ar >> table;
         });
         const bool loaded = call([&] {
           CArchive ar(h, CArchive::load);
           ar >> table;
           return ar.GetError() == CArchive::none;
         });
         LoadedBytes() = SavedBytes([&](HANDLE out) { return SaveTable(table, out); });
         return loaded;
       }},
  };
}

}  // namespace faults
