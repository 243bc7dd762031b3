// LEnviroment: the default lights, light names, and the environment applied
// to the current OpenGL context.
#include <quorl/platform/gl.h>
#include <quorl/surface/LEnviroment.h>
#include <quorl/surface/LLight.h>

namespace {

constexpr int kLightNames = 8;  // GL_LIGHT0 ... GL_LIGHT7

bool is_light_name(int id) { return id >= GL_LIGHT0 && id < GL_LIGHT0 + kLightNames; }

// A COLORREF as the RGBA that OpenGL's light calls take, alpha 1.
struct GlColour {
  explicit GlColour(COLORREF cr)
      : rgba{GetRValue(cr) / 255.0f, GetGValue(cr) / 255.0f, GetBValue(cr) / 255.0f, 1.0f} {}
  GLfloat rgba[4];
};

struct DefaultLight {
  int id;
  int diffuse, specular, ambient;  // grey levels
  float position[4];
};

// Two bright lights and two dim ones, diagonally in front of and behind
// the drawing plane.
constexpr DefaultLight kDefaultLights[] = {
    {GL_LIGHT0, 180, 255, 150, {3000.0f, -5000.0f, -8000.0f, 1.0f}},
    {GL_LIGHT3, 100, 120, 80, {-3000.0f, 5000.0f, -8000.0f, 1.0f}},
    {GL_LIGHT2, 180, 255, 150, {-3000.0f, 5000.0f, 8000.0f, 1.0f}},
    {GL_LIGHT1, 100, 120, 80, {3000.0f, -5000.0f, 8000.0f, 1.0f}},
};

void apply_light(const LLight& light) {
  const GLenum id = static_cast<GLenum>(light.m_nLightID);
  if (light.m_bEnable)
    glEnable(id);
  else
    glDisable(id);
  glLightfv(id, GL_DIFFUSE, GlColour(light.m_crDiffuse).rgba);
  glLightfv(id, GL_AMBIENT, GlColour(light.m_crAmbient).rgba);
  glLightfv(id, GL_SPECULAR, GlColour(light.m_crSpecular).rgba);
  glLightfv(id, GL_POSITION, light.m_fPosition);
  if (light.m_fPosition[3] != 0.0f) glLightf(id, GL_CONSTANT_ATTENUATION, light.m_fConstAtten);
}

}  // namespace

LEnviroment::LEnviroment() : m_bLighting(1), m_crAmbient(RGB(205, 205, 205)) {
  for (const DefaultLight& d : kDefaultLights) {
    LLight* light = new LLight(d.id);
    light->m_crDiffuse = RGB(d.diffuse, d.diffuse, d.diffuse);
    light->m_crSpecular = RGB(d.specular, d.specular, d.specular);
    light->m_crAmbient = RGB(d.ambient, d.ambient, d.ambient);
    for (int i = 0; i < 4; ++i) light->m_fPosition[i] = d.position[i];
    m_aLights.Add(light);
  }
}

LEnviroment::~LEnviroment() {
  for (int i = 0; i < m_aLights.GetSize(); ++i) delete m_aLights.GetAt(i);
  m_aLights.RemoveAll();
}

int LEnviroment::AllocLightID() {
  int id = GL_LIGHT0;
  // Each pass past a used name restarts the search, so the result is the
  // lowest unused name whatever order the lights are listed in.
  for (bool taken = true; taken;) {
    taken = false;
    for (int i = 0; i < m_aLights.GetSize(); ++i) {
      const LLight* light = m_aLights.GetAt(i);
      if (light && light->m_nLightID == id) {
        ++id;
        taken = true;
        break;
      }
    }
  }
  return id;
}

void LEnviroment::OpenEnviroment() {
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
  if (m_bLighting)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
  for (int i = 0; i < kLightNames; ++i) glDisable(static_cast<GLenum>(GL_LIGHT0 + i));
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, GlColour(m_crAmbient).rgba);
  for (int i = 0; i < m_aLights.GetSize(); ++i) {
    const LLight* light = m_aLights.GetAt(i);
    if (light && is_light_name(light->m_nLightID)) apply_light(*light);
  }
}
