// The LIGHT record and the ENV record of the lighting environment.
#include <quorl/persist/class_records_p.h>

#include <quorl/surface/LEnviroment.h>
#include <quorl/surface/LLight.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace quorl::detail {

namespace {

// Writes and reads lights and the settings of a lighting environment as records of fixed size. An
// environment's stream is one ENV header, holding the settings and the number of lights, then a
// type word and a LIGHT record for each light that is not null. Loading reads all the lights into
// temporaries and changes the environment only after the last one has been read, so a stream that
// fails part way leaves it as it was. A light saved alone uses the same LIGHT record, with no type
// word before it.
constexpr std::size_t kLightRecordBytes = 100;
constexpr std::size_t kEnvHeaderBytes = 112;

// LIGHT fields: six 32-bit members, then eleven floats, in member order.
constexpr std::size_t kLightType = 16;
constexpr std::size_t kLightDiffuse = 20;
constexpr std::size_t kLightSpecular = 24;
constexpr std::size_t kLightAmbient = 28;
constexpr std::size_t kLightID = 32;
constexpr std::size_t kLightEnable = 36;
// Each offset follows from the one before: the position fills bytes 40 to 55, the four parameters
// 56 to 71, the constant attenuation 72 to 75 and the last two parameters 76 to 83.
constexpr std::size_t kLightPosition = 40;
constexpr std::size_t kLightParam = 56;
constexpr std::size_t kLightConstAtten = 72;
constexpr std::size_t kLightParam2 = 76;
// The position, the parameters and the attenuation: eleven floats from the
// position on.
constexpr std::size_t kLightFloats = 11;

// ENV fields.
constexpr std::size_t kEnvLighting = 16;
constexpr std::size_t kEnvAmbient = 20;
// Five LONGs at 24, 28, 32, 36 and 40, which end where the light count begins.
constexpr std::size_t kEnvParams = 24;
constexpr std::size_t kEnvLightCount = 44;

using Floats4 = std::array<float, 4>;
using Floats2 = std::array<float, 2>;

template <std::size_t N>
std::array<float, N> floats_of(const float (&v)[N]) {
  std::array<float, N> a;
  for (std::size_t i = 0; i < N; ++i) a[i] = v[i];
  return a;
}
// N is deduced from both arguments, so a member whose length differs from the array read for it
// does not compile.
template <std::size_t N>
void take_floats(float (&v)[N], const std::array<float, N>& a) {
  for (std::size_t i = 0; i < N; ++i) v[i] = a[i];
}

bool save_light(RecordWriter& out, const LLight& l, Stamps stamps) {
  RecordHeader<kLightRecordBytes> h("LIGHT", stamps);
  h.Put<LONG>(kLightType, l.m_dwType);
  h.Put<COLORREF>(kLightDiffuse, l.m_crDiffuse);
  h.Put<COLORREF>(kLightSpecular, l.m_crSpecular);
  h.Put<COLORREF>(kLightAmbient, l.m_crAmbient);
  h.Put<LONG>(kLightID, l.m_nLightID);
  h.Put<LONG>(kLightEnable, l.m_bEnable);
  h.Put(kLightPosition, floats_of(l.m_fPosition));
  h.Put(kLightParam, floats_of(l.m_fParam));
  h.Put<float>(kLightConstAtten, l.m_fConstAtten);
  h.Put(kLightParam2, floats_of(l.m_fParam2));
  return h.Write(out);
}

// Both checks come before the first assignment, so a failed load leaves the light unchanged. The
// finite check spans bytes 40 to 83, which takes in each float read below.
bool load_light(RecordReader& in, LLight& l) {
  RecordHeader<kLightRecordBytes> h;
  if (!h.Read(in, "LIGHT") || !h.Finite<float>(in, kLightPosition, kLightFloats,
                                               "a position or a parameter is not a finite number"))
    return false;
  l.m_dwType = h.Get<LONG>(kLightType);
  l.m_crDiffuse = h.Get<COLORREF>(kLightDiffuse);
  l.m_crSpecular = h.Get<COLORREF>(kLightSpecular);
  l.m_crAmbient = h.Get<COLORREF>(kLightAmbient);
  l.m_nLightID = h.Get<LONG>(kLightID);
  l.m_bEnable = h.Get<LONG>(kLightEnable);
  take_floats(l.m_fPosition, h.Get<Floats4>(kLightPosition));
  take_floats(l.m_fParam, h.Get<Floats4>(kLightParam));
  l.m_fConstAtten = h.Get<float>(kLightConstAtten);
  take_floats(l.m_fParam2, h.Get<Floats2>(kLightParam2));
  return true;
}

bool save_environment(RecordWriter& out, const LEnviroment& e, Stamps stamps) {
  // The header goes out before the lights, so they are counted first, by the same null test as the
  // writing loop below. An array of light, null, light gives a count of 2 and two records; the
  // empty place is not stored.
  DWORD lights = 0;
  for (int i = 0; i < e.m_aLights.GetSize(); ++i) lights += e.m_aLights.GetAt(i) != nullptr;
  RecordHeader<kEnvHeaderBytes> h("ENV", stamps);
  h.Put<LONG>(kEnvLighting, e.m_bLighting);
  h.Put<COLORREF>(kEnvAmbient, e.m_crAmbient);
  const LONG params[5] = {e.m_nParam1, e.m_nParam2, e.m_nParam3, e.m_nParam4, e.m_nParam5};
  for (int i = 0; i < 5; ++i) h.Put<LONG>(kEnvParams + 4 * i, params[i]);
  h.Put<DWORD>(kEnvLightCount, lights);
  if (!h.Write(out)) return false;
  for (int i = 0; i < e.m_aLights.GetSize(); ++i) {
    const LLight* l = e.m_aLights.GetAt(i);
    // The type goes out twice, here as the word before the record and again inside it.
    if (l && !(out.Put<DWORD>(static_cast<DWORD>(l->m_dwType)) && save_light(out, *l, stamps)))
      return false;
  }
  return true;
}

bool load_environment(RecordReader& in, LEnviroment& e) {
  RecordHeader<kEnvHeaderBytes> h;
  if (!h.Read(in, "ENV")) return false;
  const DWORD n = h.Get<DWORD>(kEnvLightCount);
  // Each light takes 4 + 100 = 104 bytes, so a damaged count is refused before any light is
  // allocated for it.
  if (!in.CanHold(n, sizeof(DWORD) + kLightRecordBytes))
    return in.Fail("its lights run past the end");
  std::vector<std::unique_ptr<LLight>> lights;
  for (DWORD i = 0; i < n; ++i) {
    // Read only to step over it: the light's type comes from its record.
    DWORD flag = 0;
    lights.push_back(std::make_unique<LLight>(-1));
    if (!in.Get(flag) || !load_light(in, *lights.back())) return false;
  }

  // The lights a host holds stay valid: the loaded values go into the
  // environment's lights in order, and only the difference in count is
  // added or deleted. Growing the array is the one step that can fail, so
  // it comes before anything changes.
  std::vector<int> held;  // the places of the environment's lights
  for (int i = 0; i < e.m_aLights.GetSize(); ++i)
    if (e.m_aLights.GetAt(i)) held.push_back(i);
  // With 2 lights held and 5 loaded, kept is 2 and the array grows by 3 places at its end, which
  // take over loaded lights 2 to 4. The places in held stay right because nothing before them
  // moves.
  const std::size_t kept = std::min(held.size(), lights.size());
  if (lights.size() > held.size()) {
    const int first = e.m_aLights.GetSize();
    e.m_aLights.SetSize(first + static_cast<int>(lights.size() - held.size()));
    for (std::size_t k = kept; k < lights.size(); ++k)
      e.m_aLights.SetAt(first + static_cast<int>(k - kept), lights[k].release());
  }

  e.m_bLighting = h.Get<LONG>(kEnvLighting);
  e.m_crAmbient = h.Get<COLORREF>(kEnvAmbient);
  int* params[5] = {&e.m_nParam1, &e.m_nParam2, &e.m_nParam3, &e.m_nParam4, &e.m_nParam5};
  for (int i = 0; i < 5; ++i) *params[i] = h.Get<LONG>(kEnvParams + 4 * i);
  for (std::size_t k = 0; k < kept; ++k) {
    LLight& light = *e.m_aLights.GetAt(held[k]);
    light = *lights[k];  // every member but the light name, which the record also holds
    light.m_nLightID = lights[k]->m_nLightID;
  }
  // Goes from the last place to the first, because each removal shifts the entries behind it. With
  // 4 held and 1 kept, k runs 3, 2, 1, and the places still to be visited remain correct.
  for (std::size_t k = held.size(); k-- > kept;) {
    delete e.m_aLights.GetAt(held[k]);
    e.m_aLights.RemoveAt(held[k]);
  }
  return true;
}

}  // namespace

}  // namespace quorl::detail

using quorl::detail::RecordReader;
using quorl::detail::RecordWriter;

int LLight::SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2) {
  return quorl::detail::run_save(hFile, [&](RecordWriter& out) {
    return quorl::detail::save_light(out, *this, {wStamp1, wStamp2});
  });
}

int LLight::LoadFromFile(void* hFile) {
  return quorl::detail::run_load(hFile, RecordReader::ReadAhead::kExact, [&](RecordReader& in) {
    return quorl::detail::load_light(in, *this);
  });
}

int LEnviroment::SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2) {
  return quorl::detail::run_save(hFile, [&](RecordWriter& out) {
    return quorl::detail::save_environment(out, *this, {wStamp1, wStamp2});
  });
}

int LEnviroment::LoadFromFile(void* hFile) {
  return quorl::detail::run_load(hFile, RecordReader::ReadAhead::kExact, [&](RecordReader& in) {
    return quorl::detail::load_environment(in, *this);
  });
}
