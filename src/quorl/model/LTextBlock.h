// LTextBlock: a block of multi-line text in a layer, with its own font and
// colour and a bounding rectangle in drawing units. Layers list their text
// blocks in m_aTextBlocks and delete them with themselves.
#pragma once

#include <quorl/export.h>
#include <quorl/geometry/LRect.h>
#include <quorl/platform/CString.h>
#include <quorl/platform/win32.h>

class CDC;

class QUORL_API LTextBlock {
 public:
  // Blue text in a 40-pixel regular font of the default face, type word 0,
  // an empty rectangle.
  LTextBlock();
  LTextBlock(const LTextBlock& b);
  virtual ~LTextBlock();
  LTextBlock& operator=(const LTextBlock& b);

  // Sets right and bottom of m_rcBound from the text's extent: the widest
  // line plus one line height, and one line height per line. Returns 1.
  int AdjBound();
  // Draws the text into m_rcBound, left-aligned from the top, unclipped.
  void Draw(CDC* pDC);
  void Draw(HDC hDC);

  // Storage: the TEXT record; loading ends with AdjBound.
  virtual int SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2);
  virtual int LoadFromFile(void* hFile);

  DWORD m_dwType;     // the host's type word
  CString m_strText;  // lines separated by "\n"
  COLORREF m_crText;  // the text's colour
  LOGFONTA m_lfFont;  // the font, as GDI's CreateFontIndirectA takes it
  LRect m_rcBound;    // left and top place the text; AdjBound sets the rest
};
