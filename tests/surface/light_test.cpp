// Lights and the lighting environment: defaults, light names, copying, and
// the state OpenEnviroment leaves in a real OpenGL context.
#include <quorl/surface/LEnviroment.h>
#include <quorl/surface/LLight.h>

#include <support/gl_canvas.h>

#include <gtest/gtest.h>

#include <array>

namespace {

std::array<float, 4> GreyRgba(int level) {
  const float v = level / 255.0f;
  return {v, v, v, 1.0f};
}

// OpenGL writes four floats for a colour or a position but only one for an attenuation; the rest
// then stay zero, so callers read element 0.
std::array<float, 4> LightParam(GLenum id, GLenum what) {
  std::array<float, 4> v{};
  glGetLightfv(id, what, v.data());
  return v;
}

// The tolerance absorbs rounding in colours between 0 and 1. Near 5000 neighbouring floats are
// about 0.0005 apart, so positions must in effect match exactly.
void ExpectRgbaNear(const std::array<float, 4>& got, const std::array<float, 4>& want,
                    const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << what << " component " << i;
}

TEST(LLight, DefaultsAndCopies) {
  LLight light(GL_LIGHT5);
  EXPECT_EQ(light.m_nLightID, GL_LIGHT5);
  EXPECT_EQ(light.m_crDiffuse, RGB(200, 200, 200));
  EXPECT_EQ(light.m_crSpecular, RGB(250, 250, 250));
  EXPECT_EQ(light.m_crAmbient, RGB(100, 100, 100));
  EXPECT_EQ(light.m_bEnable, 1);
  EXPECT_EQ(light.m_fPosition[2], 5000.0f);
  EXPECT_EQ(light.m_fConstAtten, 1.0f);
  EXPECT_EQ(LLight().m_nLightID, -1);

  // These values differ from the defaults, so a copy that merely built a default light would be
  // noticed.
  light.m_crDiffuse = RGB(1, 2, 3);
  light.m_fPosition[0] = 7.0f;
  light.m_fParam2[1] = 9.0f;
  light.m_dwType = 12;

  const LLight copy(light);
  EXPECT_EQ(copy.m_nLightID, GL_LIGHT5) << "a copy takes the light name too";
  EXPECT_EQ(copy.m_crDiffuse, RGB(1, 2, 3));

  LLight other(GL_LIGHT2);
  other = light;
  EXPECT_EQ(other.m_nLightID, GL_LIGHT2) << "assignment keeps the receiver's name";
  EXPECT_EQ(other.m_crDiffuse, RGB(1, 2, 3));
  EXPECT_EQ(other.m_fPosition[0], 7.0f);
  EXPECT_EQ(other.m_fParam2[1], 9.0f);
  EXPECT_EQ(other.m_dwType, 12);
}

TEST(LEnviroment, NewEnvironmentHasFourLightsInOrder) {
  LEnviroment env;
  EXPECT_EQ(env.m_bLighting, 1);
  EXPECT_EQ(env.m_crAmbient, RGB(205, 205, 205));
  // Fatal on failure, because the loop below indexes four entries.
  ASSERT_EQ(env.m_aLights.GetSize(), 4);
  const int ids[] = {GL_LIGHT0, GL_LIGHT3, GL_LIGHT2, GL_LIGHT1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(env.m_aLights[i]->m_nLightID, ids[i]) << i;
}

TEST(LEnviroment, AllocLightIdFindsTheLowestFreeName) {
  LEnviroment env;
  // The four lights a new environment holds take the names 0 to 3.
  EXPECT_EQ(env.AllocLightID(), GL_LIGHT4);
  // A gap below names listed out of order.
  env.m_aLights[0]->m_nLightID = GL_LIGHT6;
  // The list now holds the names 6, 3, 2, 1, 4, 5. Only 0 and 7 are free, and the lower one is
  // expected.
  env.m_aLights.Add(new LLight(GL_LIGHT4));
  env.m_aLights.Add(new LLight(GL_LIGHT5));
  EXPECT_EQ(env.AllocLightID(), GL_LIGHT0);
  env.m_aLights.Add(new LLight(GL_LIGHT0));
  env.m_aLights.Add(new LLight(GL_LIGHT7));
  EXPECT_EQ(env.AllocLightID(), GL_LIGHT7 + 1) << "all eight names taken";
}

// Each test gets a fresh context, so lights enabled or set in one test do not reach the next.
class OpenEnviroment : public GlCanvasTest {};

TEST_F(OpenEnviroment, AppliesTheDefaultLights) {
  // Leftovers that the environment must switch off.
  glEnable(GL_LIGHT4);
  glEnable(GL_LIGHT7);
  // OpenGL starts with two-sided lighting off; turning it on first means the 0 read below must
  // come from OpenEnviroment.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);

  LEnviroment env;
  env.OpenEnviroment();

  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  // Starts at a value that is neither on nor off, so a query that writes nothing cannot pass for
  // 0.
  GLint twoSide = -1;
  glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
  EXPECT_EQ(twoSide, 0);
  std::array<float, 4> ambient{};
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
  ExpectRgbaNear(ambient, GreyRgba(205), "model ambient");

  for (GLenum id : {GL_LIGHT4, GL_LIGHT5, GL_LIGHT6, GL_LIGHT7})
    EXPECT_FALSE(glIsEnabled(id)) << "light " << id - GL_LIGHT0;

  struct Expected {
    GLenum id;
    int diffuse, specular, ambient;
    std::array<float, 4> position;
  };
  // In the order of the environment's list. The brighter pair, 0 and 2, sit opposite each other
  // across the origin, and so do the dimmer pair, 3 and 1. The last coordinate, 1, makes them
  // positional.
  const Expected lights[] = {
      {GL_LIGHT0, 180, 255, 150, {3000, -5000, -8000, 1}},
      {GL_LIGHT3, 100, 120, 80, {-3000, 5000, -8000, 1}},
      {GL_LIGHT2, 180, 255, 150, {-3000, 5000, 8000, 1}},
      {GL_LIGHT1, 100, 120, 80, {3000, -5000, 8000, 1}},
  };
  for (const Expected& e : lights) {
    SCOPED_TRACE(testing::Message() << "light " << e.id - GL_LIGHT0);
    EXPECT_TRUE(glIsEnabled(e.id));
    ExpectRgbaNear(LightParam(e.id, GL_DIFFUSE), GreyRgba(e.diffuse), "diffuse");
    ExpectRgbaNear(LightParam(e.id, GL_SPECULAR), GreyRgba(e.specular), "specular");
    ExpectRgbaNear(LightParam(e.id, GL_AMBIENT), GreyRgba(e.ambient), "ambient");
    // With an identity modelview the eye-space position is the stored one.
    ExpectRgbaNear(LightParam(e.id, GL_POSITION), e.position, "position");
  }
}

TEST_F(OpenEnviroment, PositionsFollowTheCurrentModelview) {
  LEnviroment env;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // OpenGL transforms a light's position by the modelview in force when the position is set, so
  // this must precede OpenEnviroment. Light 0 at (3000, -5000, -8000) then reads back as (3010,
  // -4980, -7970).
  glTranslatef(10, 20, 30);
  env.OpenEnviroment();
  ExpectRgbaNear(LightParam(GL_LIGHT0, GL_POSITION), {3010, -4980, -7970, 1}, "moved position");
}

TEST_F(OpenEnviroment, SwitchesAndSkipsAsTheLightsSay) {
  LEnviroment env;
  env.m_bLighting = 0;
  // Three different channels, so swapped red and blue would show: 51/255 is 0.2, 102/255 is 0.4
  // and 255/255 is 1.
  env.m_crAmbient = RGB(51, 102, 255);
  LLight* off = env.m_aLights[1];  // GL_LIGHT3
  off->m_bEnable = 0;
  // An inert light and a light outside the eight names are never applied.
  LLight* inert = new LLight();
  inert->m_crDiffuse = RGB(1, 1, 1);
  env.m_aLights.Add(inert);
  // The same value AllocLightID gives when all eight names are taken.
  env.m_aLights.Add(new LLight(GL_LIGHT7 + 1));
  // A second light with the name of the first wins.
  LLight* twin = new LLight(GL_LIGHT0);
  twin->m_crDiffuse = RGB(255, 0, 0);
  // Added after the environment's own GL_LIGHT0, whose diffuse is grey 180; reading back pure red
  // shows that the later entry was applied last.
  env.m_aLights.Add(twin);
  // A directional light keeps the context's attenuation.
  LLight* directional = new LLight(GL_LIGHT5);
  // A fourth coordinate of 0 makes the light directional.
  directional->m_fPosition[3] = 0.0f;
  directional->m_fConstAtten = 4.0f;
  env.m_aLights.Add(directional);
  LLight* positional = new LLight(GL_LIGHT6);
  positional->m_fConstAtten = 3.0f;
  env.m_aLights.Add(positional);

  // Neither OpenGL's default of 1 nor the light's own 4, so reading 2 back shows the attenuation
  // was left alone. The positional light is the contrast: its 3 must arrive.
  glLightf(GL_LIGHT5, GL_CONSTANT_ATTENUATION, 2.0f);
  env.OpenEnviroment();

  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  std::array<float, 4> ambient{};
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
  ExpectRgbaNear(ambient, {0.2f, 0.4f, 1.0f, 1.0f}, "model ambient, red in the low byte");
  EXPECT_FALSE(glIsEnabled(GL_LIGHT3));
  ExpectRgbaNear(LightParam(GL_LIGHT3, GL_DIFFUSE), GreyRgba(100),
                 "a switched-off light is still set");
  ExpectRgbaNear(LightParam(GL_LIGHT0, GL_DIFFUSE), {1, 0, 0, 1}, "the later light of a name");
  EXPECT_TRUE(glIsEnabled(GL_LIGHT5));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT6));
  EXPECT_FLOAT_EQ(LightParam(GL_LIGHT5, GL_CONSTANT_ATTENUATION)[0], 2.0f);
  EXPECT_FLOAT_EQ(LightParam(GL_LIGHT6, GL_CONSTANT_ATTENUATION)[0], 3.0f);
  EXPECT_FALSE(glIsEnabled(GL_LIGHT4));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT7));
  // OpenGL keeps an error until it is read, so one check at the end also covers the earlier calls.
  GLenum error = glGetError();
  EXPECT_EQ(error, GLenum(GL_NO_ERROR)) << "a light name outside the eight reached OpenGL";
}

}  // namespace
