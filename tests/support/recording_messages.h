// A message handler that records every box and beep while it is alive.
#pragma once

#include <quorl/platform/messages.h>

#include <string>
#include <vector>

class RecordingMessages : public quorl::MessageHandler {
 public:
  // The handler replaced here is put back by the destructor, so recorders that overlap must be
  // destroyed in reverse order of creation.
  RecordingMessages() : m_previous(quorl::SetMessageHandler(this)) {}
  ~RecordingMessages() override { quorl::SetMessageHandler(m_previous); }
  RecordingMessages(const RecordingMessages&) = delete;
  RecordingMessages& operator=(const RecordingMessages&) = delete;

  int Show(const char* text, const char* caption, UINT type) override {
    // Null becomes an empty string, since a std::string cannot be built from null, and texts[i]
    // and captions[i] keep describing the same box.
    texts.emplace_back(text ? text : "");
    captions.emplace_back(caption ? caption : "");
    return quorl::DefaultButton(type);
  }
  void Beep(UINT type) override { beeps.push_back(type); }

  std::vector<std::string> texts;
  std::vector<std::string> captions;
  std::vector<UINT> beeps;

 private:
  quorl::MessageHandler* m_previous;
};
