// A console reporter that also keeps each run's time per iteration by
// benchmark and argument ("BM_IsOnLine/10000" as {"IsOnLine", 10000}), so
// that a program can print a summary of ratios after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const std::string name = r.benchmark_name();
      const std::size_t slash = name.find('/');
      const std::string kind = name.substr(3, slash - 3);
      const int n = slash == std::string::npos ? 0 : std::stoi(name.substr(slash + 1));
      m_seconds[{kind, n}] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Seconds per iteration of BM_<kind>/<n>, or 0 when it did not run.
  double Seconds(const std::string& kind, int n) const {
    const auto it = m_seconds.find({kind, n});
    return it == m_seconds.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::pair<std::string, int>, double> m_seconds;
};
