// Writes the seed corpora of the fuzz targets: a few varied objects of
// each kind, saved by the library itself, one file each, under
//   <dir>/<target>/<name>
// Usage: quorl_fuzz_seeds <dir>
#include <quorl/platform/CArchive.h>
#include <quorl/platform/png.h>
#include <quorl/quorl.h>

#include <quorl/design/Design.h>
#include <support/graph_support.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path g_root;
int g_failures = 0;

void write_file(const std::string& target, const std::string& name,
                const std::vector<BYTE>& bytes) {
  const fs::path dir = g_root / target;
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s/%s\n", target.c_str(), name.c_str());
    ++g_failures;
  }
}

// What save writes to a fresh memory file.
void write_saved(const std::string& target, const std::string& name,
                 const std::function<int(HANDLE)>& save) {
  HANDLE h = quorl::CreateMemoryFile();
  if (!save(h)) {
    std::fprintf(stderr, "saving %s/%s failed\n", target.c_str(), name.c_str());
    ++g_failures;
  }
  write_file(target, name, quorl::MemoryFileContents(h));
  CloseHandle(h);
}

HGLOBAL block_of(const std::vector<BYTE>& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
  if (!bytes.empty()) std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  return h;
}

// A width x height pattern of 24-bit rows and its RGBA image, as a dye
// holds them after it was prepared for rendering.
void give_pattern(LDye& d, int width, int height) {
  std::vector<BYTE> rows(static_cast<std::size_t>(AfxScanLineWidth(width)) * height);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<BYTE>(7 * i + 3);
  std::vector<BYTE> image(static_cast<std::size_t>(width) * 4 * height);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<BYTE>(5 * i + 1);
  d.m_bPattern = 1;
  d.m_szPattern = CSize(width, height);
  d.m_hBits = block_of(rows);
  d.m_szTexture = CSize(width, height);
  d.m_hTexture = block_of(image);
  d.m_dZoomX = 1.5;
  d.m_dZoomY = 0.75;
  d.m_bTileX = d.m_bTileY = 1;
}

// A texture of a pattern dye and a translucent plain dye.
void dress(LTexture& t) {
  t.m_strName = "denim";
  t.m_nSpecular = 90;
  t.m_nShininess = 20;
  give_pattern(*static_cast<LDye*>(t.GetAt(0)), 3, 2);
  auto* plain = new LDye();
  plain->m_crColor = RGB(1, 99, 3);
  plain->m_dTransparency = 0.5;
  t.Add(plain);
}

// A closed chain through the points, the i-th curve of the given style.
std::vector<LCurve*> ring(LLayer& layer, const std::vector<LPoint*>& p,
                          const std::vector<int>& styles) {
  std::vector<LCurve*> curves;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int style = styles[i % styles.size()];
    const LSize handle = style == 2 ? LSize(10, -10, 0) : style == 1 ? LSize(8, 0, 0) : LSize();
    curves.push_back(quorl::test::Curve(layer, p[i], p[(i + 1) % p.size()], style, handle,
                                        style == 2 ? handle : LSize()));
  }
  return curves;
}

std::vector<LPoint*> points(LLayer& layer, const std::vector<std::pair<double, double>>& xy) {
  std::vector<LPoint*> p;
  for (const auto& [x, y] : xy) p.push_back(new LPoint(&layer, x, y, 0));
  return p;
}

LRgn* region(LRgn* r, const std::vector<LCurve*>& border) {
  for (LCurve* c : border) r->AddBorderLine(c);
  r->Build();
  return r;
}

// The host's clean-up of a layer: its blocks, and through its regions its
// textures and surfaces.
void delete_layer(LLayer* layer) {
  GlobalFree(layer->m_hData1);
  GlobalFree(layer->m_hData2);
  delete layer;
}

LLayer* empty_layer() {
  auto* layer = new LLayer();
  layer->m_nKind = 1;
  return layer;
}

LLayer* layer_with_blocks() {
  auto* layer = new LLayer();
  layer->m_nKind = 0;
  layer->m_strName = "blocks";
  layer->m_hData1 = block_of({1, 2, 3, 4, 5});
  layer->m_hData2 = block_of({});
  return layer;
}

LLayer* triangle_layer() {
  auto* layer = new LLayer();
  layer->m_nKind = 1;
  region(new LRgn(layer, 0), ring(*layer, points(*layer, {{0, 0}, {60, 0}, {30, 50}}), {0}));
  return layer;
}

