// Whole files by path: reads that refuse what is not a regular file before
// reading it, and replacements that never leave a file half written, keep
// the file's identity (link, permissions) and refuse what is no file.
#include <quorl/platform/png.h>
#include <quorl/platform/whole_file.h>

#include <support/file_size_limit.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quorl::test::FileSizeLimit;

class WholeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quorl-whole-file-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { fs::remove_all(m_dir); }
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static bool Replace(const std::string& path, const std::string& text,
                      std::string* why = nullptr) {
    return quorl::ReplaceWholeFile(path.c_str(), text.data(), text.size(), why);
  }
  // Only the files the test made are in the folder: no temporary file is
  // left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_dir))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path m_dir;
};

TEST_F(WholeFile, ReplacesAFileAndLeavesNoTemporaryFile) {
  Put(Path("a.txt"), "old");
  ASSERT_TRUE(Replace(Path("a.txt"), "new contents"));
  EXPECT_EQ(Contents(Path("a.txt")), "new contents");
  ASSERT_TRUE(Replace(Path("b.txt"), "fresh"));
  EXPECT_EQ(Contents(Path("b.txt")), "fresh");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// A name that a fixed temporary name would take (a.txt.part, a folder even)
// does not stand in the way.
TEST_F(WholeFile, TemporaryNamesAreUnique) {
  fs::create_directory(Path("a.txt.part"));
  Put(Path("a.txt.XXXXXX"), "not mine");
  ASSERT_TRUE(Replace(Path("a.txt"), "one"));
  ASSERT_TRUE(Replace(Path("a.txt"), "two"));
  EXPECT_EQ(Contents(Path("a.txt")), "two");
  EXPECT_EQ(Contents(Path("a.txt.XXXXXX")), "not mine");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "a.txt.XXXXXX", "a.txt.part"}));
}

// Saves of one file at once, from several threads: each succeeds, and the
// file ends as one of them wrote it, whole.
TEST_F(WholeFile, SavesAtOnceDoNotCollide) {
  constexpr int kThreads = 4, kSaves = 20;
  std::vector<std::string> contents;
  for (int t = 0; t < kThreads; ++t)
    contents.push_back(std::string(64 * 1024, static_cast<char>('a' + t)));
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kSaves; ++i) failed += !Replace(Path("shared"), contents[t]);
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failed, 0);
  EXPECT_NE(std::find(contents.begin(), contents.end(), Contents(Path("shared"))), contents.end());
  EXPECT_EQ(Names(), std::vector<std::string>{"shared"});
}

// Through a symbolic link (also a relative one, and a chain of two) the
// target is replaced and the links stay links.
TEST_F(WholeFile, ThroughALinkTheTargetIsReplaced) {
  fs::create_directory(Path("real"));
  Put(Path("real/t.txt"), "old");
  fs::create_symlink("real/t.txt", Path("link"));
  fs::create_symlink(Path("link"), Path("link2"));
  ASSERT_TRUE(Replace(Path("link2"), "through two links"));
  EXPECT_TRUE(fs::is_symlink(Path("link")));
  EXPECT_TRUE(fs::is_symlink(Path("link2")));
  EXPECT_EQ(Contents(Path("real/t.txt")), "through two links");
  // A link to a file not yet there makes that file.
  fs::create_symlink("real/new.txt", Path("dangling"));
  ASSERT_TRUE(Replace(Path("dangling"), "made"));
  EXPECT_TRUE(fs::is_symlink(Path("dangling")));
  EXPECT_EQ(Contents(Path("real/new.txt")), "made");
}

TEST_F(WholeFile, KeepsThePermissionBits) {
  Put(Path("secret"), "old");
  ASSERT_EQ(::chmod(Path("secret").c_str(), 0600), 0);
  ASSERT_TRUE(Replace(Path("secret"), "new"));
  struct stat st;
  ASSERT_EQ(::stat(Path("secret").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // A new file gets what the umask leaves of 0666, as open(2) would give.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(Replace(Path("fresh"), "x"));
  ::umask(mask);
  ASSERT_EQ(::stat(Path("fresh").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// What is no regular file is refused, and named so, before anything is
// written or read.
TEST_F(WholeFile, RefusesWhatIsNoRegularFile) {
  fs::create_directory(Path("folder"));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string says;
  } cases[] = {
      {Path("folder"), "is a directory"},
      {Path("fifo"), "is a FIFO, not a regular file"},
      {"/dev/null", "is a device, not a regular file"},
      {Path("missing/x.png"), "the folder " + Path("missing") + " does not exist"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(Replace(c.path, "bytes", &why)) << c.path;
    EXPECT_EQ(why, c.says) << c.path;
    why.clear();
    EXPECT_FALSE(quorl::CanReplaceFile(c.path.c_str(), &why)) << c.path;
    EXPECT_EQ(why, c.says) << c.path;
  }
  std::vector<BYTE> bytes;
  std::string why;
  // Opened without blocking on the FIFO that no one writes, and not read.
  EXPECT_FALSE(quorl::ReadWholeFile(Path("fifo").c_str(), 100, bytes, &why));
  EXPECT_EQ(why, "is a FIFO, not a regular file");
  // /dev/zero would give bytes for ever: refused without reading any.
  EXPECT_FALSE(quorl::ReadWholeFile("/dev/zero", 1u << 31, bytes, &why));
  EXPECT_EQ(why, "is a device, not a regular file");
  EXPECT_FALSE(quorl::ReadWholeFile(Path("folder").c_str(), 100, bytes, &why));
  EXPECT_EQ(why, "is a directory");
  Put(Path("big"), std::string(101, 'x'));
  EXPECT_FALSE(quorl::ReadWholeFile(Path("big").c_str(), 100, bytes, &why));
  EXPECT_EQ(why, "is larger than such a file can be");
  EXPECT_FALSE(quorl::ReadWholeFile(Path("none").c_str(), 100, bytes, &why));
  EXPECT_EQ(why, "cannot open it: no such file");
  EXPECT_TRUE(bytes.empty());
}

// Writes fail part way (the process may write no more than a few bytes to
// any file): the old file is as it was, no temporary file stays, the
// reason is told.
TEST_F(WholeFile, AFailedWriteLeavesTheOldFile) {
  const std::string old(4096, 'o');
  Put(Path("a.txt"), old);
  std::string why;
  {
    const FileSizeLimit limit(100);
    EXPECT_FALSE(Replace(Path("a.txt"), std::string(1000, 'n'), &why));
  }
  EXPECT_EQ(why, "cannot write it: the file would be too large");
  EXPECT_EQ(Contents(Path("a.txt")), old);
  EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST_F(WholeFile, AFailedPngWriteLeavesTheOldPicture) {
  std::vector<BYTE> pixels(64 * 64 * 4, 0x80);
  ASSERT_TRUE(quorl::SavePixelsAsPng(pixels.data(), 64, 64, 64 * 4, Path("p.png").c_str()));
  const std::string old = Contents(Path("p.png"));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(i * 7919 % 251);
  std::string why;
  {
    const FileSizeLimit limit(old.size() / 2 + 1);
    EXPECT_FALSE(
        quorl::SavePixelsAsPng(pixels.data(), 64, 64, 64 * 4, Path("p.png").c_str(), &why));
  }
  EXPECT_EQ(why, "cannot write it: the file would be too large");
  EXPECT_EQ(Contents(Path("p.png")), old);
  EXPECT_EQ(Names(), std::vector<std::string>{"p.png"});
}

}  // namespace
