/*
 * Exercises the editor's ways of adding pictures: plain paste, image-strip paste, dropped files
 * and automatic paste, all through the EditorTest fixture. The fixture's scripted platform UI
 * provides the clipboard, the typed answers and the message boxes. A test puts a picture in
 * ui.ClipboardPicture and queues replies in ui.InputAnswers before calling the editor. It then
 * checks the cell table, the selected row, undo, the window title, and the text of LastError or
 * ui.Messages. Each source picture is a solid colour, so a cell's top-left pixel shows which piece
 * landed where. The capacity tests fill the store to TCellTable::kSlots cells and check the
 * partial-acceptance report.
 */
#include <gtest/gtest.h>

#include "editor/editor_fixture.h"
#include "platform/files.h"
#include "support/editor_access.h"
#include "support/test_folders.h"
#include "support/tiny_gif.h"

namespace torvel {
namespace {

using test::EditorTest;

Bitmap Plain(int w, int h, TColor color) {
  Bitmap picture(w, h);
  FillRect(picture, picture.Rect(), color);
  return picture;
}

// Pieces of `width` pixels in colours 1, 2, 3, ...
Bitmap Strip(int pieces, int width, int height) {
  // The colours are the TColor values 1, 2, 3 and so on, so CellAt reports the piece number
  // directly.
  Bitmap picture(pieces * width, height);
  for (int k = 0; k < pieces; ++k) {
    FillRect(picture, {k * width, 0, (k + 1) * width, height}, static_cast<TColor>(k + 1));
  }
  return picture;
}

// Returns the top-left pixel of the cell at a position, which identifies its source piece.
TColor CellAt(TAnimationEdit& editor, int position) {
  const TCellTable& t = editor.Strip().Table;
  return t.CellAt(position).Pixel(0, 0);
}

TEST_F(EditorTest, PasteMakesACellAndLaterPicturesAreStretched) {
  // With nothing on the clipboard, Paste fails with the generic error text.
  EXPECT_FALSE(editor->CanPaste());
  EXPECT_FALSE(editor->Paste(false));
  EXPECT_EQ(editor->LastError(), "Unexpected error");
  ui.ClipboardPicture = Plain(100, 80, 0x0000FF);
  ASSERT_TRUE(editor->Paste(false));
  // The second picture is 50x50. The table keeps the 100x80 cell size set by the first paste, so
  // this picture is stretched to fit.
  ui.ClipboardPicture = Plain(50, 50, 0x00FF00);
  ASSERT_TRUE(editor->Paste(false));
  const TCellTable& t = editor->Strip().Table;
  EXPECT_EQ(t.Count, 2);
  EXPECT_EQ(t.CellWidth, 100);
  EXPECT_EQ(t.CellHeight, 80);
  EXPECT_EQ(CellAt(*editor, 1), 0x00FF00u);
  // After the paste, the title shows the unsaved document with a leading asterisk.
  EXPECT_EQ(owner.windowTitle().toStdString(), "*Untitled.san - Torvel");
  ASSERT_TRUE(editor->Undo());  // takes the second paste back
  EXPECT_EQ(t.Count, 1);
}

// A picture with transparent parts comes from the desktop with a key colour of its own, as an
// opened file's frames do: a new animation of it is transparent, one that has cells keeps its
// setting, and the key stays the cell's colour.
TEST_F(EditorTest, APastedPictureWithTransparentPartsMakesANewAnimationTransparent) {
  // Builds an 8x8 picture in the key colour with a visible 4x4 square in its middle, flagged
  // transparent with that key.
  const auto keyed = [](TColor key, TColor visible) {
    Bitmap picture = Plain(8, 8, key);
    FillRect(picture, {2, 2, 6, 6}, visible);
    picture.Transparent = true;
    picture.TransparentColor = key;
    return picture;
  };
  editor->SetTransparent(false);
  ui.ClipboardPicture = keyed(0x00FF00, 0x0000FF);
  ASSERT_TRUE(editor->Paste(false));
  EXPECT_TRUE(editor->GetTransparent());
  // The cell keeps the key colour in its pixels; only the animation's setting changes.
  EXPECT_EQ(CellAt(*editor, 0), 0x00FF00u);
  ASSERT_TRUE(editor->Clear());
  editor->SetTransparent(false);
  ui.ClipboardPicture = Plain(8, 8, 0x0000FF);
  ASSERT_TRUE(editor->Paste(false));
  ui.ClipboardPicture = keyed(0x00FF00, 0x0000FF);
  ASSERT_TRUE(editor->Paste(false));
  EXPECT_FALSE(editor->GetTransparent());  // added to an animation: its setting stands
  ASSERT_TRUE(editor->Clear());
  ui.ClipboardPicture = keyed(0x00FF00, 0x0000FF);
  ui.ClipboardPicture->SetPixel(0, 0, 0xFFFFFF);  // the top left shows: keying it would hide it
  ASSERT_TRUE(editor->Paste(false));
  // Because the top-left pixel is not the key colour, the new animation stays opaque.
  EXPECT_FALSE(editor->GetTransparent());
}

TEST_F(EditorTest, ImageStripsAreCutIntoTheCountTyped) {
  ui.ClipboardPicture = Strip(10, 10, 5);
  // The width of 103 leaves 3 extra columns; 103 / 10 gives 10 cells of 10 pixels and the rest is
  // dropped.
  ui.ClipboardPicture->Resize(103, 5);  // three columns too many
  ui.InputAnswers.push_back("10");
  ASSERT_TRUE(editor->Paste(true));
  EXPECT_EQ(editor->Strip().Table.Count, 10);
  EXPECT_EQ(editor->Strip().Table.CellWidth, 10);
  // The tenth cell has colour 10, so the cut started at column 0 and stayed aligned throughout.
  EXPECT_EQ(CellAt(*editor, 9), 10u);
}

TEST_F(EditorTest, TheImageStripQuestionProposesACount) {
  ui.ClipboardPicture = Strip(4, 120, 5);   // 480 wide: the smallest divisor is 2
  ui.InputAnswers.push_back(std::nullopt);  // cancelled
  // A cancelled question still counts as success, but nothing is added and no undo step is
  // recorded.
  EXPECT_TRUE(editor->Paste(true));
  ASSERT_EQ(ui.InputRequests.size(), 1u);
  EXPECT_EQ(ui.InputRequests[0].Caption, "Image Strip");
  // The range's upper bound is the picture width: at most one cell per pixel column.
  EXPECT_EQ(ui.InputRequests[0].Prompt, "Type number of image strip cells/frames (1-480)");
  EXPECT_EQ(ui.InputRequests[0].Initial, "2");
  EXPECT_EQ(editor->Strip().Table.Count, 0);
  EXPECT_FALSE(editor->CanUndo());  // nothing happened
  ui.InputAnswers.push_back("4");
  ASSERT_TRUE(editor->Paste(true));
  EXPECT_EQ(editor->Strip().Table.CellWidth, 120);
  ui.ClipboardPicture = Strip(1, 30000, 1);  // with cells: as many of their size as fit
  ui.InputAnswers.push_back(std::nullopt);
  editor->Paste(true);
  // With 120-pixel cells already in the store, 30000 / 120 = 250 is proposed. The range cap is now
  // the capacity of 21,846, written with a thousands separator.
  EXPECT_EQ(ui.InputRequests.back().Initial, "250");
  EXPECT_EQ(ui.InputRequests.back().Prompt, "Type number of image strip cells/frames (1-21,846)");
}

TEST_F(EditorTest, ImageStripCountsOutOfRangeAreClamped) {
  // Zero, negative and unreadable counts are all taken as one cell.
  for (const char* typed : {"0", "-3", "many"}) {
    editor->ResetCells();
    ui.ClipboardPicture = Strip(2, 4, 4);
    ui.InputAnswers.push_back(typed);
    ASSERT_TRUE(editor->Paste(true)) << typed;
    EXPECT_EQ(editor->Strip().Table.Count, 1) << typed;
    TEditorAccess::Strip(*editor).Clear();
  }
  editor->ResetCells();
  ui.ClipboardPicture = Strip(1, 12, 3);
  // 500 is more than the 12-pixel width, so the count is clamped to 12.
  ui.InputAnswers.push_back("500");
  ASSERT_TRUE(editor->Paste(true));
  EXPECT_EQ(editor->Strip().Table.Count, 12);  // one cell per pixel column
}

TEST_F(EditorTest, PastedCellsGoToTheSelectedRowWhichKeepsItsSelection) {
  AddCells(5);
  // The pasted cells are inserted before the cell at row 2.
  editor->CellList()->setCurrentRow(2);
  const TColor former = CellAt(*editor, 2);
  ui.ClipboardPicture = Strip(3, 20, 10);
  ui.InputAnswers.push_back("3");
  ASSERT_TRUE(editor->Paste(true));
  EXPECT_EQ(CellAt(*editor, 2), 1u);
  EXPECT_EQ(CellAt(*editor, 4), 3u);
  // The former cell 2 moves past the three pasted cells to position 5, and the selection follows
  // it.
  EXPECT_EQ(CellAt(*editor, 5), former);
  EXPECT_EQ(editor->CellList()->currentRow(), 5);
  editor->CellList()->setCurrentRow(8);  // "End"
  ASSERT_TRUE(editor->Paste(false));
  // A paste while the end row is selected leaves the new end row, 9, selected.
  EXPECT_EQ(editor->CellList()->currentRow(), 9);  // still "End"
  EXPECT_EQ(editor->Strip().Table.Count, 9);
}

TEST_F(EditorTest, AStripBeyondCapacityReportsTheAcceptedCount) {
  ui.ClipboardPicture = Plain(1, 1, kBlack);
  ASSERT_TRUE(editor->Paste(false));
  // With one cell already stored, there is room for kSlots - 1 = 21845 of the 21846 pieces.
  ui.ClipboardPicture = Strip(TCellTable::kSlots, 1, 1);
  ui.InputAnswers.push_back(std::to_string(TCellTable::kSlots));
  // A partial paste returns false but keeps the cells it accepted.
  EXPECT_FALSE(editor->Paste(true));
  EXPECT_EQ(editor->LastError(), "21845 of 21846 cells accepted.\r\nCapacity reached");
  EXPECT_EQ(editor->Strip().Table.Count, TCellTable::kSlots);
  // One Undo removes every accepted cell together.
  ASSERT_TRUE(editor->Undo());
  EXPECT_EQ(editor->Strip().Table.Count, 1);
}

// A dropped animation longer than the room left adds the cells that fit, in one Undo, and says
// how many of how many it took.
TEST_F(EditorTest, ADroppedAnimationBeyondTheRoomAddsTheCellsThatFit) {
  ui.ClipboardPicture = Plain(1, 1, kBlack);
  ASSERT_TRUE(editor->Paste(false));
  const std::string gif = test::FreshFolder("long-drop") + "long.gif";
  const std::vector<uint8_t> bytes = test::TinyGif(TCellTable::kSlots + 4);
  ASSERT_TRUE(WriteFileSafely(gif, bytes.data(), bytes.size()));
  // Dropped paths go through PastePictureFiles. After the one existing cell, 21845 of the 21850
  // frames fit.
  EXPECT_FALSE(editor->PastePictureFiles({gif}));
  EXPECT_EQ(editor->LastError(), "21845 of 21850 cells accepted.\r\nCapacity reached");
  EXPECT_EQ(editor->Strip().Table.Count, TCellTable::kSlots);
  ASSERT_TRUE(editor->Undo());
  EXPECT_EQ(editor->Strip().Table.Count, 1);
}

TEST_F(EditorTest, HugePicturesAreRefusedBeforeTheyAreRead) {
  // The scripted clipboard reports the size it is told; the picture itself stays small.
  struct THuge : test::TScriptedPlatformUi {
    // Reports 100000x100000, whatever picture is held.
    bool ClipboardPictureSize(TSize& size) override {
      size = {100000, 100000};
      return true;
    }
    // Only counts calls and fails, so a read that happens before the size check shows up in Reads.
    bool ReadClipboardPicture(Bitmap&) override {
      ++Reads;
      return false;
    }
    int Reads = 0;
  } huge;
  huge.ClipboardPicture = Plain(1, 1, kBlack);
  EXPECT_FALSE(editor->Paste(false));
  EXPECT_EQ(editor->LastError(), "Capacity reached");
  EXPECT_EQ(huge.Reads, 0);
}

TEST_F(EditorTest, AutomaticPasteTakesEachNewPictureInTurn) {
  ui.ClipboardPicture = Plain(4, 4, 0x111111);
  // Clicking this status panel toggles the mode. Switching it on empties the clipboard, so a
  // picture copied earlier is not taken.
  editor->StatusPanelClick(TAnimationEdit::kAutoPastePanel);
  EXPECT_TRUE(editor->GetAutomaticPaste());
  EXPECT_FALSE(ui.ClipboardPicture);  // emptied when switched on
  EXPECT_FALSE(editor->CanPaste());
  for (TColor colour : {0x0000AAu, 0x00BB00u, 0xCC0000u}) {
    ui.ClipboardPicture = Plain(4, 4, colour);
    // Each RefreshStatus gives the editor a look at the clipboard. A new picture is pasted and the
    // clipboard emptied.
    RefreshStatus();
    EXPECT_FALSE(ui.ClipboardPicture);  // taken and emptied
  }
  ASSERT_EQ(editor->Strip().Table.Count, 3);
  EXPECT_EQ(CellAt(*editor, 0), 0x0000AAu);
  EXPECT_EQ(CellAt(*editor, 2), 0xCC0000u);
  EXPECT_EQ(owner.windowTitle().toStdString(), "*Untitled.san - Torvel");
  editor->StatusPanelClick(TAnimationEdit::kAutoPastePanel);
  EXPECT_FALSE(editor->GetAutomaticPaste());
}

TEST_F(EditorTest, AutomaticPasteSaysOnceWhenTheDesktopHidesTheClipboardWithoutFocus) {
  editor->SetAutomaticPaste(true);
  EXPECT_TRUE(ui.Messages.empty()) << "the clipboard is seen whatever has the focus";
  editor->SetAutomaticPaste(false);
  // The desktop now hides the clipboard from a window without focus. The mode still turns on each
  // time, but the information message appears only once.
  ui.ClipboardSeenWithoutFocus = false;
  for (int i = 0; i < 2; ++i) {
    editor->SetAutomaticPaste(true);
    EXPECT_TRUE(editor->GetAutomaticPaste()) << "it still works while Torvel has the focus";
    editor->SetAutomaticPaste(false);
  }
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Icon, TMessageIcon::Information);
  EXPECT_NE(ui.Messages[0].Text.find("only while"), std::string::npos);
}

TEST_F(EditorTest, AutomaticPasteTakesNoPictureTwiceFromAClipboardThatStaysFull) {
  // The clipboard keeps its picture after a paste, so the editor has to recognise a picture it has
  // already taken.
  ui.ClipboardKeepsItsPicture = true;
  ui.ClipboardPicture = Plain(4, 4, 0x111111);  // copied before automatic paste began
  editor->SetAutomaticPaste(true);
  RefreshStatus();
  // The picture that was there before the mode started is not taken.
  EXPECT_EQ(editor->Strip().Table.Count, 0);
  for (TColor colour : {0x0000AAu, 0x00BB00u}) {
    ui.ClipboardPicture = Plain(4, 4, colour);
    RefreshStatus();
    RefreshStatus();  // the same picture still there
  }
  ASSERT_EQ(editor->Strip().Table.Count, 2);
  EXPECT_EQ(CellAt(*editor, 1), 0x00BB00u);
  // Once the clipboard has been seen empty, the same colour copied again counts as new.
  ui.ClipboardPicture.reset();
  RefreshStatus();
  ui.ClipboardPicture = Plain(4, 4, 0x00BB00u);  // copied anew after the clipboard changed
  RefreshStatus();
  EXPECT_EQ(editor->Strip().Table.Count, 3);
}

TEST_F(EditorTest, AutomaticPasteIntoAFullStoreStopsWithOneError) {
  ui.ClipboardPicture = Strip(TCellTable::kSlots, 1, 1);
  ui.InputAnswers.push_back(std::to_string(TCellTable::kSlots));
  // The strip fills the store to kSlots cells.
  ASSERT_TRUE(editor->Paste(true));
  editor->SetAutomaticPaste(true);
  ui.ClipboardPicture = Plain(1, 1, kWhite);
  RefreshStatus();
  // The failed paste switches the mode off and shows a single message; a second refresh adds none.
  EXPECT_FALSE(editor->GetAutomaticPaste());
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Capacity reached");
  RefreshStatus();
  EXPECT_EQ(ui.Messages.size(), 1u);
}

TEST_F(EditorTest, AutomaticPasteWaitsWhileAnotherOperationIsBusy) {
  editor->SetAutomaticPaste(true);
  ui.ClipboardPicture = Plain(4, 4, 0x123456);
  editor->SetBusy(true);
  // While the editor is busy the picture waits. It is pasted on the first refresh after the busy
  // state ends.
  RefreshStatus();
  EXPECT_EQ(editor->Strip().Table.Count, 0);
  editor->SetBusy(false);
  RefreshStatus();
  EXPECT_EQ(editor->Strip().Table.Count, 1);
}

TEST_F(EditorTest, InsertCellsRefusesNoCells) {
  Bitmap picture = Plain(4, 4, kBlack);
  // A count of 0 inserts nothing, fails with "Index out of range" and records no undo step.
  EXPECT_EQ(editor->InsertCells(&picture, 0, -1), 0);
  EXPECT_EQ(editor->LastError(), "Index out of range");
  EXPECT_FALSE(editor->CanUndo());
}

}  // namespace
}  // namespace torvel
