// LLight: one OpenGL light of the lighting environment (LEnviroment): its
// three colours, its light name GL_LIGHT0 ... GL_LIGHT7, whether it is on,
// its position and its constant attenuation.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/win32.h>

class QUORL_API LLight {
 public:
  // A switched-on light of the given OpenGL light name with the default
  // colours, position and attenuation. The default name -1 (or any value
  // outside GL_LIGHT0 ... GL_LIGHT7) makes the light inert: the environment
  // never applies it.
  explicit LLight(int nLightID = -1);
  // Copies every member, the light name included.
  LLight(const LLight& l);
  virtual ~LLight();
  // Copies every member except the light name, which stays the receiver's.
  void operator=(const LLight& l);

  // Storage: the LIGHT record, every member, the light name included.
  virtual int SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2);
  virtual int LoadFromFile(void* hFile);

  int m_dwType = 0;       // the host's type word
  COLORREF m_crDiffuse;   // GL_DIFFUSE
  COLORREF m_crSpecular;  // GL_SPECULAR
  COLORREF m_crAmbient;   // GL_AMBIENT
  int m_nLightID;         // GL_LIGHT0 ... GL_LIGHT7; other values are never applied
  int m_bEnable;          // 0: the light is left off
  float m_fPosition[4];   // homogeneous; w = 0 makes a directional light
  float m_fParam[4];      // stored and copied with the light; rendering ignores it
  float m_fConstAtten;    // applied to positional lights only
  float m_fParam2[2];     // stored and copied with the light; rendering ignores it
};
