// The sample design: the front panel of a shirt in plaid cotton, bounded
// by straight, arc and Bezier curves (the hem and the neckline each two
// Beziers joined smoothly), with a dotted band whose white lets the plaid
// through, a cream placket shaded by a fold mask, a navy pocket raised by
// a surface, four buttons, a pinked swatch of the same plaid, two labels,
// an eyelet cut out by the background layer, and a size chart with two
// formulas.
#include "sample.h"

#include "pattern_image.h"

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/fill/LTexturePiece.h>
#include <quorl/fill/bitmap.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LButton.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/platform/gl.h>
#include <quorl/surface/LLight.h>
#include <quorl/surface/LSurface.h>

#include <memory>
#include <vector>

namespace quorl::cli {
namespace {

using quorl::Design;

constexpr int kStyleLine = 0, kStyleArc = 1, kStyleBezier = 2;
constexpr COLORREF kSeam = RGB(40, 40, 40);

// The node is never deleted in this file. Where two curves meet, the outlines here hand the same
// pointer to both of them instead of creating two points at the same place.
LPoint* Node(LLayer& layer, double x, double y) { return new LPoint(&layer, x, y, 0); }

// The curve runs from a to b, with startOffset belonging to a and endOffset to b, so reversing a
// curve means exchanging its offsets too. Straight curves here keep the defaults, arcs pass just
// the first offset, and Beziers pass both.
LCurve* Curve(LLayer& layer, LPoint* a, LPoint* b, int style = kStyleLine,
              LSize startOffset = LSize(), LSize endOffset = LSize()) {
  auto* c = new LCurve(&layer, style);
  c->SetStartPoint(a);
  c->SetEndPoint(b);
  c->m_szStartOffset = startOffset;
  c->m_szEndOffset = endOffset;
  c->m_crColor = kSeam;
  c->m_dWidth = 1.5;
  c->m_dAlpha = 0.85;  // the seam's opacity when curves are drawn (1 leaves it out)
  return c;
}

// A closed ring of straight curves through the corners.
LCurve* Ring(LLayer& layer, const std::vector<LPoint>& corners) {
  // The nodes are created before the first curve, because the last curve has to end at the first
  // node. Only x and y are taken from the corners; Node sets z to 0.
  std::vector<LPoint*> nodes;
  for (const LPoint& p : corners) nodes.push_back(Node(layer, p.x, p.y));
  LCurve* first = nullptr;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // The modulo closes the ring: with four corners, i = 3 joins node 3 to node (3 + 1) % 4 = 0.
    // An empty list would skip the loop and return null.
    LCurve* c = Curve(layer, nodes[i], nodes[(i + 1) % nodes.size()]);
    if (!first) first = c;
  }
  return first;
}

// A circle of two half arcs, its first curve.
LCurve* Circle(LLayer& layer, double cx, double cy, double r) {
  // For the first button (cx 200, cy 160, r 8) the nodes lie at (200, 152) and (200, 168). The two
  // arcs carry the same offset (r, 0) although one runs down and the other back up.
  LPoint* top = Node(layer, cx, cy - r);
  LPoint* bottom = Node(layer, cx, cy + r);
  LCurve* right = Curve(layer, top, bottom, kStyleArc, LSize(r, 0));
  Curve(layer, bottom, top, kStyleArc, LSize(r, 0));
  return right;
}

// Being a template, this returns the caller's own type, so Buttons gets an LButton back without a
// cast. Only the first curve is handed over, and the outline must be complete by then. It is,
// because the arguments are evaluated before the body runs, whichever of region and outline comes
// first.
template <class Region = LRgn>
Region* Closed(Region* r, LCurve* first) {
  r->AddBorderLine(first);
  r->Build();
  return r;
}

// Relies on a freshly built region already having a texture whose entry 0 is an LDye; the cast
// does not check it. Dyes added later, like the placket's shading dye, are not reached through
// here.
LDye& FirstDye(LRgn& r) { return *static_cast<LDye*>(r.m_pTexture->GetAt(0)); }

// Makes the dye a pattern from the image file and prepares its OpenGL image.
bool LoadPattern(LDye& dye, const std::string& path, double zoom, std::string& error) {
  void* image = nullptr;
  // The loader takes a writable char pointer, so it gets a copy of the path with its own
  // terminating zero.
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  if (!AfxLoadImgToMem(name.data(), image)) return error = "cannot load the pattern " + path, false;
  void* bits = dye.m_hBits;
  tagSIZE size{};
  const int got = AfxGetBmpBitsEx(image, bits, size);
  // The image block is freed before the result is tested, so the failing path releases it as well.
  GlobalFree(image);
  if (!got) return error = "cannot take the pixels of " + path, false;
  // The dye's fields are set only once the pixels have been obtained. Preparing the OpenGL image
  // comes last because it takes no arguments and has to find bits, size, zoom and tiling in the
  // dye; it also needs a current OpenGL context.
  dye.m_hBits = bits;
  dye.m_bPattern = 1;
  dye.m_szPattern = CSize(size.cx, size.cy);
  dye.m_dZoomX = dye.m_dZoomY = zoom;
  dye.m_bTileX = dye.m_bTileY = 1;
  if (!dye.PrepareOpenGLPattern())
    return error = "cannot prepare the OpenGL image of " + path, false;
  return true;
}

// One white light straight on and one from behind, no ambient light: a
// flat fabric facing the viewer shows its dye's colour, relief shows as
// shade.
void Lighting(LEnviroment& env) {
  // The array holds plain pointers, so the old lights are deleted before RemoveAll drops them. The
  // new ones are handed to the environment in the same way.
  for (int i = 0; i < env.m_aLights.GetSize(); ++i) delete env.m_aLights[i];
  env.m_aLights.RemoveAll();
  env.m_bLighting = 1;
  env.m_crAmbient = RGB(0, 0, 0);
  for (const float z : {1.0f, -1.0f}) {
    auto* light = new LLight(env.AllocLightID());
    light->m_crDiffuse = RGB(255, 255, 255);
    light->m_crSpecular = RGB(0, 0, 0);
    light->m_crAmbient = RGB(0, 0, 0);
    // In OpenGL a light position whose fourth component is 0 is a direction, not a place. The two
    // lights therefore shine along z from opposite sides, and distance has no effect.
    const float direction[4] = {0, 0, z, 0};
    for (int i = 0; i < 4; ++i) light->m_fPosition[i] = direction[i];
    env.m_aLights.Add(light);
  }
}

// The panel's outline: shoulders and sides straight, armholes arcs, hem
// and neckline two Beziers each, linked smoothly at the centre front.
LCurve* PanelOutline(LLayer& layer) {
  // Ten nodes are joined by ten curves, down the left side, along the hem, up the right side and
  // back through the neckline. The outline mirrors about x = 200 (shoulders at 40 and 360, for
  // instance), so moving a node on one side calls for the same change on the other.
  LPoint* neckL = Node(layer, 150, 60);
  LPoint* shoulderL = Node(layer, 40, 100);
  LPoint* armL = Node(layer, 70, 210);
  LPoint* hemL = Node(layer, 60, 450);
  LPoint* hemM = Node(layer, 200, 470);
  LPoint* hemR = Node(layer, 340, 450);
  LPoint* armR = Node(layer, 330, 210);
  LPoint* shoulderR = Node(layer, 360, 100);
  LPoint* neckR = Node(layer, 250, 60);
  LPoint* neckM = Node(layer, 200, 120);
  LCurve* shoulder = Curve(layer, neckL, shoulderL);
  Curve(layer, shoulderL, armL, kStyleArc, LSize(22, 0));
  Curve(layer, armL, hemL);
  // At hemM the two hem curves have the offsets (-45, 0) and (45, 0), equal and opposite, so the
  // hem passes the centre level and without a corner. The neckline does the same at neckM with
  // (30, 0) and (-30, 0).
  LCurve* hem1 = Curve(layer, hemL, hemM, kStyleBezier, LSize(45, 12), LSize(-45, 0));
  LCurve* hem2 = Curve(layer, hemM, hemR, kStyleBezier, LSize(45, 0), LSize(-45, 12));
  Curve(layer, hemR, armR);
  Curve(layer, armR, shoulderR, kStyleArc, LSize(22, 0));
  Curve(layer, shoulderR, neckR);
  LCurve* neck1 = Curve(layer, neckR, neckM, kStyleBezier, LSize(0, 35), LSize(30, 0));
  LCurve* neck2 = Curve(layer, neckM, neckL, kStyleBezier, LSize(-30, 0), LSize(0, 35));
  // SmoothEnd takes no argument, so the following curve has to be set with SetEndLine first.
  hem1->SetEndLine(hem2);
  hem1->SmoothEnd();
  neck1->SetEndLine(neck2);
  neck1->SmoothEnd();
  return shoulder;
}

LTextBlock* Label(LLayer& layer, const char* text, double left, double top, int height) {
  auto* b = new LTextBlock;
  b->m_strText = text;
  b->m_crText = kLabelBlue;
  // A negative lfHeight asks Windows for a character height rather than a cell height, which would
  // include the internal leading.
  b->m_lfFont.lfHeight = -height;
  // The box starts with no extent at the label's top-left corner. AdjBound takes no arguments, so
  // text, font height and corner must be in place before it is called. DrawingBounds later reads
  // this box when fitting the picture.
  b->m_rcBound = LRect(left, top, left, top);
  b->AdjBound();
  layer.m_aTextBlocks.Add(b);
  return b;
}

void SizeChart(Design& design, std::vector<std::string>& made) {
  LSizeTable& t = design.SizeTable();
  for (const char* size : {"S", "M", "L"}) t.AddGroup(size);
  const char* items[] = {"bust", "waist", "hip"};
  const double cm[3][3] = {{84, 68, 90}, {90, 74, 96}, {96, 80, 102}};
  for (const char* item : items) t.AddItem(item, 1);
  // g counts sizes and j measurements, in the order they were added above. Values are stored as
  // millimetres times Precision, with centimetres as the unit tag: 84 cm becomes 840 * Precision.
  for (int g = 0; g < 3; ++g)
    for (int j = 0; j < 3; ++j)
      t.SetData(LData(cm[g][j] * 10 * LData::Precision, LData::kCentimetre), g, j);
  // Indexes count from 0, so this selects M.
  t.m_nCurGroup = 1;
  // This static pointer refers to the table inside the design, so it is valid only as long as that
  // design lives.
  LFormula::pSizeTable = &t;
  LFormula front("front width");
  front.AddItem();  // bust / 4
  LFormula hem("hem width");
  hem.AddItem();
  hem.m_strItem[0] = "hip";
  hem.m_dataConst = LData(20 * LData::Precision, LData::kCentimetre);  // 2 cm of ease
  design.Formulas() = {front, hem};
  made.push_back("size chart: sizes S, M, L; bust, waist and hip");
}

// The front layer's regions and labels, each part saying what it made.
class FrontBuilder {
 public:
  // The builder keeps references, so layer, list and error string must outlive it. Panel has to
  // succeed before Swatch is called, since Swatch uses the texture of m_panel.
  FrontBuilder(LLayer& layer, std::vector<std::string>& made, std::string& error)
      : m_layer(layer), m_made(made), m_error(error) {}