// Something of every kind: regions of straight, arc and Bezier curves, a
// dressed texture and a surface shared by two regions, a button, a texture
// piece and text blocks.
LLayer* panel_layer() {
  auto* l = new LLayer();
  l->m_nKind = 0;
  l->m_strName = "front panel";
  l->m_ptOffset = CPoint(12, -34);
  l->m_hData1 = block_of({9, 8, 7});
  l->m_hData2 = block_of({6});
  std::vector<LCurve*> quadBorder =
      ring(*l, points(*l, {{0, 0}, {100, 0}, {100, 80}, {0, 80}}), {0, 1, 2, 2});
  quadBorder[2]->m_pEndLine = quadBorder[3];
  quadBorder[3]->m_pStartLine = quadBorder[2];
  LRgn* quad = region(new LRgn(l, 0), quadBorder);
  dress(*quad->m_pTexture);
  auto* relief = new LSurface(quad);
  relief->Create(LPoint(0, 0, 0), LPoint(100, 0, 0), LPoint(0, 80, 0), LPoint(100, 80, 5));
  LRgn* triangle =
      region(new LRgn(l, 0), ring(*l, points(*l, {{200, 0}, {260, 0}, {230, 50}}), {0}));
  triangle->SetTexture(quad->m_pTexture);
  triangle->SetSurface(relief);
  region(new LButton(l), ring(*l, points(*l, {{300, 0}, {340, 0}, {340, 40}, {300, 40}}), {0}));
  auto* piece = new LTexturePiece(l);
  piece->m_dStep = 2;
  piece->m_rcInt = LRect(400, 0, 404, 4);
  piece->CreateTexturePiece(nullptr, l);
  for (const char* text : {"Size M", "cut 2\nfold"}) {
    auto* b = new LTextBlock();
    b->m_strText = text;
    b->m_rcBound = LRect(10, 200 + 50 * l->m_aTextBlocks.GetSize(), 0, 0);
    b->AdjBound();
    l->m_aTextBlocks.Add(b);
  }
  return l;
}

void layers() {
  const std::pair<const char*, LLayer* (*)()> kinds[] = {{"empty", empty_layer},
                                                         {"blocks", layer_with_blocks},
                                                         {"triangle", triangle_layer},
                                                         {"panel", panel_layer}};
  for (const auto& [name, make] : kinds) {
    LLayer* layer = make();
    write_saved("layer_plain", name, [&](HANDLE h) { return layer->SaveToFile(h, 1, 2); });
    write_saved("layer_extended", name, [&](HANDLE h) { return layer->SaveToFileEx(h, 1, 2); });
    delete_layer(layer);
  }
}

void textures() {
  for (int kind = 0; kind < 3; ++kind) {
    LTexture t(nullptr);
    if (kind == 1) dress(t);
    if (kind == 2) t.Release();  // no dyes at all
    static const char* const names[] = {"plain", "pattern", "no_dyes"};
    write_saved("texture", names[kind], [&](HANDLE h) { return t.SaveToFile(h, 1, 2); });
  }
}

void surfaces() {
  {
    LSurface s(nullptr);
    write_saved("surface", "empty", [&](HANDLE h) { return s.SaveToFile(h, 1, 2); });
  }
  {
    LSurface s(nullptr);
    s.Create(LPoint(0, 0, 0), LPoint(50, 0, 1), LPoint(0, 40, 2), LPoint(50, 40, 3));
    write_saved("surface", "grid2x2", [&](HANDLE h) { return s.SaveToFile(h, 1, 2); });
  }
  {
    LLayer layer;
    const std::vector<LPoint*> p = points(layer, {{0, 0}, {30, 10}, {60, 0}, {90, 20}});
    LDB<LCurve> chain;
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
      chain.Add(quorl::test::Curve(layer, p[i], p[i + 1], i == 1 ? 2 : 0));
    LSurface s(nullptr);
    s.Create(chain, 15);
    write_saved("surface", "strip", [&](HANDLE h) { return s.SaveToFile(h, 1, 2); });
  }
}

void splines() {
  const std::vector<std::vector<std::pair<double, double>>> shapes = {
      {}, {{0, 0}, {50, 20}, {100, 0}}, {{0, 0}, {20, 40}, {60, 45}, {90, 10}, {120, 30}}};
  for (std::size_t k = 0; k < shapes.size(); ++k) {
    std::vector<std::unique_ptr<LPoint>> owned;
    LSpline s;
    for (const auto& [x, y] : shapes[k]) {
      owned.push_back(std::make_unique<LPoint>(x, y, 0));
      s.AddCtlPoint(owned.back().get());
    }
    s.Build();
    write_saved("spline", "points" + std::to_string(shapes[k].size()),
                [&](HANDLE h) { return s.SaveToFile(h, 1, 2); });
  }
}

void environments() {
  {
    LEnviroment env;
    write_saved("enviroment", "default", [&](HANDLE h) { return env.SaveToFile(h, 1, 2); });
  }
  {
    LEnviroment env;
    env.m_bLighting = 0;
    env.m_nParam3 = 7;
    for (int i = 0; i < env.m_aLights.GetSize(); ++i) delete env.m_aLights[i];
    env.m_aLights.RemoveAll();
    write_saved("enviroment", "no_lights", [&](HANDLE h) { return env.SaveToFile(h, 1, 2); });
  }
}

