#include "editor/document.h"

#include <gtest/gtest.h>

#include "support/file_helpers.h"
#include "support/scripted_platform_ui.h"
#include "support/test_folders.h"

namespace torvel::test {
namespace {

TDocument InFolder(const std::string& folder) {
  TDocument document;
  document.SetUpDialogs(folder, "Simple Animation (*.san)|*.san", "All files (*)|*");
  document.SetFileName(document.SaveDialog().FileName);
  return document;
}

TEST(Document, TheCaptionNamesTheFileAndMarksUnsavedChanges) {
  TDocument none;
  EXPECT_EQ(none.Caption("Torvel"), "Torvel");  // before there is a document
  TDocument document = InFolder("/a/");
  EXPECT_EQ(document.Caption("Torvel"), "Untitled.san - Torvel");
  document.SetModified(true);
  EXPECT_EQ(document.Caption("Torvel"), "*Untitled.san - Torvel");
  document.OpenedOrSaved("/b/walk.san");
  EXPECT_EQ(document.Caption("Torvel"), "walk.san - Torvel");
  EXPECT_TRUE(document.IsNamed());
}

// A new document stays in the folder of the last one, and the dialogs follow the document.
TEST(Document, NewDocumentsAndTheDialogsFollowTheLastFolder) {
  TDocument document = InFolder("/a/");
  document.OpenedOrSaved("/b/walk.san");
  EXPECT_EQ(document.OpenDialog().FileName, "/b/");
  EXPECT_EQ(document.SaveDialog().FileName, "/b/walk.san");
  document.SetModified(true);
  document.StartUntitled();
  EXPECT_EQ(document.FileName(), "/b/Untitled.san");
  EXPECT_FALSE(document.IsNamed());
  EXPECT_FALSE(document.IsModified());
  // Made from a picture: unsaved, and named only where Save may write that name.
  document.NameAfter("/c/photo.san", false);
  EXPECT_TRUE(document.IsModified());
  EXPECT_FALSE(document.IsNamed());
  EXPECT_EQ(document.DisplayName(), "photo.san");
}

// Without a desktop nothing is chosen and unsaved changes are never given up.
TEST(Document, WithoutADesktopNothingIsChosenOrGivenUp) {
  TDocument document = InFolder("/a/");
  document.SetModified(true);
  EXPECT_EQ(document.AskToSaveChanges("Torvel"), TMessageAnswer::Cancel);
  EXPECT_FALSE(TDocument::ConfirmReplace("/a/walk.san", "Torvel"));
}

// Open's dialog starts in the document's folder and remembers what was chosen there.
TEST(Document, OpensDialogStartsInTheDocumentsFolder) {
  TScriptedPlatformUi ui;
  const std::string folder = FreshFolder("opening");
  TDocument document = InFolder("/a/");
  document.OpenedOrSaved(folder + "walk.san");
  std::string chosen;
  EXPECT_FALSE(document.ChooseFileToOpen("", chosen));
  ASSERT_EQ(ui.FileRequests.size(), 1u);
  EXPECT_EQ(ui.FileRequests[0].Folder, folder);
  ui.FileAnswers.push_back({true, "/c/run.san", 1});
  ASSERT_TRUE(document.ChooseFileToOpen("", chosen));
  EXPECT_EQ(chosen, "/c/run.san");
  EXPECT_EQ(document.FileName(), folder + "walk.san");  // choosing is not opening
  EXPECT_EQ(document.OpenDialog().FileName, "/c/run.san");
}

// Save As asks again after a No to replacing, and gives a name the animation extension.
TEST(Document, SaveAsAsksAgainAfterANoToReplacing) {
  TScriptedPlatformUi ui;
  const std::string folder = FreshFolder("document");
  test::WriteText(folder + "taken.san", "x");
  TDocument document = InFolder(folder);
  ui.FileAnswers = {{true, folder + "taken.san", 1}, {true, folder + "free", 1}};
  ui.MessageAnswers = {TMessageAnswer::No};
  std::string chosen;
  ASSERT_TRUE(document.ChooseFileToSave("", "Torvel", chosen));
  EXPECT_EQ(chosen, folder + "free.SAN");
  EXPECT_EQ(ui.Messages.size(), 1u);  // only the taken name was asked about
  EXPECT_EQ(document.SaveDialog().FileName, folder + "free.SAN");
}

}  // namespace
}  // namespace torvel::test