  bool Panel(const std::string& plaid) {
    m_panel = Closed(new LRgn(&m_layer, kRgnClosed), PanelOutline(m_layer));
    m_panel->m_pTexture->m_strName = "plaid cotton";
    if (!LoadPattern(FirstDye(*m_panel), plaid, 1.0, m_error)) return false;
    m_made.push_back(
        "front panel: straight shoulders and sides, arc armholes, Bezier hem and neckline "
        "linked smoothly; plaid pattern dye");
    return true;
  }

  bool Band(const std::string& dots) {
    LRgn* band = Closed(new LRgn(&m_layer, kRgnClosed),
                        Ring(m_layer, {{75, 360}, {325, 360}, {325, 400}, {75, 400}}));
    band->m_pTexture->m_strName = "dotted band";
    LDye& dotted = FirstDye(*band);
    // Mode and key are set before LoadPattern, because that call also prepares the OpenGL image.
    // The key must stay equal to the paper colour of the dots pattern.
    dotted.m_nFillMode = kDyeFillKeyed;
    dotted.m_crKey = RGB(255, 255, 255);
    if (!LoadPattern(dotted, dots, 1.0, m_error)) return false;
    m_made.push_back("band: keyed dye, dots on white, the white let through");
    return true;
  }

  bool Placket(const std::string& folds) {
    LRgn* placket = Closed(new LRgn(&m_layer, kRgnClosed),
                           Ring(m_layer, {{186, 124}, {214, 124}, {214, 440}, {186, 440}}));
    placket->m_pTexture->m_strName = "placket";
    FirstDye(*placket).m_crColor = kPlacketCream;
    // Until Add takes the released pointer, the unique_ptr owns the dye, so a failed load frees
    // it. The key is the mid grey around which the folds pattern is darker and lighter.
    auto shade = std::make_unique<LDye>();
    shade->m_nFillMode = kDyeFillShading;
    shade->m_crKey = RGB(128, 128, 128);
    if (!LoadPattern(*shade, folds, 0.5, m_error)) return false;
    placket->m_pTexture->Add(shade.release());
    m_made.push_back("placket: cream plain dye under a shading-mask dye of folds");
    return true;
  }

