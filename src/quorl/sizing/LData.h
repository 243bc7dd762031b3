// LData: one garment measurement, a number with the kind of quantity it is,
// and LDataArray, the fixed row of 50 measurements of a size table.
#pragma once

#include <quorl/export.h>

#include <cassert>
#include <type_traits>

class QUORL_API LData {
 public:
  // The kinds of m_cType. Lengths are held in millimetres times Precision
  // whatever their display unit, so lengths of different kinds add up.
  enum Kind : char {
    kCentimetre = 0,
    kInch = 1,         // shown in whole inches and a reduced fraction
    kChineseInch = 2,  // 33.33 mm
    kDegree = 3,
    kNumber = 4,
    kPercent = 5,  // held as a fraction: 0.125 for 12.5 %
  };

  LData() = default;
  // A value of the given kind, held as given.
  LData(double value, char type) : m_dValue(value), m_cType(type) {}
  // Makes LData(0, 0) the number 0 rather than a null text.
  template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  LData(T value, char type) : LData(static_cast<double>(value), type) {}
  // Sets the kind, then parses text as SetData does.
  LData(const char* text, char type);

  // The sum of the two held values.
  double operator+(const LData& d) const { return m_dValue + d.m_dValue; }
  // The held value.
  operator double() const { return m_dValue; }
  // The text form, as GetData gives it.
  operator const char*() const { return GetData(); }

  // The value as text in its kind's display form ("12.30cm", "1[15/32]\"",
  // "3.00寸", "45°", "-3", "12.50%"), UTF-8. The text lives in one buffer
  // shared by every LData: it is valid until the next GetData of any value.
  // A kind outside 0..5 gives the empty text.
  const char* GetData() const;
  // Parses a number, "whole num/den" or "num/den", optionally ending in
  // '%' (divides by 100), as a value in the kind's display unit.
  void SetData(const char* text);

  // Internal length units per millimetre.
  static double Precision;
  // Inches are shown in steps of 1/maxDenominator inch; a value below 1
  // shows whole inches.
  static int maxDenominator;

  double m_dValue = 0.0;       // the held value (see Kind)
  char m_cType = kCentimetre;  // the Kind
};

// The fixed row of kCellCount measurements of a size table.
class QUORL_API LDataArray {
 public:
  static constexpr int kCellCount = 50;  // the cells of a row

  // Cell i, 0 <= i < kCellCount.
  LData& operator[](int i) {
    assert(i >= 0 && i < kCellCount);
    return m_data[i];
  }
  // Cell i, by value.
  LData operator[](int i) const {
    assert(i >= 0 && i < kCellCount);
    return m_data[i];
  }

  LData m_data[kCellCount];  // the cells
};
