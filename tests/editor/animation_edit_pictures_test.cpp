// Animations and pictures of other programs opened as documents.
#include <QImage>

#include "editor/editor_fixture.h"
#include "import/animation_import.h"
#include "platform/error_texts.h"
#include "platform/files.h"
#include "support/file_helpers.h"
#include "support/peer_tools.h"
#include "support/test_folders.h"
#include "support/tiny_gif.h"

namespace torvel::test {
namespace {

// PictureDocumentTest builds its inputs in a fresh folder: a GIF made by ImageMagick's convert,
// and a PNG sprite sheet drawn with QImage.
class PictureDocumentTest : public EditorTest {
 protected:
  // Three frames of 12 x 10 on a transparent ground, shown 100, 200 and 200 ms.
  std::string MagickGif(const std::string& name) {
    const std::string path = folder + name;
    // EXPECT rather than ASSERT, since gtest's ASSERT needs a function returning void. A failed
    // run still returns the path, and opening that path then fails.
    EXPECT_TRUE(RunQuietly(
        "convert -dispose background -size 12x10 -delay 10 xc:none -fill red -draw "
        "'rectangle 2,2 5,5' -delay 20 \\( -size 12x10 xc:none -fill blue -draw 'point 6,4' \\) "
        "\\( -size 12x10 xc:none -fill lime -draw 'point 7,7' \\) -loop 0 '" +
        path + "'"));
    return path;
  }

  // A sprite sheet of four 8 x 8 cells, each a different colour.
  std::string SpriteSheet(const std::string& name) {
    QImage sheet(32, 8, QImage::Format_RGB32);
    for (int k = 0; k < 4; ++k) {
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          // The red component 40 * k gives the four cells the values 0, 40, 80 and 120, so no two
          // cells match.
          sheet.setPixel(k * 8 + x, y, qRgb(40 * k, 200, 10));
        }
      }
    }
    EXPECT_TRUE(sheet.save(QString::fromStdString(folder + name)));
    return folder + name;
  }

  std::string folder = FreshFolder("pictures");
};

TEST_F(PictureDocumentTest, AnAnimatedGifOpensAsANewUnsavedAnimationBesideIt) {
  AddCells(2);
  // The GIF replaces the two cells added above.
  ASSERT_TRUE(editor->OpenFile(MagickGif("walk.gif"))) << editor->LastError();
  const TCellTable& table = editor->Strip().Table;
  EXPECT_EQ(table.Count, 3);
  EXPECT_EQ(table.CellWidth, 12);
  EXPECT_EQ(table.CellHeight, 10);
  // With delays of 100, 200 and 200 ms, 200 ms is the most common and becomes the interval.
  EXPECT_EQ(editor->GetInterval(), 200) << "the delay most frames have";
  EXPECT_TRUE(editor->GetTransparent());
  EXPECT_TRUE(editor->TransparentBox()->isChecked());
  // The new name keeps the picture's folder and base name with the ".san" extension, so Save never
  // writes to the GIF itself.
  EXPECT_EQ(editor->GetFileName(), folder + "walk.san");
  EXPECT_TRUE(editor->IsModified());
  EXPECT_TRUE(editor->CanSave());
  // Opening leaves nothing to undo.
  EXPECT_FALSE(editor->CanUndo());
  ASSERT_EQ(ui.Messages.size(), 1u) << "the mixed delays are told once";
  EXPECT_EQ(ui.Messages[0].Icon, TMessageIcon::Information);

  ASSERT_TRUE(editor->Save()) << editor->LastError();
  EXPECT_TRUE(FileExists(folder + "walk.san"));
  EXPECT_TRUE(FileExists(folder + "walk.gif")) << "the picture is never written over";
}

TEST_F(PictureDocumentTest, AnAnimationOfThatNameAlreadyThereIsNotSavedOver) {
  WriteText(folder + "walk.san", "someone's work");
  ASSERT_TRUE(editor->OpenFile(MagickGif("walk.gif"))) << editor->LastError();
  // Because a "walk.san" already exists, plain Save is disabled.
  EXPECT_FALSE(editor->CanSave()) << "Save As asks for a name first";
  EXPECT_EQ(ReadText(folder + "walk.san"), "someone's work");
}

