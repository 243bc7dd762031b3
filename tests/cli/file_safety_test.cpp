// What the commands never destroy: a render refuses to write over one of
// its inputs under any spelling, a failed write leaves the old picture or
// design, demo keeps a file that is not a design, and what is no regular
// file is refused in plain words.
#include "cli_fixture.h"

#include "cli_support.h"
#include "commands.h"

#include <support/file_size_limit.h>

#include <sys/stat.h>
#include <unistd.h>

namespace clitest {
namespace {

using quorl::cli::kExitFailed;
using quorl::cli::kExitOk;
using quorl::cli::kExitUsage;
using quorl::test::FileSizeLimit;

// The tests call a command's function through RunCommand and then look at the disk. The exit code
// and the message alone would not show a file that was damaged before the command gave up.
class FileSafety : public SampleTest {
 protected:
  // Reads in binary so that the bytes compare exactly. A path that cannot be opened gives an empty
  // string, so comparing with known contents also catches a file that has vanished.
  std::string Contents(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Puts a fresh copy of the sample on disk and returns its path; m_bytes stays the reference for
  // what an untouched file holds.
  std::string Design(const std::string& name) const { return Write(name, m_bytes); }
};

// The picture would be the design: refused with both names, exit 2, the
// design untouched.
TEST_F(FileSafety, RenderRefusesToWriteOverItsInput) {
  const std::string design = Design("d.quorl");
  // Both links reach d.quorl under paths whose text differs from its own. Resolving symbolic links
  // is enough for the first, but a hard link is an equal second name of the same file, so only the
  // file's identity gives it away.
  fs::create_symlink(design, Path("link.png"));
  fs::create_hard_link(design, Path("hard.png"));
  // Without -o the picture takes the design's name with the extension .png, as d.quorl gives
  // d.png. A design already called x.png therefore maps onto itself.
  const std::string namedPng = Design("x.png");
  // The paths in input and picture are the ones the message has to show, in the spelling that was
  // typed: "/./d.quorl" must come back unresolved. In the last case d.quorl would go to d.png
  // without harm, so the message has to name the second design.
  const struct {
    const char* spelling;
    std::vector<std::string> args;
    std::string input, picture;
  } cases[] = {
      {"the same path", {design, "-o", design}, design, design},
      {"a ./ spelling",
       {design, "-o", m_dir.string() + "/./d.quorl"},
       design,
       m_dir.string() + "/./d.quorl"},
      {"a symbolic link", {design, "-o", Path("link.png")}, design, Path("link.png")},
      {"a hard link", {design, "-o", Path("hard.png")}, design, Path("hard.png")},
      {"a design named .png without -o", {namedPng}, namedPng, namedPng},
      {"one of several, into its folder",
       {design, namedPng, "-o", m_dir.string()},
       namedPng,
       m_dir.string() + "/x.png"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCommand(quorl::cli::RunRender, c.args);
    EXPECT_EQ(o.code, kExitUsage) << c.spelling;
    EXPECT_TRUE(
        Has(o.err, "the picture " + c.picture + " would overwrite the design file " + c.input))
        << c.spelling << ": " << o.err;
    // With several designs this also means that none is reported as rendered before the clash is
    // found.
    EXPECT_EQ(o.out, "") << c.spelling;
  }
  const std::string original(m_bytes.begin(), m_bytes.end());
  EXPECT_EQ(Contents(design), original);
  EXPECT_EQ(Contents(namedPng), original);
  // A write that renames a new file over the link would leave d.quorl intact, so the contents
  // above would not show it; the link would have become a regular file.
  EXPECT_TRUE(fs::is_symlink(Path("link.png")));
}

// A write that fails part way (a disk that fills up) leaves the picture
// and the design that were there.
TEST_F(FileSafety, AFailedWriteLeavesTheOldFile) {
  const std::string design = Design("d.quorl");
  const std::string png = Path("d.png");
  ASSERT_EQ(RunCommand(quorl::cli::RunRender, {design, "--size", "200x150"}).code, kExitOk);
  const std::string picture = Contents(png);
  {
    // The second picture has four times the pixels of the first, while the limit is a quarter of
    // the first file's size, so the write starts and then fails. The block ends the limit's
    // lifetime before the files are compared.
    const FileSizeLimit limit(picture.size() / 4);
    const Outcome o = RunCommand(quorl::cli::RunRender, {design, "--size", "400x300"});
    EXPECT_EQ(o.code, kExitFailed);
    EXPECT_TRUE(
        Has(o.err, "cannot write " + png + ": cannot write it: the file would be too large"))
        << o.err;
  }
  EXPECT_EQ(Contents(png), picture);

  const std::string saved = Contents(design);
  {
    // Half the size of the design in place: the save has to fail after some bytes, yet the whole
    // old design must still be there.
    const FileSizeLimit limit(saved.size() / 2);
    const Outcome o = RunCommand(quorl::cli::RunDemo, {"-o", design});
    EXPECT_EQ(o.code, kExitFailed);
    EXPECT_TRUE(
        Has(o.err, "cannot save " + design + ": cannot write it: the file would be too large"))
        << o.err;
    EXPECT_EQ(o.out, "") << "a demo that saved nothing lists nothing";
  }
  EXPECT_EQ(Contents(design), saved);
  // rfind with position 0 matches only at the start of the name, so it works as a "starts with"
  // test. The final dot spares d.quorl and d.png themselves, while a leftover such as d.quorl.tmp
  // would fail.
  for (const auto& e : fs::directory_iterator(m_dir)) {
    const std::string name = e.path().filename().string();
    EXPECT_NE(name.rfind("d.quorl.", 0), 0u) << "a temporary file is left: " << name;
    EXPECT_NE(name.rfind("d.png.", 0), 0u) << "a temporary file is left: " << name;
  }
}

// Goes through three kinds of existing file: foreign bytes without --force, a design cut off after
// 100 bytes, and the foreign bytes again with --force.
TEST_F(FileSafety, DemoKeepsAFileThatIsNotADesign) {
  const std::string notes = Write("notes.txt", {'k', 'e', 'e', 'p'});
  const Outcome refused = RunCommand(quorl::cli::RunDemo, {"-o", notes});
  EXPECT_EQ(refused.code, kExitUsage);
  EXPECT_TRUE(Has(refused.err, notes + " is not a design file; --force replaces it"))
      << refused.err;
  EXPECT_EQ(Contents(notes), "keep");
  // A design, even a damaged one, is the demo's to replace; --force
  // replaces anything.
  const std::string damaged =
      Write("old.quorl", std::vector<BYTE>(m_bytes.begin(), m_bytes.begin() + 100));
  EXPECT_EQ(RunCommand(quorl::cli::RunDemo, {"-o", damaged}).code, kExitOk);
  EXPECT_EQ(RunCommand(quorl::cli::RunDemo, {"-o", notes, "--force"}).code, kExitOk);
  // Loading the file proves that --force really put a design there, whatever the extension says;
  // the exit code alone would not.
  quorl::Design d;
  EXPECT_TRUE(d.Load(notes.c_str()));
}

// Saving through a link writes the link's target with its permissions.
TEST_F(FileSafety, DemoSavesThroughALinkKeepingTheTargetsIdentity) {
  const std::string target = Design("real.quorl");
  // Mode 0600 is stricter than what a new file usually gets, so a save that put a fresh file in
  // place without carrying the mode over would be noticed.
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  fs::create_symlink(target, Path("link.quorl"));
  ASSERT_EQ(RunCommand(quorl::cli::RunDemo, {"-o", Path("link.quorl")}).code, kExitOk);
  EXPECT_TRUE(fs::is_symlink(Path("link.quorl")));
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds: a regular file reads 0100600 and
  // leaves 0600.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  quorl::Design d;
  EXPECT_TRUE(d.Load(target.c_str()));
}

// Paths that are no regular file, and missing folders, in plain words,
// exit 1, before anything is read or rendered.
TEST_F(FileSafety, WhatIsNoFileIsRefusedInPlainWords) {
  const std::string design = Design("d.quorl");
  fs::create_directory(Path("folder"));
  // Opening a FIFO for reading waits until someone writes to it, and /dev/zero never ends. A
  // command that read first and checked the type later would hang here instead of failing.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  // The command is part of the case because info, render and demo must all refuse such paths, each
  // for its input or its output.
  const struct {
    int (*command)(int, char**);
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {quorl::cli::RunInfo,
       {"/dev/zero"},
       "quorl info: /dev/zero: is a device, not a regular file"},
      {quorl::cli::RunInfo, {Path("folder")}, Path("folder") + ": is a directory"},
      {quorl::cli::RunInfo, {Path("fifo")}, Path("fifo") + ": is a FIFO, not a regular file"},
      {quorl::cli::RunRender,
       {"/dev/zero", "-o", Path("z.png")},
       "cannot load it: is a device, not a regular file"},
      {quorl::cli::RunRender,
       {design, "-o", Path("folder")},
       "cannot write " + Path("folder") + ": is a directory"},
      {quorl::cli::RunRender, {design, "-o", Path("fifo")}, "is a FIFO, not a regular file"},
      {quorl::cli::RunRender, {design, "-o", "/dev/null"}, "is a device, not a regular file"},
      {quorl::cli::RunRender,
       {design, "-o", Path("missing/d.png")},
       "cannot write " + Path("missing/d.png") + ": the folder " + Path("missing") +
           " does not exist"},
      {quorl::cli::RunDemo,
       {"-o", Path("folder")},
       "cannot write " + Path("folder") + ": is a directory"},
      {quorl::cli::RunDemo,
       {"-o", Path("missing/d.quorl")},
       "the folder " + Path("missing") + " does not exist"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCommand(c.command, c.args);
    EXPECT_EQ(o.code, kExitFailed) << c.says;
    EXPECT_TRUE(Has(o.err, c.says)) << o.err;
    EXPECT_FALSE(Has(o.out, "saved")) << o.out;
  }
  // A refusal must not change the disk either: the folder is not replaced by a file, and the
  // absent folder is not created on the way.
  EXPECT_TRUE(fs::is_directory(Path("folder")));
  EXPECT_FALSE(fs::exists(Path("missing")));
}

}  // namespace
}  // namespace clitest
