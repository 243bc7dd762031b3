// LLight: construction and copying of a light.
#include <quorl/surface/LLight.h>

#include <algorithm>
#include <iterator>

// The last position value, w = 1, makes a new light positional, so the environment also applies
// its constant attenuation.
LLight::LLight(int nLightID)
    : m_crDiffuse(RGB(200, 200, 200)),
      m_crSpecular(RGB(250, 250, 250)),
      m_crAmbient(RGB(100, 100, 100)),
      m_nLightID(nLightID),
      m_bEnable(1),
      m_fPosition{-500.0f, -500.0f, 5000.0f, 1.0f},
      m_fParam{0.0f, 1110.0f, 1.0f, 1.0f},
      m_fConstAtten(1.0f),
      m_fParam2{0.0f, 180.0f} {}

// The assignment leaves m_nLightID alone, so the name has to be initialised here or the copy's
// would be indeterminate. A member added to the class belongs in operator= to reach copies too.
LLight::LLight(const LLight& l) : m_nLightID(l.m_nLightID) { *this = l; }

LLight::~LLight() = default;

void LLight::operator=(const LLight& l) {
  m_dwType = l.m_dwType;
  m_crDiffuse = l.m_crDiffuse;
  m_crSpecular = l.m_crSpecular;
  m_crAmbient = l.m_crAmbient;
  m_bEnable = l.m_bEnable;
  std::copy(std::begin(l.m_fPosition), std::end(l.m_fPosition), m_fPosition);
  std::copy(std::begin(l.m_fParam), std::end(l.m_fParam), m_fParam);
  m_fConstAtten = l.m_fConstAtten;
  std::copy(std::begin(l.m_fParam2), std::end(l.m_fParam2), m_fParam2);
}
