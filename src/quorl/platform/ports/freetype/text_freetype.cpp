// The text engine over fontconfig and FreeType: logical fonts resolved to
// installed faces, per-character fallback to faces that have the glyph,
// integer advances as the device context places them, and coverage masks.
#include <quorl/platform/text_decode_p.h>
#include <quorl/platform/text_engine_p.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorl::detail {
namespace {

// lfHeight 0 asks for a default size: a character height of 16 pixels
// (12 points on a 96-dpi screen).
constexpr int kDefaultCharHeight = 16;
// Pixel sizes are clamped to this, so that a wild height in a damaged
// record costs a bounded amount of memory per glyph.
constexpr int kMaxPixelSize = 4096;
// Glyph masks of fonts up to this size are kept; larger ones are rendered
// on every use.
constexpr int kMaxCachedGlyphSize = 256;
// Resolved logical fonts kept for reuse; hosts that zoom ask for a new
// height at every step, so the cache is emptied when it grows past this.
constexpr std::size_t kMaxCachedFonts = 128;
// Weights from semi-bold up are drawn bold, emboldened where the face is not.
constexpr LONG kBoldWeight = 600;
// lfQuality NONANTIALIASED_QUALITY: glyphs without grey levels.
constexpr BYTE kNonAntialiasedQuality = 3;

// Chinese face names that documents carry, mapped to the installed
// families that stand in for them, best first. Each list ends with a CJK
// face that the setup script installs, so Chinese text in these faces has
// Chinese metrics even where the preferred family is missing.
struct FaceAlias {
  std::vector<const char*> names;
  std::vector<const char*> prefer;
  const char* generic;
};

const std::vector<FaceAlias>& chinese_face_aliases() {
  static const std::vector<FaceAlias> aliases = {
      {{"宋体", "新宋体", "SimSun", "NSimSun", "宋体-18030", "华文宋体", "华文中宋", "STSong",
        "STZhongsong", "仿宋", "仿宋_GB2312", "FangSong", "华文仿宋", "STFangsong"},
       {"AR PL UMing CN", "AR PL SungtiL GB", "Noto Serif CJK SC", "Source Han Serif SC"},
       "serif"},
      {{"楷体", "楷体_GB2312", "KaiTi", "华文楷体", "STKaiti"},
       {"AR PL UKai CN", "AR PL KaitiM GB", "AR PL UMing CN"},
       "serif"},
      {{"黑体", "SimHei", "微软雅黑", "Microsoft YaHei", "等线", "DengXian", "华文黑体", "华文细黑",
        "STHeiti", "STXihei", "幼圆", "YouYuan"},
       {"WenQuanYi Zen Hei", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC",
        "Droid Sans Fallback", "AR PL UMing CN"},
       "sans-serif"},
  };
  return aliases;
}

std::string alias_config_xml() {
  std::string xml =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
  for (const FaceAlias& alias : chinese_face_aliases()) {
    for (const char* name : alias.names) {
      xml += "<alias binding=\"same\"><family>";
      xml += name;
      xml += "</family><prefer>";
      for (const char* family : alias.prefer) {
        xml += "<family>";
        xml += family;
        xml += "</family>";
      }
      xml += "</prefer><default><family>";
      xml += alias.generic;
      xml += "</family></default></alias>\n";
    }
  }
  return xml + "</fontconfig>\n";
}

// The language a character set asks fontconfig to cover.
const char* lang_of_charset(BYTE charset) {
  switch (charset) {
    case GB2312_CHARSET:
      return "zh-cn";
    case 136:
      return "zh-tw";  // CHINESEBIG5_CHARSET
    case 128:
      return "ja";  // SHIFTJIS_CHARSET
    case 129:
      return "ko";  // HANGUL_CHARSET
    default:
      return nullptr;
  }
}

bool is_control(char32_t c) { return c < 0x20 || c == 0x7F; }

int round26_6(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// A face of an installed font file. Faces live as long as the engine.
struct FaceRef {
  FT_Face face = nullptr;
  bool bold = false;
  bool italic = false;
};

// The metrics of a face as the device context lays out lines: Windows'
// ascent and descent where the face has them, else the face's own.
struct VerticalUnits {
  int ascent;
  int descent;
};

const TT_OS2* os2_of(FT_Face face) {
  return static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
}

VerticalUnits vertical_units(FT_Face face) {
  const TT_OS2* os2 = os2_of(face);
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) return {os2->usWinAscent, os2->usWinDescent};
  if (face->ascender - face->descender > 0) return {face->ascender, -face->descender};
  return {face->units_per_EM * 4 / 5, face->units_per_EM / 5};
}

struct FontKey {
  LONG height, width, weight;
  BYTE italic, underline, strikeOut, charset, quality;
  std::string face;
  bool operator<(const FontKey& o) const {
    return std::tie(height, width, weight, italic, underline, strikeOut, charset, quality, face) <
           std::tie(o.height, o.width, o.weight, o.italic, o.underline, o.strikeOut, o.charset,
                    o.quality, o.face);
  }
};

class FontImpl;

// Everything fontconfig and FreeType hold. It is created on first use and
// never destroyed: fonts that hosts keep in static objects may outlive any
// order of destruction at exit, and they all lock its mutex. At exit it
// closes fontconfig and FreeType when no font is left that needs them.
class Engine {
 public:
  static Engine& Get() {
    static Engine& engine = *new Engine;
    return engine;
  }

