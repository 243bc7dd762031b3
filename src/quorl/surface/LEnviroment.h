// LEnviroment: the lighting environment of shaded rendering, the global
// lighting switch and ambient colour and up to eight lights. The host owns
// the environment; the environment owns its lights.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/CPtrArray.h>
#include <quorl/platform/win32.h>

class LLight;

class QUORL_API LEnviroment {
 public:
  // Lighting on, a light grey ambient and four lights: two bright ones
  // (GL_LIGHT0, GL_LIGHT2) and two dim ones (GL_LIGHT3, GL_LIGHT1) placed
  // diagonally in front of and behind the drawing plane.
  LEnviroment();
  // The environment owns raw light pointers: copying would share them.
  LEnviroment(const LEnviroment&) = delete;
  LEnviroment& operator=(const LEnviroment&) = delete;
  // Deletes every light in m_aLights.
  virtual ~LEnviroment();

  // The lowest light name from GL_LIGHT0 up that no light uses; with all
  // eight taken, GL_LIGHT7 + 1 or above, which OpenEnviroment ignores.
  int AllocLightID();
  // Applies the lighting switch, the ambient colour and every light whose
  // name is GL_LIGHT0 ... GL_LIGHT7 to the current OpenGL context; every
  // other light name of the context is switched off. Lights given twice
  // are applied in turn, the later one winning.
  void OpenEnviroment();

  // Storage: the ENV record followed by one LIGHT record per light.
  // Loading restores the settings and the values of the lights into the
  // lights the environment has, in order, so that light pointers a host
  // holds stay valid; only lights beyond the stored count are deleted and
  // only missing ones added. When the record cannot be read whole,
  // everything stays as it was.
  virtual int SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2);
  virtual int LoadFromFile(void* hFile);

  int m_bLighting;                               // 0: rendering is unlit, each dye flat
  COLORREF m_crAmbient;                          // the light model's ambient colour
  CTypedPtrArray<CPtrArray, LLight*> m_aLights;  // owned
  // Carried by the environment's record only; rendering ignores them.
  int m_nParam1 = 0;
  int m_nParam2 = 0;
  int m_nParam3 = 0;
  int m_nParam4 = 0;
  int m_nParam5 = 0;
};
