// Leak reports the suites that export through cairo ignore, both losses of
// the system's libraries, not of ours (every cairo object the export makes
// has an owner that destroys it):
// - fontconfig loses a few blocks once per font family in a process when
//   cairo has it substitute a face (the fuzz runs ignore the same,
//   fuzz/lsan.supp);
// - cairo 1.16's SVG surface loses 472 bytes for every surface it paints
//   from (a layer's group, a pattern image), as a program of ten lines
//   that paints one group into an SVG surface shows.
// The leak checker asks every program for this list, by a name it must see
// (the build hides symbols by default).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libcairo.so\n";
}