  std::recursive_mutex& Mutex() { return m_mutex; }
  FcConfig* Config() const { return m_config; }
  std::shared_ptr<const TextFont> Resolve(const LOGFONTA& lf);
  // The face of a font file, opened once; null when FreeType cannot open
  // it or it has no outlines.
  const FaceRef* OpenFace(const FcPattern* font);
  void FontMade() { ++m_liveFonts; }
  void FontGone() { --m_liveFonts; }

 private:
  Engine();
  static void close_at_exit();

  std::recursive_mutex m_mutex;
  FT_Library m_library = nullptr;
  FcConfig* m_config = nullptr;
  std::map<std::pair<std::string, int>, FaceRef> m_faces;
  std::map<FontKey, std::shared_ptr<const TextFont>> m_fonts;
  int m_liveFonts = 0;
};

Engine::Engine() {
  if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
  m_config = FcInitLoadConfigAndFonts();
  if (m_config) {
    const std::string xml = alias_config_xml();
    FcConfigParseAndLoadFromMemory(m_config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue);
  }
  std::atexit(&Engine::close_at_exit);
}

// Besides tidiness this keeps leak checkers quiet: fontconfig links the
// parts of its patterns by offsets, so a live configuration looks leaked.
// A font resolved after this has no face: its characters advance half an
// em and draw nothing.
void Engine::close_at_exit() {
  Engine& engine = Get();
  std::lock_guard<std::recursive_mutex> lock(engine.m_mutex);
  engine.m_fonts.clear();
  if (engine.m_liveFonts != 0) return;
  if (engine.m_config) FcConfigDestroy(engine.m_config);
  engine.m_config = nullptr;
  engine.m_faces.clear();
  if (engine.m_library) FT_Done_FreeType(engine.m_library);
  engine.m_library = nullptr;
}

const FaceRef* Engine::OpenFace(const FcPattern* font) {
  FcChar8* file = nullptr;
  int index = 0;
  if (!m_library || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  const auto key = std::make_pair(std::string(reinterpret_cast<const char*>(file)), index);
  auto it = m_faces.find(key);
  if (it == m_faces.end()) {
    FaceRef ref;
    if (FT_New_Face(m_library, key.first.c_str(), index, &ref.face) != 0) ref.face = nullptr;
    if (ref.face && !FT_IS_SCALABLE(ref.face)) {
      FT_Done_Face(ref.face);
      ref.face = nullptr;
    }
    if (ref.face) {
      ref.bold = (ref.face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
      ref.italic = (ref.face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    }
    it = m_faces.emplace(key, ref).first;
  }
  return it->second.face ? &it->second : nullptr;
}

// A face at the font's size, with the style it has to synthesise.
struct SizedFace {
  const FaceRef* ref;
  FT_Size size;
  bool embolden;
  bool oblique;
};

struct Glyph {
  int face = -1;  // index into the font's faces; -1: drawn as nothing
  FT_UInt index = 0;
  int advance = 0;
  bool hasMask = false;
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<BYTE> coverage;  // rows x width, top row first
};

struct FontRequest {
  int charHeight;  // em size in pixels when > 0
  int cellHeight;  // ascent + descent in pixels when > 0
  int charWidth;   // average character width in pixels, 0 for the face's own
  bool bold, italic, underline, strikeOut, mono;
};

FontRequest request_of(const LOGFONTA& lf) {
  FontRequest want{};
  // Heights are clamped before negation: -INT32_MIN does not exist.
  const LONG height = std::clamp<LONG>(lf.lfHeight, -kMaxPixelSize, kMaxPixelSize);
  if (height < 0)
    want.charHeight = -height;
  else if (height > 0)
    want.cellHeight = height;
  else
    want.charHeight = kDefaultCharHeight;
  want.charWidth = std::abs(std::clamp<LONG>(lf.lfWidth, -kMaxPixelSize, kMaxPixelSize));
  want.bold = lf.lfWeight >= kBoldWeight;
  want.italic = lf.lfItalic != 0;
  want.underline = lf.lfUnderline != 0;
  want.strikeOut = lf.lfStrikeOut != 0;
  want.mono = lf.lfQuality == kNonAntialiasedQuality;
  return want;
}

std::string face_name_of(const LOGFONTA& lf) {
  const std::size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
  return DecodeToUtf8(lf.lfFaceName, static_cast<int>(n));
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The fontconfig request for a logical font. Requests are made anew when
// they are needed rather than kept: fontconfig links a pattern's parts by
// offsets, which leak checkers cannot follow.
Pattern pattern_of(const LOGFONTA& lf, const std::string& face, FcConfig* config) {
  FcPattern* p = FcPatternCreate();
  if (!face.empty())
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(lf.lfWeight, 1000);
  FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(p, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  if (const char* lang = lang_of_charset(lf.lfCharSet))
    FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  if (config) FcConfigSubstitute(config, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  return Pattern(p);
}

class FontImpl final : public TextFont {
 public:
  FontImpl(const LOGFONTA& lf, std::string face);
  ~FontImpl() override;
  FontImpl(const FontImpl&) = delete;
  FontImpl& operator=(const FontImpl&) = delete;

  int LineHeight() const override { return m_ascent + m_descent; }
  int Ascent() const override { return m_ascent; }
  int MeasureLine(const char* text, int length) const override;
  void RenderLine(const char* text, int length, int x, int y, const RECT& visible,
                  const std::function<void(int px, int py, BYTE coverage)>& plot) const override;
  std::string FamilyName() const override { return m_family; }

 private:
  const FaceRef* match_primary();
  double set_size(const FaceRef* primary);
  void set_bars(const FaceRef* primary, double ppem);
  // Adds face at the font's size; false when FreeType refuses the size.
  bool add_face(const FaceRef* ref) const;
  int face_for(char32_t c) const;
  Glyph& glyph(char32_t c) const;
  // Loads a glyph into its face's slot at the font's size and style.
  bool load(const SizedFace& sized, FT_UInt index) const;
  void render_mask(Glyph& g) const;
  void plot_mask(const Glyph& g, int penX, int baseline, const RECT& visible,
                 const std::function<void(int, int, BYTE)>& plot) const;
  void plot_bar(int x0, int x1, int y0, int thickness, const RECT& visible,
                const std::function<void(int, int, BYTE)>& plot) const;

  LOGFONTA m_lf;
  std::string m_face;  // UTF-8
  FontRequest m_want;
  FT_F26Dot6 m_ppem26 = 0;  // em size in 26.6 pixels
  FT_F26Dot6 m_xppem26 = 0;
  int m_ascent = 0;
  int m_descent = 0;
  int m_nullAdvance = 0;  // advance of a character no face can draw
  int m_underlinePos = 0, m_strikePos = 0, m_barThickness = 1;  // below the baseline
  std::string m_family;
  mutable std::vector<SizedFace> m_faces;
  mutable FcFontSet* m_fallbacks = nullptr;
  mutable bool m_fallbacksSorted = false;
  mutable std::unordered_map<char32_t, Glyph> m_glyphs;
};

FontImpl::FontImpl(const LOGFONTA& lf, std::string face)
    : m_lf(lf), m_face(std::move(face)), m_want(request_of(lf)) {
  Engine::Get().FontMade();
  const FaceRef* primary = match_primary();
  const double ppem = set_size(primary);
  set_bars(primary, ppem);
  if (primary) add_face(primary);
}

const FaceRef* FontImpl::match_primary() {
  Engine& engine = Engine::Get();
  if (!engine.Config()) return nullptr;
  FcResult result = FcResultNoMatch;
  FcPattern* match =
      FcFontMatch(engine.Config(), pattern_of(m_lf, m_face, engine.Config()).get(), &result);
  if (!match) return nullptr;
  FcChar8* family = nullptr;
  if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
    m_family = reinterpret_cast<const char*>(family);
  const FaceRef* primary = engine.OpenFace(match);
  FcPatternDestroy(match);
  return primary;
}

// Vertical metrics come from the primary face: every line of the font has
// the same height, whichever faces its glyphs come from. Returns the em
// size in pixels.
double FontImpl::set_size(const FaceRef* primary) {
  const VerticalUnits units = primary ? vertical_units(primary->face) : VerticalUnits{800, 200};
  const int upem = primary ? primary->face->units_per_EM : 1000;
  const int cellUnits = units.ascent + units.descent;
  double ppem = 0;
  if (m_want.cellHeight > 0) {
    ppem = static_cast<double>(m_want.cellHeight) * upem / cellUnits;
    m_ascent = static_cast<int>(
        std::lround(static_cast<double>(m_want.cellHeight) * units.ascent / cellUnits));
    m_descent = m_want.cellHeight - m_ascent;
  } else {
    ppem = m_want.charHeight;
    m_ascent = static_cast<int>(std::lround(ppem * units.ascent / upem));
    m_descent = static_cast<int>(std::lround(ppem * units.descent / upem));
  }
  ppem = std::clamp(ppem, 1.0, static_cast<double>(kMaxPixelSize));
  m_ppem26 = static_cast<FT_F26Dot6>(std::lround(ppem * 64));
  m_xppem26 = m_ppem26;
  if (m_want.charWidth > 0) {
    // lfWidth is the average character width: scale the face's own.
    const TT_OS2* os2 = primary ? os2_of(primary->face) : nullptr;
    const double avgPerEm =
        os2 && os2->xAvgCharWidth > 0 ? static_cast<double>(os2->xAvgCharWidth) / upem : 0.5;
    const double xppem =
        std::clamp(m_want.charWidth / avgPerEm, 1.0, static_cast<double>(kMaxPixelSize));
    m_xppem26 = static_cast<FT_F26Dot6>(std::lround(xppem * 64));
  }
  m_nullAdvance = std::max(1, static_cast<int>(m_xppem26 >> 7));  // half an em
  return ppem;
}

// Underline and strike-out bars from the face's own positions, or plain
// guesses where it has none.
void FontImpl::set_bars(const FaceRef* primary, double ppem) {
  m_barThickness = std::max(1, static_cast<int>(std::lround(ppem / 16)));
  m_underlinePos = std::max(1, m_descent / 2);
  m_strikePos = -static_cast<int>(std::lround(ppem * 0.3));
  if (!primary) return;
  const FT_Face face = primary->face;
  const double scale = ppem / face->units_per_EM;
  if (face->underline_thickness > 0)
    m_barThickness = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
  if (face->underline_position != 0)
    m_underlinePos = static_cast<int>(std::lround(-face->underline_position * scale));
  const TT_OS2* os2 = os2_of(face);
  if (os2 && os2->yStrikeoutPosition > 0)
    m_strikePos = -static_cast<int>(std::lround(os2->yStrikeoutPosition * scale));
}

FontImpl::~FontImpl() {
  std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
  for (SizedFace& sized : m_faces) FT_Done_Size(sized.size);
  if (m_fallbacks) FcFontSetDestroy(m_fallbacks);
  Engine::Get().FontGone();
}

bool FontImpl::add_face(const FaceRef* ref) const {
  FT_Size size = nullptr;
  if (FT_New_Size(ref->face, &size) != 0) return false;
  FT_Activate_Size(size);
  if (FT_Set_Char_Size(ref->face, m_xppem26, m_ppem26, 72, 72) != 0) {
    FT_Done_Size(size);
    return false;
  }
  m_faces.push_back({ref, size, m_want.bold && !ref->bold, m_want.italic && !ref->italic});
  return true;
}

// The first face with a glyph for c: the primary face, a fallback already
// opened, or the next font in fontconfig's order for this request that
// covers c. -1 when none does.
int FontImpl::face_for(char32_t c) const {
  for (std::size_t i = 0; i < m_faces.size(); ++i)
    if (FT_Get_Char_Index(m_faces[i].ref->face, c) != 0) return static_cast<int>(i);
  Engine& engine = Engine::Get();
  if (!m_fallbacksSorted) {
    m_fallbacksSorted = true;
    FcResult result = FcResultNoMatch;
    if (engine.Config())
      m_fallbacks = FcFontSort(engine.Config(), pattern_of(m_lf, m_face, engine.Config()).get(),
                               FcTrue, nullptr, &result);
  }
  if (!m_fallbacks) return -1;
  for (int i = 0; i < m_fallbacks->nfont; ++i) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(m_fallbacks->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch ||
        !FcCharSetHasChar(charset, c))
      continue;
    const FaceRef* ref = engine.OpenFace(m_fallbacks->fonts[i]);
    if (!ref || FT_Get_Char_Index(ref->face, c) == 0) continue;
    const auto known = std::find_if(m_faces.begin(), m_faces.end(),
                                    [ref](const SizedFace& s) { return s.ref == ref; });
    if (known != m_faces.end()) return static_cast<int>(known - m_faces.begin());
    if (add_face(ref)) return static_cast<int>(m_faces.size()) - 1;
  }
  return -1;
}

bool FontImpl::load(const SizedFace& sized, FT_UInt index) const {
  FT_Activate_Size(sized.size);
  const FT_Int32 flags =
      FT_LOAD_NO_BITMAP | (m_want.mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  FT_Face face = sized.ref->face;
  if (FT_Load_Glyph(face, index, flags) != 0) return false;
  if (sized.oblique) FT_GlyphSlot_Oblique(face->glyph);
  if (sized.embolden) FT_GlyphSlot_Embolden(face->glyph);
  return true;
}

Glyph& FontImpl::glyph(char32_t c) const {
  auto found = m_glyphs.find(c);
  if (found != m_glyphs.end()) return found->second;
  Glyph g;
  if (!is_control(c)) {
    g.face = face_for(c);
    if (g.face < 0 && !m_faces.empty()) g.face = 0;  // the primary face's missing-glyph box
    g.advance = m_nullAdvance;
    if (g.face >= 0) {
      const SizedFace& sized = m_faces[g.face];
      g.index = FT_Get_Char_Index(sized.ref->face, c);
      if (load(sized, g.index))
        g.advance = round26_6(sized.ref->face->glyph->advance.x);
      else
        g.face = -1;
    }
  }
  return m_glyphs.emplace(c, std::move(g)).first->second;
}

void FontImpl::render_mask(Glyph& g) const {
  g.coverage.clear();
  g.width = g.rows = 0;
  if (g.face < 0 || !load(m_faces[g.face], g.index)) return;
  FT_GlyphSlot slot = m_faces[g.face].ref->face->glyph;
  if (FT_Render_Glyph(slot, m_want.mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.coverage.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
  for (int r = 0; r < g.rows; ++r) {
    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
    BYTE* dst = g.coverage.data() + static_cast<std::size_t>(r) * g.width;
    for (int col = 0; col < g.width; ++col) {
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
        dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
      else
        dst[col] = src[col];
    }
  }
}

int FontImpl::MeasureLine(const char* text, int length) const {
  std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
  int width = 0;
  for (char32_t c : DecodeText(text, length)) width += glyph(c).advance;
  return width;
}

// The rows or columns [first, first + n) of a mask placed at `at` that
// fall inside [lo, hi), in the mask's own counting.
std::pair<long long, long long> visible_span(long long at, long long n, long long lo,
                                             long long hi) {
  return {std::max<long long>(0, lo - at), std::min<long long>(n, hi - at)};
}

void FontImpl::plot_mask(const Glyph& g, int penX, int baseline, const RECT& visible,
                         const std::function<void(int, int, BYTE)>& plot) const {
  const long long x0 = static_cast<long long>(penX) + g.left,
                  y0 = static_cast<long long>(baseline) - g.top;
  const auto [firstRow, endRow] = visible_span(y0, g.rows, visible.top, visible.bottom);
  const auto [firstCol, endCol] = visible_span(x0, g.width, visible.left, visible.right);
  for (long long r = firstRow; r < endRow; ++r) {
    const BYTE* row = g.coverage.data() + static_cast<std::size_t>(r) * g.width;
    for (long long col = firstCol; col < endCol; ++col)
      if (row[col]) plot(static_cast<int>(x0 + col), static_cast<int>(y0 + r), row[col]);
  }
}

void FontImpl::plot_bar(int x0, int x1, int y0, int thickness, const RECT& visible,
                        const std::function<void(int, int, BYTE)>& plot) const {
  const auto [firstRow, endRow] = visible_span(y0, thickness, visible.top, visible.bottom);
  const auto [firstCol, endCol] =
      visible_span(x0, static_cast<long long>(x1) - x0, visible.left, visible.right);
  for (long long r = firstRow; r < endRow; ++r)
    for (long long c = firstCol; c < endCol; ++c)
      plot(static_cast<int>(x0 + c), static_cast<int>(y0 + r), 255);
}

void FontImpl::RenderLine(const char* text, int length, int x, int y, const RECT& visible,
                          const std::function<void(int px, int py, BYTE coverage)>& plot) const {
  std::lock_guard<std::recursive_mutex> lock(Engine::Get().Mutex());
  const int baseline = y + m_ascent;
  const long long em = m_ppem26 >> 6;
  const bool keepMasks = em <= kMaxCachedGlyphSize;
  // A glyph reaches at most an em beyond its line box and its advance.
  const bool lineVisible =
      static_cast<long long>(y) -
      em<visible.bottom&& static_cast<long long>(baseline) + m_descent + em> visible.top;
  int pen = x;
  for (char32_t c : DecodeText(text, length)) {
    Glyph& g = glyph(c);
    const bool glyphVisible =
        lineVisible &&
        static_cast<long long>(pen) -
            em<visible.right&& static_cast<long long>(pen) + g.advance + em> visible.left;
    if (g.face >= 0 && glyphVisible) {
      if (!g.hasMask) render_mask(g);
      plot_mask(g, pen, baseline, visible, plot);
      g.hasMask = keepMasks;
      if (!keepMasks) std::vector<BYTE>().swap(g.coverage);
    }
    pen += g.advance;
  }
  if (m_want.underline) plot_bar(x, pen, baseline + m_underlinePos, m_barThickness, visible, plot);
  if (m_want.strikeOut) plot_bar(x, pen, baseline + m_strikePos, m_barThickness, visible, plot);
}

std::shared_ptr<const TextFont> Engine::Resolve(const LOGFONTA& lf) {
  const std::string face = face_name_of(lf);
  const FontKey key{lf.lfHeight,    lf.lfWidth,   lf.lfWeight,  lf.lfItalic, lf.lfUnderline,
                    lf.lfStrikeOut, lf.lfCharSet, lf.lfQuality, face};
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const auto cached = m_fonts.find(key);
  if (cached != m_fonts.end()) return cached->second;
  if (m_fonts.size() >= kMaxCachedFonts) m_fonts.clear();
  auto font = std::make_shared<const FontImpl>(lf, face);
  m_fonts.emplace(key, font);
  return font;
}

}  // namespace

std::shared_ptr<const TextFont> ResolveFont(const LOGFONTA& lf) {
  return Engine::Get().Resolve(lf);
}

}  // namespace quorl::detail