TEST_F(PictureDocumentTest, FilesThatCannotBeOpenedLeaveTheAnimationUntouched) {
  AddCells(2);
  const std::string gif = MagickGif("walk.gif");
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(gif, 1 << 20, bytes));
  // Dropping the last 8 bytes cuts the file inside its final frame's pixel data.
  bytes.resize(bytes.size() - 8);  // inside the last frame's pixels
  ASSERT_TRUE(WriteFileSafely(folder + "cut.gif", bytes.data(), bytes.size()));
  const std::vector<std::pair<std::string, std::string>> bad = {
      {folder + "junk.gif", kUnsupportedFormat},
      {folder + "gone.gif", kFileNotFound},
  };
  // A file holding only the GIF signature is unsupported, and "gone.gif" is never created.
  WriteText(folder + "junk.gif", "GIF89a");
  for (const auto& [path, error] : bad) {
    EXPECT_FALSE(editor->OpenFile(path)) << path;
    EXPECT_EQ(editor->LastError(), error + "\r\n" + path);
    EXPECT_EQ(editor->Strip().Table.Count, 2);
    // 20 is the cell width AddCells gave the untouched animation.
    EXPECT_EQ(editor->Strip().Table.CellWidth, 20);
    EXPECT_EQ(FilePart(editor->GetFileName()), "Untitled.san");
  }
  // A GIF cut inside its last frame opens with the frames before, as a browser shows it, and
  // says so.
  std::string error;
  TFileFrames whole;
  // Reads the whole GIF to learn its frame count, so the cut file can be expected to open with one
  // frame fewer.
  ASSERT_TRUE(ReadFramesForStore(gif, std::nullopt, whole, error));
  ui.Messages.clear();
  ASSERT_TRUE(editor->OpenFile(folder + "cut.gif")) << editor->LastError();
  EXPECT_EQ(editor->Strip().Table.Count, whole.Frames.FramesInFile - 1);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Icon, TMessageIcon::Information);
  EXPECT_NE(ui.Messages[0].Text.find("cut short"), std::string::npos);
  EXPECT_NE(ui.Messages[0].Text.find(folder + "cut.gif"), std::string::npos);
}

// A long GIF made by another program opens whole; one longer than the store opens with the
// cells that fit, and says so.
TEST_F(PictureDocumentTest, LongAnimationsOpenAsFarAsTheyFit) {
  // 25 frames a second for 6 seconds gives the 150 cells expected below.
  ASSERT_TRUE(RunQuietly("ffmpeg -y -f lavfi -i testsrc=size=320x240:rate=25:duration=6 '" +
                         folder + "long.gif'"));
  ASSERT_TRUE(editor->OpenFile(folder + "long.gif")) << editor->LastError();
  EXPECT_EQ(editor->Strip().Table.Count, 150);
  EXPECT_TRUE(ui.Messages.empty());

  // Four frames more than the table's slots. The message below names kSlots as accepted out of
  // kSlots + 4.
  const std::vector<uint8_t> endless = test::TinyGif(TCellTable::kSlots + 4);
  ASSERT_TRUE(WriteFileSafely(folder + "endless.gif", endless.data(), endless.size()));
  ASSERT_TRUE(editor->OpenFile(folder + "endless.gif")) << editor->LastError();
  EXPECT_EQ(editor->Strip().Table.Count, TCellTable::kSlots);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "21846 of 21850 cells accepted.\r\nCapacity reached");
}

TEST_F(PictureDocumentTest, AStillPictureIsCutIntoTheCellsAskedForProposingSquares) {
  const std::string sheet = SpriteSheet("sheet.png");
  // The cell-count question is cancelled: OpenFile still returns true and the strip stays empty.
  ui.InputAnswers.push_back(std::nullopt);
  EXPECT_TRUE(editor->OpenFile(sheet));
  EXPECT_EQ(editor->Strip().Table.Count, 0) << "cancelled: nothing changes";
  ASSERT_EQ(ui.InputRequests.size(), 1u);
  // Proposes 4, since the 32 x 8 sheet splits into four square 8 x 8 cells.
  EXPECT_EQ(ui.InputRequests[0].Initial, "4");

  // Asking for 2 cells cuts the 32-pixel width into two 16-pixel cells.
  ui.InputAnswers.push_back("2");
  ASSERT_TRUE(editor->OpenFile(sheet)) << editor->LastError();
  const TCellTable& table = editor->Strip().Table;
  EXPECT_EQ(table.Count, 2);
  EXPECT_EQ(table.CellWidth, 16);
  EXPECT_FALSE(editor->GetTransparent()) << "an opaque picture";
  // A still picture gets an interval of 100 ms.
  EXPECT_EQ(editor->GetInterval(), 100);
  EXPECT_EQ(editor->GetFileName(), folder + "sheet.san");
  EXPECT_TRUE(ui.Messages.empty());
}

}  // namespace
}  // namespace torvel::test
