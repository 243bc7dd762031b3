// LTexture: the fabric of one or more regions, an ordered list of dyes
// drawn one over the other, with a name and the two material values of
// shaded rendering.
//
// Ownership: the texture owns its dyes (the array's LDye* entries). It is
// shared by the regions listed in m_aRgns, which it does not own; the last
// region to let go of it deletes it. Every live texture is listed in
// LLayer::DBTexture from construction to destruction.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/CPtrArray.h>
#include <quorl/platform/CString.h>
#include <quorl/platform/LDB.h>
#include <quorl/platform/mfc_types.h>
#include <quorl/platform/win32.h>

class CDC;
class LDye;
class LRgn;
class LyRgnPtMapForm;

class QUORL_API LTexture : public CPtrArray {
 public:
  // Registers the texture, attaches it to pRgn (when not null) and starts
  // it with one default dye.
  explicit LTexture(LRgn* pRgn);
  // A registered texture whose dyes are copies of t's; no region, no name.
  LTexture(const LTexture& t);
  ~LTexture() override;

  // Deletes every dye and empties the list.
  void Release();
  // Replaces the dyes by copies of t's; name, material values and regions stay.
  void operator=(const LTexture& t);

  // The dyes' Draw and DrawEx, in list order, with the same arguments.
  void Draw(CDC* pDC, unsigned int nFlags, tagRECT* pRect, LyRgnPtMapForm* pForm, CPoint& ptOrg);
  void DrawEx(CDC* pDC, unsigned int nFlags, tagRECT* pRect, LyRgnPtMapForm* pForm, CPoint& ptOrg);
  // Outlines every region that wears this fabric.
  void DrawSelState(CDC* pDC);
  // Position of pDye in the dye list, or 0xFFFFFFFF.
  DWORD GetDyeIndex(LDye* pDye);

  // Storage: the TEXTURE record followed by one DYE record per dye.
  virtual int SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2);
  virtual int LoadFromFile(void* hFile);

  DWORD m_dwType;     // the host's type word
  CString m_strName;  // the fabric's name
  int m_nSpecular;    // 0 ... 255
  int m_nShininess;   // 0 ... 128
  LDB<LRgn> m_aRgns;  // the regions wearing the texture; not owned
  int m_nAttr1;       // a host value stored with the texture
  int m_nAttr2;       // a second host value stored with the texture

 private:
  // Appends a copy of each of t's dyes (a null entry stays null).
  void CopyDyes(const LTexture& t);
};
