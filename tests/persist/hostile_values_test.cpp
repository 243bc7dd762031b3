// Numbers in well-framed records that are not finite: every record whose
// coordinates, offsets, zooms, bound or light values hold a NaN or an
// infinity is refused like any other damage and leaves its object as it
// was; finite extremes load as they are.
#include "record_bytes.h"

#include <quorl/fill/LDye.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/surface/LLight.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace rectest {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One numeric field of a record that an object saves: where it lies, its
// width, and the object's value of it after a load.
struct FieldCase {
  const char* name;
  std::size_t offset;
  bool isFloat;
  std::function<std::vector<BYTE>()> save;
  // Loads the bytes into a fresh object; its result and the field's value.
  std::function<int(const std::vector<BYTE>&, double&)> load;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

std::vector<BYTE> With(std::vector<BYTE> bytes, const FieldCase& c, double v) {
  if (c.isFloat) {
    const float f = static_cast<float>(v);
    std::memcpy(bytes.data() + c.offset, &f, sizeof f);
  } else {
    std::memcpy(bytes.data() + c.offset, &v, sizeof v);
  }
  return bytes;
}

// Gives a default object recognisable sound values.
void SoundPoint(LPoint& p) { p = LPoint(1.5, -2.5, 3.5); }
void SoundCurve(LCurve& c) {
  c.m_dAlpha = 0.25;
  c.m_dWidth = 2;
  c.m_szStartOffset = LSize(4, 5, 6);
  c.m_szEndOffset = LSize(7, 8, 9);
}
void SoundDye(LDye& d) {
  d.m_dZoomX = 1.5;
  d.m_dZoomY = 0.5;
  d.m_dTransparency = 0.25;
  d.m_dExtra = 0.75;
}
void SoundText(LTextBlock& b) {
  b.m_strText = "hem";
  b.m_rcBound = LRect(1, 2, 3, 4);
}
void SoundLight(LLight& l) {
  for (int i = 0; i < 4; ++i) l.m_fPosition[i] = 0.5f + i;
}

template <class T>
std::function<std::vector<BYTE>()> Saving(void (*dress)(T&)) {
  return [dress] {
    T object;
    dress(object);
    return Saved([&](HANDLE h) { return object.SaveToFile(h, kStamps.w1, kStamps.w2); });
  };
}

template <class T>
std::function<int(const std::vector<BYTE>&, double&)> Loading(void (*dress)(T&),
                                                              double (*field)(const T&)) {
  return [dress, field](const std::vector<BYTE>& bytes, double& value) {
    T object;
    dress(object);
    const int result = Loaded(bytes, [&](HANDLE h) { return object.LoadFromFile(h); });
    value = field(object);
    return result;
  };
}

// The curve's body: style, then the six offsets (a curve of no layer has
// no indices).
constexpr std::size_t kCurveOffsets = 64 + 4;

const FieldCase kFields[] = {
    {"PointX", 16, false, Saving(SoundPoint),
     Loading<LPoint>(SoundPoint, [](const LPoint& p) { return p.x; })},
    {"PointZ", 32, false, Saving(SoundPoint),
     Loading<LPoint>(SoundPoint, [](const LPoint& p) { return p.z; })},
    {"PointExtra", 40, false, Saving(SoundPoint),
     Loading<LPoint>(SoundPoint, [](const LPoint& p) { return p.m_dExtra; })},
    {"CurveAlpha", 24, false, Saving(SoundCurve),
     Loading<LCurve>(SoundCurve, [](const LCurve& c) { return c.m_dAlpha; })},
    {"CurveWidth", 32, false, Saving(SoundCurve),
     Loading<LCurve>(SoundCurve, [](const LCurve& c) { return c.m_dWidth; })},
    {"CurveStartOffset", kCurveOffsets, false, Saving(SoundCurve),
     Loading<LCurve>(SoundCurve, [](const LCurve& c) { return c.m_szStartOffset.cx; })},
    {"CurveEndOffset", kCurveOffsets + 40, false, Saving(SoundCurve),
     Loading<LCurve>(SoundCurve, [](const LCurve& c) { return c.m_szEndOffset.cz; })},
    {"DyeZoomX", 16, false, Saving(SoundDye),
     Loading<LDye>(SoundDye, [](const LDye& d) { return d.m_dZoomX; })},
    {"DyeZoomY", 24, false, Saving(SoundDye),
     Loading<LDye>(SoundDye, [](const LDye& d) { return d.m_dZoomY; })},
    {"DyeTransparency", 48, false, Saving(SoundDye),
     Loading<LDye>(SoundDye, [](const LDye& d) { return d.m_dTransparency; })},
    {"DyeAngle", 108, true, Saving(SoundDye),
     Loading<LDye>(SoundDye, [](const LDye& d) { return d.m_dExtra; })},
    {"TextBound", 24, false, Saving(SoundText),
     Loading<LTextBlock>(SoundText, [](const LTextBlock& b) { return b.m_rcBound.left; })},
    {"LightPosition", 44, true, Saving(SoundLight),
     Loading<LLight>(SoundLight,
                     [](const LLight& l) { return static_cast<double>(l.m_fPosition[1]); })},
};

class RecordField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(RecordField, NotFiniteIsRefusedAndLeavesTheObject) {
  const FieldCase& c = GetParam();
  const std::vector<BYTE> sound = c.save();
  double loaded = 0, before = 0;
  ASSERT_EQ(c.load(sound, loaded), 1);
  // An empty file loads nothing: the object's own value.
  ASSERT_EQ(c.load({}, before), 0);
  for (const double bad : {kInf, -kInf, kNaN}) {
    double after = 0;
    EXPECT_EQ(c.load(With(sound, c, bad), after), 0) << bad;
    EXPECT_EQ(after, before) << bad;
  }
}

TEST_P(RecordField, FiniteExtremesLoadAsTheyAre) {
  const FieldCase& c = GetParam();
  const double big = c.isFloat ? std::numeric_limits<float>::max() : 1e308;
  const double tiny = c.isFloat ? std::numeric_limits<float>::denorm_min()
                                : std::numeric_limits<double>::denorm_min();
  for (const double v : {big, -big, tiny, 0.0}) {
    double after = 0;
    EXPECT_EQ(c.load(With(c.save(), c, v), after), 1) << v;
    EXPECT_EQ(after, v);
  }
}

INSTANTIATE_TEST_SUITE_P(Records, RecordField, ::testing::ValuesIn(kFields),
                         [](const ::testing::TestParamInfo<FieldCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace rectest
