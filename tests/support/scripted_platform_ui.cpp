/*
 * Implements the scripted platform layer. The constructor remembers the platform UI installed
 * before it and installs this object, and the destructor puts that one back, so instances must be
 * destroyed in reverse order of creation. Each dialog records its request, then takes the next
 * answer from the front of its queue, and an empty queue gives the default answer. Progress
 * windows count on the object that opened them, so a test can cancel at a chosen update.
 */
#include "support/scripted_platform_ui.h"

namespace torvel::test {

TScriptedPlatformUi::TScriptedPlatformUi() : previous_(PlatformUi()) {
  SetPlatformUi(this);
}

TScriptedPlatformUi::~TScriptedPlatformUi() {
  SetPlatformUi(previous_);
}

TMessageAnswer TScriptedPlatformUi::ShowMessage(const std::string& text, const std::string& caption,
                                                TMessageIcon icon, TMessageButtons buttons) {
  Messages.push_back({text, caption, icon, buttons});
  if (MessageAnswers.empty()) {
    // With no scripted answer, an Ok-only box gives Ok and every other button set gives Yes.
    return buttons == TMessageButtons::Ok ? TMessageAnswer::Ok : TMessageAnswer::Yes;
  }
  const TMessageAnswer answer = MessageAnswers.front();
  MessageAnswers.pop_front();
  return answer;
}

bool TScriptedPlatformUi::InputText(const std::string& caption, const std::string& prompt,
                                    std::string& value) {
  InputRequests.push_back({caption, prompt, value});
  if (InputAnswers.empty()) {
    return false;
  }
  const std::optional<std::string> answer = InputAnswers.front();
  InputAnswers.pop_front();
  // An empty optional stands for a cancelled dialog: value keeps the text it came with and false
  // is returned.
  if (answer) {
    value = *answer;
  }
  return answer.has_value();
}

bool TScriptedPlatformUi::RunFileDialog(const TFileDialogRequest& request, std::string& fileName,
                                        int& filterIndex) {
  FileRequests.push_back(request);
  if (FileAnswers.empty()) {
    return false;
  }
  const TFileAnswer answer = FileAnswers.front();
  FileAnswers.pop_front();
  // The file name and filter index are written even when the answer is not confirmed.
  fileName = answer.FileName;
  filterIndex = answer.FilterIndex;
  return answer.Confirmed;
}

// The custom colours are ignored, and this dialog records no request.
bool TScriptedPlatformUi::ChooseColor(TColor& color, TCustomColors&) {
  if (ColorAnswers.empty()) {
    return false;
  }
  const std::optional<TColor> answer = ColorAnswers.front();
  ColorAnswers.pop_front();
  if (answer) {
    color = *answer;
  }
  return answer.has_value();
}

namespace {

class TScriptedProgress : public TProgressWindow {
 public:
  explicit TScriptedProgress(TScriptedPlatformUi& ui) : ui_(ui) {}
  bool Update(int, int) override {
    ++ui_.ProgressUpdates;
    // Counts this update first, then cancels once the count reaches CancelProgressAt: with
    // CancelProgressAt 3, updates 1 and 2 return true and update 3 returns false.
    return !ui_.CancelProgressAt || ui_.ProgressUpdates < *ui_.CancelProgressAt;
  }

 private:
  TScriptedPlatformUi& ui_;
};

}  // namespace

std::unique_ptr<TProgressWindow> TScriptedPlatformUi::OpenProgress(const std::string& caption,
                                                                   const std::string&,
                                                                   const std::string&) {
  ++ProgressWindows;
  ProgressCaption = caption;
  return std::make_unique<TScriptedProgress>(*this);
}

bool TScriptedPlatformUi::ClipboardPictureSize(TSize& size) {
  if (!ClipboardPicture) {
    return false;
  }
  size = {ClipboardPicture->Width(), ClipboardPicture->Height()};
  return true;
}

bool TScriptedPlatformUi::ReadClipboardPicture(Bitmap& picture) {
  if (!ClipboardPicture) {
    return false;
  }
  picture = *ClipboardPicture;
  return true;
}

bool TScriptedPlatformUi::WriteClipboardPicture(const Bitmap& picture) {
  // ClipboardHasPicture stays true from here until ClearClipboard empties it.
  ClipboardPicture = picture;
  return true;
}

bool TScriptedPlatformUi::ShellOpen(const std::string& target, const std::string& parameters,
                                    const std::string& workingFolder) {
  ShellRequests.push_back({target, parameters, workingFolder});
  return ShellOpenWorks;
}

bool TScriptedPlatformUi::StartNewInstance() {
  ++NewInstances;
  return true;
}

void TScriptedPlatformUi::SetBusyCursor(bool busy) {
  ++BusyCursorChanges;
  BusyCursor = busy;
}

}  // namespace torvel::test
