/*
 * Checks the Qt platform layer: when XWayland is preferred, clipboard picture round trips,
 * conversion between QImage or QColor and the program's Bitmap and colour values, file dialog and
 * message box setup, the desktop opener's result and jobs posted to the event loop. Setup tests
 * build the Qt widget themselves, pass it to a TQtPlatformUi method and read Qt's own state back
 * from it. The compositor probe counts its calls, so the tests also show when PrefersXWayland
 * decides from the session facts alone.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "platform/qt/bitmap_image.h"
#include "platform/qt/qt_dispatcher.h"
#include "platform/qt/qt_platform_ui.h"
#include "platform/qt/window_system.h"
#include "platform/raster.h"

namespace torvel {
namespace {

TEST(QtPlatform, XWaylandOnlyWhereTheCompositorHidesTheClipboardButHandsOnPictures) {
  int asked = 0;
  // Builds a probe for PrefersXWayland that counts each call in asked and answers with traits made
  // from the two flags; gnome is true unless given.
  auto compositor = [&asked](bool dataControl, bool gnome = true) {
    return [&asked, dataControl, gnome] { return ++asked, TCompositorTraits{dataControl, gnome}; };
  };
  const TSessionFacts both{true, true, false};
  // Of the four probe answers, only data control false with gnome true leads to XWayland.
  EXPECT_TRUE(PrefersXWayland(both, compositor(false)));
  EXPECT_FALSE(PrefersXWayland(both, compositor(true)));
  EXPECT_FALSE(PrefersXWayland(both, compositor(true, false)));
  // weston's XWayland gets only text: a picture could not be pasted at all there.
  EXPECT_FALSE(PrefersXWayland(both, compositor(false, false)));
  // Each of the four calls above probed the compositor once.
  EXPECT_EQ(asked, 4);
  // The user's own choice, an X11 session and a Wayland session without XWayland stay as they
  // are, without a look at the compositor.
  EXPECT_FALSE(PrefersXWayland({true, true, true}, compositor(false)));
  EXPECT_FALSE(PrefersXWayland({false, true, false}, compositor(false)));
  EXPECT_FALSE(PrefersXWayland({true, false, false}, compositor(false)));
  // Still four: none of these three calls ran the probe.
  EXPECT_EQ(asked, 4);
}

TEST(QtPlatform, PicturesGoThroughTheClipboardUnchanged) {
  TQtPlatformUi ui;
  Bitmap picture(5, 3);
  FillRect(picture, picture.Rect(), 0x336699);
  // One corner pixel differs from the fill, so a read that flipped the picture or swapped rows and
  // columns would fail below.
  picture.SetPixel(4, 2, 0x0000FF);
  ASSERT_TRUE(ui.WriteClipboardPicture(picture));
  EXPECT_TRUE(ui.ClipboardHasPicture());
  TSize size;
  ASSERT_TRUE(ui.ClipboardPictureSize(size));
  EXPECT_EQ(size, (TSize{5, 3}));
  Bitmap back;
  ASSERT_TRUE(ui.ReadClipboardPicture(back));
  ASSERT_EQ(back.Width(), 5);
  EXPECT_EQ(back.Pixel(0, 0), 0x336699u);
  EXPECT_EQ(back.Pixel(4, 2), 0x0000FFu);
  // After clearing, both the check and the read report no picture.
  ui.ClearClipboard();
  EXPECT_FALSE(ui.ClipboardHasPicture());
  EXPECT_FALSE(ui.ReadClipboardPicture(back));
}

// As in an opened file: the transparent pixels take a colour no visible pixel has.
TEST(QtPlatform, TransparentPixelsTakeAKeyColourNoVisiblePixelHas) {
  QImage image(4, 1, QImage::Format_ARGB32);
  image.setPixelColor(0, 0, QColor(0, 0, 0, 0));
  image.setPixelColor(1, 0, QColor(255, 0, 0, 255));
  image.setPixelColor(2, 0, QColor(255, 0, 255, 200));  // mostly covered: visible
  image.setPixelColor(3, 0, QColor(0, 0, 255, 100));    // mostly not: transparent
  Bitmap picture;
  // Alpha 200 counts as visible and alpha 100 as transparent, so pixels 0 and 3 take the key
  // colour and pixel 2 keeps its colour without its alpha.
  ASSERT_TRUE(ImageToBitmap(image, picture));
  ASSERT_TRUE(picture.Transparent);
  EXPECT_EQ(picture.TransparentColor, 0x00FF00u);  // magenta is taken
  EXPECT_EQ(picture.Pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(picture.Pixel(1, 0), 0x0000FFu);
  EXPECT_EQ(picture.Pixel(2, 0), 0xFF00FFu);
  EXPECT_EQ(picture.Pixel(3, 0), 0x00FF00u);
  // An opaque fill leaves no transparent pixel, so the same Bitmap comes back without a key
  // colour.
  image.fill(QColor(10, 20, 30));
  ASSERT_TRUE(ImageToBitmap(image, picture));
  EXPECT_FALSE(picture.Transparent);
  // Stored as 0xBBGGRR: blue 30 is 0x1E, green 20 is 0x14, red 10 is 0x0A.
  EXPECT_EQ(picture.Pixel(0, 0), 0x1E140Au);
  EXPECT_FALSE(ImageToBitmap(QImage(), picture));
}

TEST(QtPlatform, ColoursConvertBothWays) {
  // The low byte is red, so 0x123456 means red 0x56, green 0x34 and blue 0x12.
  EXPECT_EQ(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(FromQColor(QColor(0x56, 0x34, 0x12)), 0x123456u);
}

// The program asks itself before replacing a file, so the dialog must not ask too.
TEST(QtPlatform, FileDialogsFollowTheirOptionsAndDefaultExtension) {
  TFileDialogRequest request;
  request.Kind = TFileDialogKind::Save;
  request.DefaultExt = "san";
  request.Options = kHideReadOnly | kPathMustExist;
  request.Filter = "Animations|*.san|All files|*.*";
  // FilterIndex counts from 1 over label and pattern pairs, so 2 picks the second pair, which Qt
  // shows as its label with the pattern in parentheses.
  request.FilterIndex = 2;
  QFileDialog save;
  TQtPlatformUi::SetUpFileDialog(save, request);
  EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
  // Without kOverwritePrompt among the options, Qt's own overwrite question is switched off;
  // adding it below turns the question back on.
  EXPECT_TRUE(save.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(save.defaultSuffix(), "san");
  EXPECT_EQ(save.selectedNameFilter(), "All files (*.*)");

  request.Options |= kOverwritePrompt;
  request.Title = "Export Animation";
  QFileDialog asking;
  TQtPlatformUi::SetUpFileDialog(asking, request);
  EXPECT_FALSE(asking.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(asking.windowTitle(), "Export Animation");

  request.Kind = TFileDialogKind::Open;
  request.Options = kHideReadOnly | kFileMustExist;
  QFileDialog open;
  TQtPlatformUi::SetUpFileDialog(open, request);
  EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
  // kFileMustExist makes the open dialog accept only existing files.
  EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
}

TEST(QtPlatform, OpeningTellsWhetherTheDesktopOpenerSucceeded) {
  TQtPlatformUi ui;
  // The standard false and true commands fail and succeed whatever they are given, so ShellOpen's
  // result here follows the opener's exit status alone.
  ui.SetDesktopOpener("false");  // as xdg-open ends when it finds no handler
  EXPECT_FALSE(ui.ShellOpen("https://torvel.example/", "", ""));
  ui.SetDesktopOpener("true");
  EXPECT_TRUE(ui.ShellOpen("/tmp", "", ""));
}

TEST(QtPlatform, PostedJobsRunInTheEventLoop) {
  TQtDispatcher dispatcher;
  int ran = 0;
  dispatcher.Post([&] { ++ran; });
  // Post returns before the job runs; the job runs once the event loop processes events.
  EXPECT_EQ(ran, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, 1);
}

TEST(QtPlatform, AShortMessageKeepsItsCaptionWhole) {
  QMessageBox box(QMessageBox::Critical, "Error", "Empty");
  const int narrow = box.sizeHint().width();
  TQtPlatformUi::KeepCaptionWhole(box);
  // The caption's width plus 160; the untouched box falls short of it, so the second check shows
  // that KeepCaptionWhole widened the size hint.
  const int least = box.fontMetrics().horizontalAdvance("Error") + 160;
  EXPECT_LT(narrow, least);
  EXPECT_GE(box.sizeHint().width(), least);
}

TEST(QtPlatform, MessageBoxButtonsAreInTheUsersLanguage) {
  TQtPlatformUi ui;
  QMessageBox english;
  ui.SetUpButtons(english, TMessageButtons::YesNoCancel);
  ASSERT_NE(english.button(QMessageBox::Yes), nullptr);
  EXPECT_EQ(english.button(QMessageBox::Yes)->text(), "&Yes");
  EXPECT_EQ(english.button(QMessageBox::Cancel)->text(), "Cancel");
  EXPECT_EQ(english.button(QMessageBox::Ok), nullptr);

  // Maps the English labels &Yes and OK and marks any other label with an appended !, so each
  // button shows which path its text took.
  ui.SetButtonTranslator([](const std::string& english) {
    return english == "&Yes" ? "&Ja" : english == "OK" ? "Gut" : english + "!";
  });
  QMessageBox german;
  ui.SetUpButtons(german, TMessageButtons::YesNo);
  EXPECT_EQ(german.button(QMessageBox::Yes)->text(), "&Ja");
  EXPECT_EQ(german.button(QMessageBox::No)->text(), "&No!");
  EXPECT_EQ(german.button(QMessageBox::Cancel), nullptr);
  QMessageBox ok;
  ui.SetUpButtons(ok, TMessageButtons::Ok);
  EXPECT_EQ(ok.button(QMessageBox::Ok)->text(), "Gut");
  QMessageBox question;  // the support-file question
  ui.SetUpButtons(question, TMessageButtons::YesCancel);
  EXPECT_EQ(question.button(QMessageBox::Yes)->text(), "&Ja");
  // YesCancel reuses the Yes translation, and Cancel, having no entry, shows the mark.
  EXPECT_EQ(question.button(QMessageBox::Cancel)->text(), "Cancel!");
  EXPECT_EQ(question.button(QMessageBox::No), nullptr);
}

}  // namespace
}  // namespace torvel
