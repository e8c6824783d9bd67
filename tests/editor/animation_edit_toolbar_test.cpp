/*
 * Tests the editor's toolbar and the command table behind it. ToolbarTest reaches each button by
 * its command index, clicks it with QTest, and reads the enabled states as a vector in command
 * order. The tests call RefreshStatus after changing state and before reading states or clicking,
 * because that call is what updates the buttons. The last test walks Commands() to check that each
 * button has exactly one command and that no name appears twice.
 */
#include <QTest>
#include <QToolButton>
#include <set>
#include <string>

#include "editor/command_table.h"
#include "editor/editor_fixture.h"
#include "editor/toolbar_glyphs.h"
#include "formats/text_picture.h"
#include "platform/error_texts.h"
#include "platform/qt/bitmap_image.h"
#include "support/test_folders.h"
#include "widgets/toolbar.h"

namespace torvel::test {
namespace {

using TButton = TAnimationEdit::TToolbarCommand;

class ToolbarTest : public EditorTest {
 protected:
  QToolButton* Button(TButton button) { return editor->Toolbar().GetButton(button); }
  void Click(TButton button) { QTest::mouseClick(Button(button), Qt::LeftButton); }
  // Entry c is the enabled state of the button for command c.
  std::vector<bool> Enabled() {
    std::vector<bool> states;
    for (int c = 0; c < TAnimationEdit::kToolbarCommands; ++c) {
      states.push_back(Button(static_cast<TButton>(c))->isEnabled());
    }
    return states;
  }
};

TEST_F(ToolbarTest, TenButtonsInFourGroupsAlongTheTop) {
  const TToolbar& bar = editor->Toolbar();
  const char* hints[] = {"New",  "Open",     "Save As", "Undo",  "Cut",
                         "Copy", "Copy All", "Paste",   "Pause", "Help"};
  for (int slot = 0; slot < TAnimationEdit::kToolbarCommands; ++slot) {
    ASSERT_TRUE(bar.HasButton(slot));
    EXPECT_EQ(bar.GetItemTag(slot), slot);
    EXPECT_EQ(bar.GetButton(slot)->toolTip().toStdString(), hints[slot]);
    EXPECT_EQ(bar.GetButton(slot)->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(bar.GetButton(slot)->icon().isNull()) << slot;
    // Slots 2, 7, 8 and 9 carry a spacing of 5 and the rest 0; that spacing is what splits the row
    // into groups.
    EXPECT_EQ(bar.Item(slot).Spacing, slot == 2 || slot >= 7 ? 5 : 0);
  }
  EXPECT_FALSE(bar.HasButton(10));
  EXPECT_EQ(bar.Window()->geometry(), QRect(0, 0, 550, 29));
  // The cells label starts 5 pixels below the 29-pixel-high bar.
  EXPECT_EQ(editor->CellsLabel()->y(), 29 + 5);
}

// On a screen scaled by two the buttons show their double-size pictures, not enlarged glyphs.
TEST_F(ToolbarTest, ScaledScreensShowTheDoubleSizePictures) {
  for (int slot = 0; slot < TAnimationEdit::kToolbarCommands; ++slot) {
    const QImage shown =
        Button(static_cast<TButton>(slot))->icon().pixmap(QSize(20, 20), 2.0).toImage();
    const Bitmap drawn = TextPictureToBitmap(kToolbarLargeGlyphs[slot]);
    ASSERT_EQ(shown.size(), QSize(40, 40)) << slot;
    ASSERT_EQ(drawn.Width(), 40) << slot;
    int same = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        // Fully transparent pixels count as matching, so only opaque ones must equal the large
        // glyph.
        same += shown.pixelColor(x, y).alpha() == 0 ||
                shown.pixelColor(x, y) == ToQColor(drawn.Pixel(x, y));
      }
    }
    EXPECT_EQ(same, 40 * 40) << slot;
  }
  // A new glyph drops the double-size picture that belonged to the old one.
  TToolbar& bar = editor->Toolbar();
  // Giving slot 0 the glyph of slot 1 must drop slot 0's old double-size picture. Otherwise the
  // scaled pixmap would still show the old image at (4, 4).
  bar.SetGlyphText(0, kToolbarGlyphs[1]);
  const QImage shown =
      bar.GetButton(0)->icon().pixmap(QSize(20, 20), 2.0).toImage().scaled(QSize(20, 20));
  EXPECT_EQ(shown.pixelColor(4, 4), ToQColor(TextPictureToBitmap(kToolbarGlyphs[1]).Pixel(4, 4)));
}

TEST_F(ToolbarTest, ButtonsFollowTheirRulesAtEveryStatusRefresh) {
  RefreshStatus();
  // With nothing loaded, only New, Open and Pause are enabled.
  const std::vector<bool> empty = {true,  true,  false, false, false,
                                   false, false, false, true,  false};
  EXPECT_EQ(Enabled(), empty);
  // Help is enabled only once a help handler is set.
  editor->SetHelpHandler([](TAnimationEdit&) { return true; });
  AddCells(2);
  editor->SetInterval(500);  // something to undo
  ui.ClipboardPicture = Bitmap(3, 3);
  RefreshStatus();
  EXPECT_EQ(Enabled(), std::vector<bool>(10, true));
  // Automatic paste turns off Cut, Copy, Copy All and Paste, but not Undo or Save As.
  editor->SetAutomaticPaste(true);  // no clipboard commands but Delete meanwhile
  RefreshStatus();
  const std::vector<bool> automatic = {true,  true,  true,  true, false,
                                       false, false, false, true, true};
  EXPECT_EQ(Enabled(), automatic);
  editor->SetBusy(true);
  // SetBusy disables every button at once, with no RefreshStatus needed.
  EXPECT_EQ(Enabled(), std::vector<bool>(10, false));
  editor->SetBusy(false);
  EXPECT_EQ(Enabled(), automatic);
}

TEST_F(ToolbarTest, PauseStaysDownWhilePaused) {
  Click(TAnimationEdit::kPauseCommand);
  EXPECT_TRUE(editor->GetPaused());
  EXPECT_TRUE(Button(TAnimationEdit::kPauseCommand)->isChecked());
  Click(TAnimationEdit::kPauseCommand);
  EXPECT_FALSE(editor->GetPaused());
  EXPECT_FALSE(Button(TAnimationEdit::kPauseCommand)->isChecked());
  // The button's checked state follows SetPaused, not just clicks.
  editor->SetPaused(true);  // from the menu or the status panel: the button follows
  EXPECT_TRUE(Button(TAnimationEdit::kPauseCommand)->isChecked());
}

TEST_F(ToolbarTest, ButtonsRunTheirCommands) {
  AddCells(3);
  editor->CellList()->setCurrentRow(1);
  RefreshStatus();
  Click(TAnimationEdit::kCopyCommand);
  ASSERT_TRUE(ui.ClipboardPicture.has_value());
  // One 20-pixel cell is copied from row 1.
  EXPECT_EQ(ui.ClipboardPicture->Width(), 20);
  Click(TAnimationEdit::kCutCommand);
  EXPECT_EQ(editor->Strip().Table.Count, 2);
  // Refresh after the cut so the Undo button is enabled for the click.
  RefreshStatus();
  Click(TAnimationEdit::kUndoCommand);
  EXPECT_EQ(editor->Strip().Table.Count, 3);
  Click(TAnimationEdit::kCopyAllCommand);
  EXPECT_EQ(ui.ClipboardPicture->Width(), 60);
  RefreshStatus();
  Click(TAnimationEdit::kPasteCommand);
  EXPECT_EQ(editor->Strip().Table.Count, 4);

  const std::string folder = FreshFolder("toolbar");
  ui.FileAnswers.push_back({true, folder + "bar.san", 1});
  Click(TAnimationEdit::kSaveAsCommand);
  EXPECT_EQ(editor->GetFileName(), folder + "bar.san");
  ui.FileAnswers.push_back({true, folder + "bar.san", 1});
  // Reopens the file just saved, which brings back its four cells.
  Click(TAnimationEdit::kOpenCommand);
  EXPECT_EQ(editor->Strip().Table.Count, 4);
  Click(TAnimationEdit::kNewCommand);
  EXPECT_EQ(editor->Strip().Table.Count, 0);
  EXPECT_TRUE(ui.Messages.empty());  // nothing was unsaved, nothing failed

  int helped = 0;
  // The handler returns true only after counting the call.
  editor->SetHelpHandler([&](TAnimationEdit&) { return ++helped > 0; });
  RefreshStatus();
  Click(TAnimationEdit::kHelpCommand);
  EXPECT_EQ(helped, 1);
}

TEST_F(ToolbarTest, AFailingCommandShowsOneErrorBox) {
  AddCells(1);
  RefreshStatus();
  ui.FileAnswers.push_back({true, "/no/such/folder/x.san", 1});
  Click(TAnimationEdit::kSaveAsCommand);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text,
            std::string(kPathNotFound) + "\r\n/no/such/folder/x.san: No such file or directory");
  EXPECT_EQ(ui.Messages[0].Icon, TMessageIcon::Error);
}

// A command added by copying another must not take its button or its name.
TEST(CommandTable, EveryButtonRunsOneCommandAndEveryNameIsOnce) {
  std::set<std::string> names;
  int buttons[TAnimationEdit::kToolbarCommands] = {};
  for (const TCommand& command : Commands()) {
    // Name and PopupName share one set, so a popup name must not equal any other name either.
    for (const char* name : {command.Name, command.PopupName}) {
      if (name != nullptr) {
        EXPECT_TRUE(names.insert(name).second) << name;
      }
    }
    // A negative ToolbarButton means the command has no button.
    if (command.ToolbarButton >= 0) {
      ASSERT_LT(command.ToolbarButton, TAnimationEdit::kToolbarCommands);
      ++buttons[command.ToolbarButton];
      EXPECT_NE(command.Run, nullptr) << command.Name;
    }
  }
  for (int button = 0; button < TAnimationEdit::kToolbarCommands; ++button) {
    // Each button must be claimed by exactly one command with a Run function.
    EXPECT_EQ(buttons[button], 1) << button;
  }
}

}  // namespace
}  // namespace torvel::test
