/*
 * Tests the export path. ExportAnimation first asks for a file through the fixture's scripted file
 * dialog, then asks for options through the chooser installed in the constructor, and only then
 * writes. ExportTest queues answers for both dialogs before each export and records what the
 * options dialog was shown, so a test can check the proposals it received. RunWithProgress is
 * tested on its own, with a task that counts steps until the scripted progress window cancels.
 */
#include <QImageReader>
#include <chrono>
#include <deque>
#include <optional>
#include <thread>

#include "editor/editor_fixture.h"
#include "platform/error_texts.h"
#include "platform/files.h"
#include "support/file_helpers.h"
#include "support/test_folders.h"

namespace torvel::test {
namespace {

class ExportTest : public EditorTest {
 protected:
  ExportTest() {
    // Three cells and a still animation, which the first test's note about 10 frames a second
    // depends on.
    AddCells(3);
    editor->StartStill();
    // The options dialog, scripted: the answers in order, and what it was shown.
    editor->SetExportOptionsChooser([this](TExportChoices& choices) {
      // Records the choices as the dialog received them, before any scripted answer overwrites
      // them.
      ExportRequests.push_back(choices);
      // An empty queue counts as Cancel.
      if (ExportAnswers.empty()) {
        return false;
      }
      const std::optional<TExportChoices> answer = ExportAnswers.front();
      ExportAnswers.pop_front();
      // A queued nullopt leaves the choices untouched and returns false, which is how a test
      // scripts Cancel.
      if (answer) {
        choices = *answer;
      }
      return answer.has_value();
    });
  }

  // ExportRequests gains one entry per dialog shown, in the order they were shown.
  std::deque<std::optional<TExportChoices>> ExportAnswers;  // none: cancelled
  std::vector<TExportChoices> ExportRequests;

  void AnswerFile(const std::string& name, int filterIndex) {
    ui.FileAnswers.push_back({true, folder + name, filterIndex});
  }
  void AnswerOptions(int scale, bool loop) {
    TExportChoices choices;
    choices.Scale = scale;
    choices.Loop = loop;
    ExportAnswers.push_back(choices);
  }