void fill_size_table(LSizeTable& t) {
  for (const char* g : {"S", "M"}) t.AddGroup(g);
  t.AddItem("length", 0);
  t.AddItem("chest", 1);
  t.AddItem("腰围", 0);
  t.SetData(LData(70.5, 0), 0, 0);
  t.SetData(LData(96, 1), 1, 1);
  t.m_nCurGroup = 1;
}

void size_tables() {
  const auto write_table = [](const char* name, const LSizeTable& t) {
    write_saved("size_table", name, [&](HANDLE h) {
      CArchive ar(h, CArchive::store);
      ar << t;
      ar.Close();
      return ar.Failed() ? 0 : 1;
    });
  };
  write_table("empty", LSizeTable());
  LSizeTable t;
  fill_size_table(t);
  write_table("two_by_three", t);
}

// A one-pixel GIF: header, a screen with a two-colour table, one image
// whose LZW data is a clear code, colour 0 and the end code, and the
// trailer. gdk-pixbuf has no GIF saver.
constexpr BYTE kOnePixelGif[] = {'G', 'I',  'F',  '8',  '9', 'a', 1, 0,    1,    0, 0x80, 0,
                                 0,   0xFF, 0xFF, 0xFF, 0,   0,   0, ',',  0,    0, 0,    0,
                                 1,   0,    1,    0,    0,   2,   2, 0x44, 0x01, 0, ';'};

// The pixels saved in the format gdk-pixbuf names (RGB rows).
std::vector<BYTE> saved_by_pixbuf(const char* format, const std::vector<BYTE>& rgb, int w, int h) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8, w, h,
                                               w * 3, nullptr, nullptr);
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  std::vector<BYTE> bytes;
  if (gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, format, &error, nullptr)) {
    bytes.assign(buffer, buffer + size);
  } else {
    std::fprintf(stderr, "cannot save a %s seed: %s\n", format, error ? error->message : "?");
    ++g_failures;
  }
  g_free(buffer);
  if (error) g_error_free(error);
  g_object_unref(pixbuf);
  return bytes;
}

// A picture in every format the decoder reads: a PNG the library writes and
// the BMP file image it decodes that PNG to, the same pixels as JPEG, TIFF
// and BMP through gdk-pixbuf, and a GIF.
void images() {
  const int w = 3, h = 2;
  std::vector<BYTE> pixels(static_cast<std::size_t>(w) * 4 * h);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(40 * i);
  const fs::path dir = g_root / "image";
  fs::create_directories(dir);
  const std::string png = (dir / "small.png").string();
  if (!quorl::SavePixelsAsPng(pixels.data(), w, h, w * 4, png.c_str())) {
    std::fprintf(stderr, "cannot write %s\n", png.c_str());
    ++g_failures;
    return;
  }
  std::vector<char> path(png.begin(), png.end());
  path.push_back('\0');
  void* hMem = nullptr;
  if (!AfxLoadImgToMem(path.data(), hMem)) {
    std::fprintf(stderr, "cannot decode %s\n", png.c_str());
    ++g_failures;
    return;
  }
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(hMem));
  write_file("image", "small.bmp", std::vector<BYTE>(bytes, bytes + GlobalSize(hMem)));
  GlobalUnlock(hMem);
  GlobalFree(hMem);

  std::vector<BYTE> rgb(static_cast<std::size_t>(w) * 3 * h);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<BYTE>(30 * i + 10);
  for (const char* format : {"jpeg", "tiff", "bmp"})
    write_file("image", std::string("rgb.") + format, saved_by_pixbuf(format, rgb, w, h));
  write_file("image", "pixel.gif",
             std::vector<BYTE>(std::begin(kOnePixelGif), std::end(kOnePixelGif)));
}

// Design files: an empty design, and one with
// layers of every kind, a background layer, a size table, a formula and a
// unit.
void designs() {
  const auto write_design = [](const char* name, quorl::Design& design) {
    std::vector<BYTE> bytes;
    std::string error;
    if (!design.Save(bytes, &error)) {
      std::fprintf(stderr, "encoding design %s failed: %s\n", name, error.c_str());
      ++g_failures;
    }
    write_file("design", name, bytes);
  };
  {
    quorl::Design empty;
    write_design("empty", empty);
  }
  quorl::Design full;
  for (LLayer* (*make)() : {triangle_layer, panel_layer}) full.Layers().emplace_back(make());
  full.SetBackground(std::unique_ptr<LLayer>(triangle_layer()));
  fill_size_table(full.SizeTable());
  full.TellModule();
  LFormula formula("waist");
  formula.AddItem();
  formula.SetCurValue(36);
  full.Formulas().push_back(formula);
  full.SetMillimetresPerUnit(2.5);  // so that the UNIT section is seeded
  write_design("full", full);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <dir>\n", argv[0]);
    return 2;
  }
  g_root = argv[1];
  layers();
  textures();
  surfaces();
  splines();
  environments();
  size_tables();
  images();
  designs();
  return g_failures == 0 ? 0 : 1;
}