  // A patch pocket with a curved bottom, raised in the middle by a surface.
  void Pocket() {
    LPoint* topLeft = Node(m_layer, 90, 150);
    LPoint* topRight = Node(m_layer, 150, 150);
    LPoint* right = Node(m_layer, 150, 200);
    LPoint* bottom = Node(m_layer, 120, 215);
    LPoint* left = Node(m_layer, 90, 200);
    LCurve* top = Curve(m_layer, topLeft, topRight);
    Curve(m_layer, topRight, right);
    // The offsets at the bottom node are (15, 0) and (-15, 0), so the two halves already meet with
    // a level tangent and need no SmoothEnd.
    Curve(m_layer, right, bottom, kStyleBezier, LSize(0, 10), LSize(15, 0));
    Curve(m_layer, bottom, left, kStyleBezier, LSize(-15, 0), LSize(0, 10));
    Curve(m_layer, left, topLeft);
    LRgn* pocket = Closed(new LRgn(&m_layer, kRgnClosed), top);
    pocket->m_pTexture->m_strName = "navy twill";
    FirstDye(*pocket).m_crColor = kPocketNavy;
    auto* relief = new LSurface(pocket);
    // The corners go in row by row, top left, top right, bottom left, bottom right, not around the
    // ring as the nodes do. They span the pocket's box, down to its lowest node at y = 215.
    relief->Create(LPoint(90, 150), LPoint(150, 150), LPoint(90, 215), LPoint(150, 215));
    // One row and one column inserted halfway give a 3 x 3 grid, whose middle knot is (1, 1).
    // Raising it before the insertions would address a different knot.
    relief->InsertRow(1, 0.5);
    relief->InsertCol(1, 0.5);
    relief->Knot(1, 1)->z = 30;
    relief->SetDirty(1);
    m_made.push_back("pocket: navy plain dye on a 3 x 3 surface raised in the middle");
  }