  std::string folder = FreshFolder("export");
};

TEST_F(ExportTest, WritesTheChosenTypeAndLeavesTheDocumentAsItWas) {
  const std::string name = editor->GetFileName();
  AnswerFile("walk", 2);  // no extension: the chosen type's is added
  AnswerOptions(2, false);
  ASSERT_TRUE(editor->ExportAnimation()) << editor->LastError();
  QImageReader reader(QString::fromStdString(folder + "walk.webp"));
  EXPECT_EQ(reader.imageCount(), 3);
  // Scale 2 applied to 20 x 10 cells gives 40 x 20 frames.
  EXPECT_EQ(reader.size(), QSize(40, 20));
  EXPECT_EQ(reader.loopCount(), 0);
  EXPECT_EQ(editor->GetFileName(), name);
  EXPECT_FALSE(editor->IsModified());
  // The dialog proposed the animation's name with the type's extension, in its folder.
  EXPECT_EQ(ui.FileRequests.back().FileName, "Untitled.gif");
  ASSERT_EQ(ExportRequests.size(), 1u);
  EXPECT_EQ(ExportRequests[0].Note, "The animation is still: it is exported at 10 frames a second");
  EXPECT_FALSE(ExportRequests[0].DitherApplies);
  // The choices are kept for the next export; the extension decides over the type.
  AnswerFile("walk.gif", 2);
  ExportAnswers.push_back(std::nullopt);  // cancelled: nothing is written
  // A cancelled options dialog still returns true but writes no file.
  EXPECT_TRUE(editor->ExportAnimation());
  EXPECT_FALSE(FileExists(folder + "walk.gif"));
  EXPECT_EQ(ExportRequests[1].Scale, 2);
  EXPECT_FALSE(ExportRequests[1].Loop);
  EXPECT_TRUE(ExportRequests[1].DitherApplies);
  EXPECT_TRUE(editor->ExportMemory().Chosen);
}

TEST_F(ExportTest, AnImageStripIsTheCellsSideBySide) {
  AnswerFile("strip.png", 4);
  AnswerOptions(1, true);
  ASSERT_TRUE(editor->ExportAnimation()) << editor->LastError();
  ASSERT_EQ(ExportRequests.size(), 1u);
  EXPECT_FALSE(ExportRequests[0].TimingApplies);  // a strip neither loops nor times frames
  const QImage strip(QString::fromStdString(folder + "strip.png"));
  // Three 20-pixel cells at scale 1 give a 60 x 10 strip. x = 45 falls in the third cell, which
  // covers x = 40 to 59.
  EXPECT_EQ(strip.size(), QSize(60, 10));
  EXPECT_EQ(strip.pixelColor(45, 5), QColor(0xC0, 0x90, 0x60));
}

TEST_F(ExportTest, TheNextExportStartsInTheFolderOfTheLast) {
  const std::string other = FreshFolder("export-elsewhere");
  ui.FileAnswers.push_back({true, other + "a.gif", 1});
  AnswerOptions(1, true);
  ASSERT_TRUE(editor->ExportAnimation()) << editor->LastError();
  // The first export's dialog opens in the document's own folder; the second one, below, opens in
  // the folder used by the first export.
  EXPECT_EQ(ui.FileRequests.back().Folder, FolderPart(editor->GetFileName()));
  EXPECT_TRUE(ExportRequests.back().TimingApplies);
  AnswerFile("b.gif", 1);
  AnswerOptions(1, true);
  ASSERT_TRUE(editor->ExportAnimation()) << editor->LastError();
  EXPECT_EQ(ui.FileRequests.back().Folder, other);
}

TEST_F(ExportTest, ReplacingAFileIsAskedFirst) {
  const std::string path = folder + "kept.gif";
  WriteText(path, "previous");
  AnswerFile("kept.gif", 1);
  AnswerFile("kept.gif", 1);
  // The first replace question is answered No, so the file dialog is asked again with the second
  // queued answer, and Yes then lets the three-frame GIF replace the text file.
  ui.MessageAnswers = {TMessageAnswer::No, TMessageAnswer::Yes};
  AnswerOptions(1, true);
  ASSERT_TRUE(editor->ExportAnimation()) << editor->LastError();
  EXPECT_EQ(ui.Messages.size(), 2u);
  EXPECT_EQ(QImageReader(QString::fromStdString(path)).imageCount(), 3);
}

// The work runs until the user cancels in the progress window, which appears once it is due.
TEST_F(ExportTest, CancelInTheProgressWindowStopsTheWork) {
  // A delay of 0 makes the progress window appear at once.
  editor->SetProgressDelay(0);
  ui.CancelProgressAt = 3;
  int steps = 0;
  const bool done = editor->RunWithProgress(
      "Exporting", [&](const TExportProgress& progress, std::string& error) {
        // The callback keeps returning true until the scripted window cancels at its third update.
        while (progress(++steps, 1000)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        error = kTaskCancelled;
        return false;
      });
  EXPECT_FALSE(done);
  EXPECT_EQ(editor->LastError(), kTaskCancelled);
  EXPECT_EQ(ui.ProgressWindows, 1);
  EXPECT_EQ(ui.ProgressUpdates, 3);
}

TEST_F(ExportTest, NeedsCellsAndReportsAFailedWrite) {
  AnswerFile("missing/a.gif", 1);
  AnswerOptions(1, true);
  EXPECT_FALSE(editor->ExportAnimation());
  // LastError is the error text, then CRLF, then the path with the system's message.
  EXPECT_EQ(editor->LastError(), std::string(kPathNotFound) + "\r\n" + folder +
                                     "missing/a.gif: No such file or directory");
  editor->New(false);
  // After New there are no cells, so export is not offered and refuses to run.
  EXPECT_FALSE(editor->CanExport());
  EXPECT_FALSE(editor->ExportAnimation());
}

}  // namespace
}  // namespace torvel::test
