// Message boxes and beeps reach the installed handler.
#include <quorl/platform/messages.h>

#include <gtest/gtest.h>

#include <support/recording_messages.h>

namespace {

// Raises boxes and beeps and looks at where they arrive. A RecordingMessages object receives them
// for as long as it lives, an inner one taking over from an outer one; with none alive they go to
// standard error.
TEST(Messages, BoxesAndBeepsReachTheHandlerInOrder) {
  RecordingMessages messages;
  EXPECT_EQ(AfxMessageBox("内存不足!", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, "ChoosePixelFormat failed", "Error", MB_OK), IDOK);
  EXPECT_TRUE(MessageBeep(0));
  ASSERT_EQ(messages.texts.size(), 2u);
  EXPECT_EQ(messages.texts[0], "内存不足!");
  // AfxMessageBox takes no caption, so the handler gets an empty one.
  EXPECT_EQ(messages.captions[0], "");
  EXPECT_EQ(messages.texts[1], "ChoosePixelFormat failed");
  EXPECT_EQ(messages.captions[1], "Error");
  EXPECT_EQ(messages.beeps, std::vector<UINT>{0});
}

TEST(Messages, HandlersNestAndRestore) {
  RecordingMessages outer;
  {
    RecordingMessages inner;
    AfxMessageBox("inner");
    EXPECT_EQ(inner.texts.size(), 1u);
  }
  // The inner recorder is gone, so the outer one receives again and must not have seen the earlier
  // text.
  AfxMessageBox("outer");
  EXPECT_EQ(outer.texts, std::vector<std::string>{"outer"});
}

TEST(Messages, DefaultHandlerWritesToStandardError) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(AfxMessageBox("  Build Program is not OK!"), IDOK);
  // With nobody to ask, a yes/no box is answered yes.
  EXPECT_EQ(MessageBoxA(nullptr, "question", nullptr, MB_YESNO), IDYES);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("  Build Program is not OK!\n"), std::string::npos);
  EXPECT_NE(err.find("question"), std::string::npos);
}

}  // namespace