  void Buttons() {
    LTexture* horn = nullptr;
    for (int i = 0; i < 4; ++i) {
      // The centres lie at y = 160, 220, 280 and 340, on the placket's middle line x = 200. The
      // first pass names and colours its own texture; later passes take that same pointer and skip
      // the rest, so a change to the horn dye applies to all four buttons.
      LButton* button = Closed(new LButton(&m_layer), Circle(m_layer, 200, 160 + 60 * i, 8));
      if (horn) {
        button->SetTexture(horn);
        continue;
      }
      horn = button->m_pTexture;
      horn->m_strName = "horn";
      FirstDye(*button).m_crColor = kButtonBrown;
    }
    m_made.push_back("buttons: four down the placket, sharing one fabric");
  }

  void Swatch() {
    auto* swatch = new LTexturePiece(&m_layer);
    // The step is set before the piece is created, so that it is already in place when the outline
    // is made.
    swatch->m_dStep = 10;
    swatch->CreateTexturePiece(LPoint(420, 70), LPoint(540, 170), nullptr, &m_layer);
    // The texture is shared, not loaded again: the swatch uses the plaid dye that Panel prepared.
    swatch->SetTexture(m_panel->m_pTexture);
    m_made.push_back("swatch: a pinked texture piece of the panel's plaid");
  }

  void Labels() {
    Label(m_layer, "Front panel, cut 1 on fold", 420, 200, 18);
    Label(m_layer, "前片 · 纯棉格子布", 420, 232, 22);
    m_made.push_back("labels: one in Latin letters, one in Chinese");
  }

 private:
  LLayer& m_layer;
  std::vector<std::string>& m_made;
  std::string& m_error;
  LRgn* m_panel = nullptr;
};

}  // namespace

bool BuildSample(Design& design, const std::string& patternDir, std::vector<std::string>& made,
                 std::string& error) {
  const std::string plaid = patternDir + "/plaid.bmp", dots = patternDir + "/dots.bmp",
                    folds = patternDir + "/folds.bmp";
  if (!WritePatternBmp(Pattern::kPlaid, plaid, error) ||
      !WritePatternBmp(Pattern::kDots, dots, error) ||
      !WritePatternBmp(Pattern::kFolds, folds, error))
    return false;
  made.push_back("patterns: painted plaid.bmp, dots.bmp and folds.bmp and loaded them as images");

  // Both layers are built outside the design and moved in at the end, so a pattern failure leaves
  // the design untouched, though made may already hold some lines. Moving the unique_ptr does not
  // move the layer itself, so the layer pointers given to regions and curves stay valid.
  auto front = std::make_unique<LLayer>();
  front->m_strName = "front";
  FrontBuilder build(*front, made, error);
  // The steps that can fail run first and stop at the first failure, which leaves its reason in
  // error.
  if (!build.Panel(plaid) || !build.Band(dots) || !build.Placket(folds)) return false;
  build.Pocket();
  build.Buttons();
  build.Swatch();
  build.Labels();

  auto cutouts = std::make_unique<LLayer>();
  cutouts->m_strName = "cut-outs";
  LRgn* eyelet = Closed(new LRgn(cutouts.get(), kRgnClosed), Circle(*cutouts, 120, 300, 14));
  eyelet->m_pTexture->m_strName = "eyelet";
  made.push_back("background layer: an eyelet cut out of the panel");

  Lighting(design.Environment());
  design.Layers().push_back(std::move(front));
  design.SetBackground(std::move(cutouts));
  SizeChart(design, made);
  return true;
}

}  // namespace quorl::cli
