// LyRgnPtMapForm: the mapping from drawing units to device pixels that the
// host passes to region clipping and fabric drawing.
#pragma once

// A drawing point (X, Y) goes to the device point
// (trunc(X * m_dScale + m_dOffsetX), trunc(Y * m_dScale + m_dOffsetY)),
// truncated toward zero.
class LyRgnPtMapForm {
 public:
  double m_dScale;    // device pixels per drawing unit
  double m_dOffsetX;  // device x of the drawing origin
  double m_dOffsetY;  // device y of the drawing origin
};
