// Number texts without the host's locale: reading as atof reads in the
// "C" locale, writing as "%.2f" writes there, and both the same under a
// comma-decimal locale.
#include <quorl/sizing/number_text_p.h>

#include <support/comma_locale.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using quorl::detail::LeadingNumber;
using quorl::detail::WriteFixed;

// Texts whose reading atof in the "C" locale gives: the reference.
const char* const kTexts[] = {
    "12.5",      "  +12.5cm",  "\t\n-0.25", "-.5",
    "5.",        "3/8",        "1,5",       "1e3",
    "2.5E-2",    "12.5e",      "1e400",     "-1e400",
    "1e-400",    "0.0001e400", "1000e-400", "1e99999999999999999999",
    "0x1p3",     "-0x.8",      "0x",        "0xg",
    "0x1p99999", "inf",        "-Infinity", "nan",
    "--5",       "+-5",        "-+5",       "abc",
    "",          ".e1",        "-0",
};

void ExpectSameNumber(double got, double want, const std::string& text) {
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << "'" << text << "' read " << got;
    return;
  }
  EXPECT_EQ(got, want) << "'" << text << "'";
  EXPECT_EQ(std::signbit(got), std::signbit(want)) << "'" << text << "'";
}

TEST(NumberText, ReadsAsAtofInTheCLocale) {
  for (const char* text : kTexts) ExpectSameNumber(LeadingNumber(text), std::atof(text), text);
  EXPECT_EQ(LeadingNumber(nullptr), 0.0);
}

const double kValues[] = {
    0.0,    -0.0,         12.3, 2.675, 0.005, 0.015, -1.125, 1e300, -1.7976931348623157e308,
    1e-300, 123456789.125};

std::string Fixed(double v, int decimals, const char* suffix) {
  char out[400];
  WriteFixed(out, sizeof out, v, decimals, suffix);
  return out;
}

std::string Printed(double v, int decimals, const char* suffix) {
  char out[400];
  std::snprintf(out, sizeof out, "%.*f%s", decimals, v, suffix);
  return out;
}

TEST(NumberText, WritesAsPrintfInTheCLocale) {
  for (double v : kValues)
    for (int decimals : {0, 2, 5})
      EXPECT_EQ(Fixed(v, decimals, "cm"), Printed(v, decimals, "cm")) << v;
  EXPECT_EQ(Fixed(HUGE_VAL, 2, "%"), "inf%");
  EXPECT_EQ(Fixed(-HUGE_VAL, 2, ""), "-inf");
  EXPECT_EQ(Fixed(12.5, 2, nullptr), "12.50");
}

TEST(NumberText, TextThatDoesNotFitIsEmpty) {
  char out[6] = "xxxxx";
  WriteFixed(out, sizeof out, 12.5, 2, "");  // "12.50" and its NUL need 6
  EXPECT_STREQ(out, "12.50");
  WriteFixed(out, sizeof out, 12.5, 2, "cm");
  EXPECT_STREQ(out, "");
  WriteFixed(out, 3, 12.5, 2, "");
  EXPECT_STREQ(out, "");
}

TEST(NumberText, CommaDecimalLocaleChangesNeither) {
  // The readings and writings of the C locale, taken before it changes.
  std::vector<double> read;
  for (const char* text : kTexts) read.push_back(std::atof(text));
  std::vector<std::string> written;
  for (double v : kValues) written.push_back(Printed(v, 2, "cm"));

  quorl::test::CommaDecimalLocale comma;
  if (!comma.Active()) GTEST_SKIP() << comma.kMissing;
  EXPECT_EQ(std::atof("12.5"), 12.0);  // the host's C library now reads commas
  for (std::size_t i = 0; i < read.size(); ++i)
    ExpectSameNumber(LeadingNumber(kTexts[i]), read[i], kTexts[i]);
  for (std::size_t i = 0; i < written.size(); ++i)
    EXPECT_EQ(Fixed(kValues[i], 2, "cm"), written[i]);
}

}  // namespace
