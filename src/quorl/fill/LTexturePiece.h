// LTexturePiece: a fabric swatch, a rectangular region whose four sides are
// cut in a zig-zag like cloth trimmed with pinking shears. The host gives
// the rectangle and the tooth width; the piece snaps the rectangle to whole
// teeth and builds the teeth's points and straight curves in its layer,
// adding them to its border as one closed chain.
//
// Ownership: as for every region, the layer owns the piece, its points and
// its curves; deleting the piece leaves the points and curves in the layer.
#pragma once

#include <quorl/export.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LRect.h>
#include <quorl/model/LRgn.h>

class CDC;
class LLayer;

// The most teeth a piece has on its four sides together. A smaller step,
// or a larger rectangle, is refused: the border would run to hundreds of
// thousands of curves.
constexpr double kTexturePieceMaxTeeth = 20000;

class QUORL_API LTexturePiece : public LRgn {
 public:
  // A region of type 16 (a texture piece whose chain is not closed yet),
  // with an empty rectangle and a step of 0 for the host to set.
  explicit LTexturePiece(LLayer* pLayer);
  ~LTexturePiece() override;
  // The region's assignment (type word and centre), then the rectangle
  // and the step.
  LTexturePiece& operator=(LTexturePiece& p);

  // Builds the border from m_rcInt and builds the region; tells the user
  // when the region does not build.
  void CreateTexturePiece(CDC* pDC, LLayer* pLayer);
  // Builds the border for the rectangle spanned by p1 and p2, snapped to
  // whole steps. Nothing is built when the rectangle is less than a step
  // wide or high, or when the step is not positive or would make more
  // than kTexturePieceMaxTeeth teeth. pDC is not used.
  void CreateTexturePiece(LPoint p1, LPoint p2, CDC* pDC, LLayer* pLayer);

  // Storage: the REGION record followed by the piece's step and rectangle,
  // stored as whole numbers.
  int SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2) override;
  int LoadFromFile(void* hFile) override;

  LRect m_rcInt;   // the swatch's rectangle, in drawing units
  double m_dStep;  // the zig-zag's tooth width, in drawing units

 private:
  void SetIntRect(LPoint p1, LPoint p2, LRect* pRect, double dStep);
  void OneEdgeTexture1(LPoint a, LPoint b, double dStep, LLayer* pLayer);
  void OneEdgeTexture2(LPoint a, LPoint b, double dStep, LLayer* pLayer);
  void OneEdgeTexture3(LPoint a, LPoint b, double dStep, LLayer* pLayer);
  void OneEdgeTexture4(LPoint a, LPoint b, double dStep, LLayer* pLayer);
};
