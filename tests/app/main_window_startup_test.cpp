/*
 * Drives the main window's start-up and shut-down against a scripted platform UI, then checks what
 * landed on disk and in the window. Each test starts a window through the fixture's Start, which
 * replaces any earlier window, and then looks at several things: the settings INI under the config
 * folder, the support files unpacked into the shared data folder, the splash, the editor, and the
 * messages or shell requests that the scripted UI records. The fixture's constructor deletes the
 * settings file and two marker support files, so every test is a first start unless it writes its
 * own settings. Settings are written back only by CloseProgram, so tests that inspect the saved
 * file call it first.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "app/help.h"
#include "app/main_window.h"
#include "editor/animation_edit.h"
#include "platform/bmp.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "services/carrier.h"
#include "services/services.h"
#include "support/editor_access.h"
#include "support/file_helpers.h"
#include "support/scripted_platform_ui.h"
#include "support/test_folders.h"
#include "widgets/compact_splash.h"

namespace torvel {
namespace {

// Settings path under XDG_CONFIG_HOME; tests write it before Start to control what start-up reads,
// and read it after CloseProgram.
std::string SettingsFile() {
  return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Orvik Enterprises/Settings/Torvel.INI";
}

// Folder that support files unpack into; README and the bouncing-ball animation inside it serve as
// markers that unpacking ran.
std::string SharedFolder() {
  return std::string(std::getenv("XDG_DATA_HOME")) + "/Orvik Enterprises/";
}

// Complete settings that differ from the editor defaults (BGColor 255, Indicators off) and carry
// the current SupportFiles version, so start-up unpacks nothing and rewrites nothing; tests
// compare saved files against it to see exactly what a session appended.
constexpr char kAllSettings[] =
    "[Settings]\nOnTop=0\nBGColor=255\nIndicators=0\n[Version]\nVersion=1.00.478\n"
    "SupportFiles=1.00.478\n";

class StartupTest : public testing::Test {
 protected:
  StartupTest() {
    Paths()->WindowsCompanyFolder("Settings");  // made when missing
    // Deleting the settings file makes a first start the default, and deleting the markers lets a
    // test tell whether this start unpacked anything.
    DeleteFile(SettingsFile());
    DeleteFile(SharedFolder() + "README");
    DeleteFile(SharedFolder() + "Animations/Bouncing Ball.san");
  }

  // Making a new window destroys the previous one. EndProcess and the splash's RunModal are
  // replaced by counters, so closing never exits the test run and the about box never blocks in a
  // modal loop. Splash can be null after a failed start, hence the check.
  TForm1& Start(TStartup startup = {}) {
    window = std::make_unique<TForm1>(startup);
    window->EndProcess = [this] { ++ended; };
    if (window->Splash()) {
      window->Splash()->RunModal = [this](QDialog&) { ++aboutBoxes; };
    }
    return *window;
  }

  test::TScriptedPlatformUi ui;
  std::unique_ptr<TForm1> window;
  // Counts EndProcess calls, i.e. closes that went through.
  int ended = 0;
  int aboutBoxes = 0;
};

TEST_F(StartupTest, AFirstStartUnpacksTheSupportFilesAndWritesTheSettings) {
  TForm1& form = Start();
  EXPECT_FALSE(form.StartFailed());
  EXPECT_FALSE(form.isVisible());  // shown only once the event loop runs
  EXPECT_TRUE(FileExists(SharedFolder() + "README"));
  EXPECT_TRUE(FileExists(SharedFolder() + "Animations/Bouncing Ball.san"));
  // With no file, the defaults are written and both version keys get the current version; 16777215
  // is 0xFFFFFF, the white default.
  EXPECT_EQ(test::ReadText(SettingsFile()),
            "[Settings]\nOnTop=0\nBGColor=16777215\nIndicators=1\n[Version]\nVersion=1.00.478\n"
            "SupportFiles=1.00.478\n");
  // The editor's own defaults stay: a white background, indicators on.
  EXPECT_EQ(form.Editor()->GetBackgroundColor(), kWhite);
  EXPECT_TRUE(form.Editor()->GetIndicators());
}

// Section and key names match regardless of case, and a fractional BGColor is rounded: "1.6" gives
// 2.
TEST_F(StartupTest, SettingsAreReadAsTheFileHasThem) {
  test::WriteText(SettingsFile(),
                  "[settings]\nontop=1\nBGColor=1.6\n[Version]\nSupportFiles=1.00.478\n");
  TForm1& form = Start();
  EXPECT_TRUE(form.IsOnTop());
  EXPECT_EQ(form.Editor()->GetBackgroundColor(), 2u);
  EXPECT_FALSE(form.Editor()->GetIndicators());         // missing: off
  // SupportFiles equals the current version, so nothing is unpacked.
  EXPECT_FALSE(FileExists(SharedFolder() + "README"));  // this version's were unpacked before

  // Each row is a settings line, the expected colour and the expected on-top state: "2.5" also
  // gives 2, "red" gives 0, and OnTop only counts a number, so "true" is off.
  for (const auto& [line, color, onTop] : {std::tuple{"BGColor=2.5\nOnTop=true", 2u, false},
                                           {"BGColor=red\nOnTop=1", 0u, true},
                                           {"OnTop=0", 0u, false}}) {
    test::WriteText(SettingsFile(), std::string("[Settings]\n") + line + "\nIndicators=1\n" +
                                        "[Version]\nSupportFiles=1.00.478\n");
    TForm1& again = Start();
    EXPECT_EQ(again.Editor()->GetBackgroundColor(), color) << line;
    EXPECT_EQ(again.IsOnTop(), onTop) << line;
    EXPECT_TRUE(again.Editor()->GetIndicators()) << line;
  }
}

TEST_F(StartupTest, OddSettingsFilesAreReadByTheSameRules) {
  // With no SupportFiles version present, unpacking runs, which is why README appears below.
  test::WriteText(SettingsFile(), "");  // there, but empty: everything off, black
  TForm1& empty = Start();
  EXPECT_EQ(empty.Editor()->GetBackgroundColor(), 0u);
  EXPECT_FALSE(empty.Editor()->GetIndicators());
  EXPECT_TRUE(FileExists(SharedFolder() + "README"));

  // Colours outside 0..0xFFFFFF are taken as they are and written back the same.
  for (const char* value : {"-5", "99999999", "2147483647"}) {
    test::WriteText(SettingsFile(), std::string("[Settings]\nBGColor=") + value +
                                        "\n[Version]\nSupportFiles=1.00.478\n");
    TForm1& odd = Start();
    // The getter is unsigned, so casting to int32_t lets -5 compare with stoi; 99999999 is above
    // 0xFFFFFF yet kept unchanged.
    EXPECT_EQ(static_cast<int32_t>(odd.Editor()->GetBackgroundColor()), std::stoi(value));
    odd.CloseProgram();
    // The written value keeps its original form, e.g. "-5" and not its unsigned reading.
    EXPECT_NE(test::ReadText(SettingsFile()).find(std::string("BGColor=") + value + "\n"),
              std::string::npos)
        << value;
  }
}

TEST_F(StartupTest, ChosenExportOptionsSurviveARestartInTheirOwnSection) {
  test::WriteText(SettingsFile(), kAllSettings);
  TForm1& first = Start();
  TAnimationEdit::TExportMemory chosen = first.Editor()->ExportMemory();
  chosen.Options.Scale = 4;
  chosen.Options.Dither = false;
  chosen.Options.Quality = 60;
  chosen.FileType = 2;
  chosen.Chosen = true;
  chosen.Folder = "/a/exports/";
  first.Editor()->SetExportMemory(chosen);
  first.CloseProgram();
  // Export options go in their own [Export] section after the existing ones, and Loop, which was
  // left untouched, is written as well.
  EXPECT_EQ(
      test::ReadText(SettingsFile()),
      std::string(kAllSettings) +
          "[Export]\nScale=4\nDither=0\nLoop=1\nQuality=60\nFileType=2\nFolder=/a/exports/\n");
  TForm1& second = Start();
  const TAnimationEdit::TExportMemory remembered = second.Editor()->ExportMemory();
  EXPECT_EQ(remembered.Options.Scale, 4);
  EXPECT_EQ(remembered.Options.Quality, 60);
  EXPECT_FALSE(remembered.Options.Dither);
  EXPECT_TRUE(remembered.Options.Loop);
  EXPECT_EQ(remembered.FileType, 2);
  EXPECT_EQ(remembered.Folder, "/a/exports/");
  second.CloseProgram();
  // Settings written before there was a quality keep the best one.
  test::WriteText(SettingsFile(), std::string(kAllSettings) + "[Export]\nScale=2\n");
  EXPECT_EQ(Start().Editor()->ExportMemory().Options.Quality, 100);
}

TEST_F(StartupTest, RecentFilesSurviveARestartInTheirOwnSection) {
  test::WriteText(SettingsFile(), kAllSettings);
  TForm1& first = Start();
  first.RecentFiles().Add("/a/old.san");
  first.RecentFiles().Add("/a/walk.san");
  first.CloseProgram();
  // The newest entry is File1: adding walk after old lists walk first.
  EXPECT_EQ(test::ReadText(SettingsFile()),
            std::string(kAllSettings) + "[Recent]\nFile1=/a/walk.san\nFile2=/a/old.san\n");
  TForm1& second = Start();
  EXPECT_EQ(second.RecentFiles().Files(), (std::vector<std::string>{"/a/walk.san", "/a/old.san"}));
  second.RecentFiles().Remove("/a/walk.san");
  second.CloseProgram();
  // Removing an entry keeps the slot count and writes File2 empty instead of dropping the key.
  EXPECT_EQ(test::ReadText(SettingsFile()),
            std::string(kAllSettings) + "[Recent]\nFile1=/a/old.san\nFile2=\n");
}

// A SupportFiles version older than the current one triggers unpacking again.
TEST_F(StartupTest, AnOlderSupportFileVersionUnpacksThemAgain) {
  test::WriteText(SettingsFile(),
                  "; mine\n[Settings]\nOnTop=0\n[Version]\nSupportFiles=1.00.477\n");
  TForm1& form = Start();
  EXPECT_TRUE(FileExists(SharedFolder() + "README"));
  // Existing lines, including the leading comment, are kept in place; the missing BGColor and
  // Indicators keys are inserted into [Settings] with the values read (0), and Version is appended
  // after SupportFiles.
  EXPECT_EQ(test::ReadText(SettingsFile()),
            "; mine\n[Settings]\nOnTop=0\nBGColor=0\nIndicators=0\n[Version]\n"
            "SupportFiles=1.00.478\nVersion=1.00.478\n");
  EXPECT_TRUE(form.SupportFilesPending);  // only the settings read at start-up clear it
}

TEST_F(StartupTest, TheSplashShowsOnlyWithoutACommandLineFile) {
  TForm1& plain = Start();
  ASSERT_NE(plain.Splash(), nullptr);
  // Shown (and so laid out at its picture's size), then hidden at the end of start-up.
  EXPECT_EQ(plain.Splash()->PanelWindow()->size(), QSize(360, 240));
  EXPECT_EQ(plain.Splash()->PanelWindow()->size(), plain.Splash()->PictureBox()->size());
  EXPECT_FALSE(plain.Splash()->IsVisible());
  // The second value label on the splash shows the version.
  EXPECT_EQ(plain.Splash()->ValueLabels()[1]->text(), "1.00.478");

  TStartup withFile;
  withFile.Argument = SharedFolder() + "Animations/Bouncing Ball.san";
  withFile.SplashSeconds = 1;
  // Without settings this is a first start, so the support files are unpacked before the
  // command-line file is opened.
  DeleteFile(SettingsFile());
  TForm1& opened = Start(withFile);
  EXPECT_NE(opened.Splash()->PanelWindow()->size(), QSize(360, 240));  // never shown
  // The file is one of the support files: it opened because they were unpacked before it.
  EXPECT_EQ(opened.Editor()->GetFileName(), *withFile.Argument);
  // The bundled animation opens as a strip of 16 cells.
  EXPECT_EQ(opened.Editor()->Strip().Table.Count, 16);
  EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(StartupTest, AFileThatCannotBeOpenedIsReportedAndStartUpGoesOn) {
  test::WriteText(SettingsFile(), kAllSettings);
  TStartup startup;
  startup.Argument = "/nowhere/missing.san";
  TForm1& form = Start(startup);
  EXPECT_FALSE(form.StartFailed());
  // The missing file produces exactly one message and start-up still completes with an empty
  // strip.
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_NE(ui.Messages[0].Text.find("File not found"), std::string::npos);
  EXPECT_EQ(form.Editor()->Strip().Table.Count, 0);
  EXPECT_EQ(form.Editor()->GetBackgroundColor(), 255u);  // the settings were read before
}

// A splash carrier holding the given pictures, in that order.
Bitmap SplashCarrier(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& pictures) {
  // The entries vector is sized up front so that the pointers collected in order stay valid;
  // growing entries inside the loop could move its elements.
  std::vector<TBoxItem> entries(pictures.size());
  std::vector<const TBoxItem*> order;
  for (size_t i = 0; i < pictures.size(); ++i) {
    entries[i].pName = pictures[i].first;
    entries[i].pD = pictures[i].second;
    order.push_back(&entries[i]);
  }
  return PackCarrier(order, 334, 36);
}

// Both pictures can be used despite their mixed-case names and extensions; the later JPEG (50x20)
// decides the picture size over the 40x30 BMP.
TEST_F(StartupTest, TheLaterSplashPictureWinsAndABrokenOneEndsTheStart) {
  test::WriteText(SettingsFile(), kAllSettings);
  TStartup startup;
  startup.SplashCarrier = SplashCarrier(
      {{"A.BMP", EncodeBmp(Bitmap(40, 30))}, {"a.jpg", EncodeJpeg(Bitmap(50, 20), 80)}});
  TForm1& both = Start(startup);
  EXPECT_EQ(both.Splash()->PictureBox()->size(), QSize(50, 20));

  // An archive that holds no picture, or a carrier with no archive at all, just leaves the splash
  // without a picture and shows no message.
  startup.SplashCarrier = SplashCarrier({{"notes.txt", {1, 2, 3}}});
  EXPECT_FALSE(Start(startup).StartFailed());  // no picture: no splash, no error
  startup.SplashCarrier = Bitmap(334, 36);     // no archive at all
  EXPECT_FALSE(Start(startup).StartFailed());
  EXPECT_TRUE(ui.Messages.empty());

  std::vector<uint8_t> broken = EncodeJpeg(Bitmap(50, 20), 80);
  // Cutting the JPEG to half its bytes makes it undecodable, which aborts start-up with one "Out
  // of memory" message and no splash.
  broken.resize(broken.size() / 2);
  startup.SplashCarrier = SplashCarrier({{"A.JPG", broken}});
  // Deleting the settings first means their absence afterwards proves that the aborted start wrote
  // nothing.
  DeleteFile(SettingsFile());
  TForm1& failed = Start(startup);
  EXPECT_TRUE(failed.StartFailed());
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Out of memory");
  EXPECT_EQ(failed.Splash(), nullptr);
  EXPECT_FALSE(FileExists(SettingsFile()));  // nothing is written
}

TEST_F(StartupTest, TheTaskBarIconCyclesThroughSixFramesWhileShown) {
  TForm1& form = Start();
  ASSERT_NE(form.Timer1, nullptr);
  EXPECT_EQ(form.Timer1->interval(), 250);
  EXPECT_TRUE(form.Timer1->isActive());
  // A tick while the window is hidden leaves the frame index at 0.
  form.Timer1Timer();
  EXPECT_EQ(form.IconIndex(), 0);  // hidden: nothing happens
  form.show();
  std::vector<int> seen;
  std::vector<qint64> icons;
  // Seven ticks from index 0 give 1 to 5, wrap to 0 and reach 1 again, six frames in all; so
  // icons[0] and icons[6] are the same frame.
  for (int i = 0; i < 7; ++i) {
    form.Timer1Timer();
    seen.push_back(form.IconIndex());
    // One pixel of the 16x16 icon is enough to tell frames apart.
    icons.push_back(form.windowIcon().pixmap(16, 16).toImage().pixel(8, 12));
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
  EXPECT_EQ(icons[0], icons[6]);  // the same frame again
  EXPECT_NE(icons[0], icons[2]);  // the ball has moved
  EXPECT_TRUE(form.Timer1->isActive());
  form.hide();
  // The timer keeps running while hidden, but the tick does not advance, so the index stays at the
  // last value, 1.
  form.Timer1Timer();
  EXPECT_EQ(form.IconIndex(), 1);
  EXPECT_FALSE(TForm1::ApplicationIcon().availableSizes().empty());
}

TEST_F(StartupTest, HelpMenuOpensTheHelpTheAboutBoxAndTheWebPages) {
  test::WriteText(SettingsFile(), kAllSettings);
  TForm1& form = Start();
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_F1);
  ASSERT_EQ(ui.ShellRequests.size(), 1u);
  // F1 extracts the help index to a file and asks the shell to open that file's path.
  const std::string index = form.Help()->PageFile("index.html");
  EXPECT_EQ(ui.ShellRequests[0].Target, index);
  EXPECT_TRUE(FileExists(index));

  form.Item("About1")->trigger();
  EXPECT_EQ(aboutBoxes, 1);
  EXPECT_EQ(form.Splash()->Mode(), 1);

  form.Item("TorvelHomepage1")->trigger();
  form.Item("FreeSoftwareHomepage1")->trigger();
  form.Item("VisitOrvikEnterprises1")->trigger();
  ASSERT_EQ(ui.ShellRequests.size(), 4u);
  EXPECT_EQ(ui.ShellRequests[1].Target, "https://torvel.example/torvel.html");
  EXPECT_EQ(ui.ShellRequests[2].Target, "https://www.gnu.org/philosophy/free-sw.html");
  EXPECT_EQ(ui.ShellRequests[3].Target, "https://orvik.example/");
  // The busy flag is cleared after each shell request.
  EXPECT_FALSE(form.IsShellBusy());
  EXPECT_TRUE(ui.Messages.empty());

  // A failing help request is reported once, by the help object.
  DeleteFile(form.Help()->PageFile("index.html"));
  // Clearing the archive entries as well as deleting the page stops help from extracting it again,
  // so the request fails with one message.
  form.Help()->Archive.ClearEntries();
  form.Item("Help2")->trigger();
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "File not found");
}

TEST_F(StartupTest, HelpAndWebPagesTheDesktopCannotOpenAreReported) {
  test::WriteText(SettingsFile(), kAllSettings);
  TForm1& form = Start();
  // The scripted shell now refuses every request; each failure is reported as "Task failed", CRLF,
  // then the target.
  ui.ShellOpenWorks = false;
  form.Item("Help2")->trigger();
  form.Item("TorvelHomepage1")->trigger();
  ASSERT_EQ(ui.Messages.size(), 2u);
  EXPECT_EQ(ui.Messages[0].Text, "Task failed\r\n" + form.Help()->PageFile("index.html"));
  EXPECT_EQ(ui.Messages[1].Text, "Task failed\r\nhttps://torvel.example/torvel.html");
  EXPECT_EQ(ui.Messages[1].Caption, "Error");
  EXPECT_FALSE(form.IsShellBusy());
}

TEST_F(StartupTest, ExtractSupportFilesAsksFirst) {
  test::WriteText(SettingsFile(), kAllSettings);
  TForm1& form = Start();
  // Answers are used in order: the first trigger gets Cancel and extracts nothing, the second gets
  // Yes and extracts.
  ui.MessageAnswers = {TMessageAnswer::Cancel, TMessageAnswer::Yes};
  form.Item("ExtractSupportFiles1")->trigger();
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Extract Support Files?");
  EXPECT_EQ(ui.Messages[0].Caption, "Warning");
  EXPECT_EQ(ui.Messages[0].Icon, TMessageIcon::Warning);
  EXPECT_EQ(ui.Messages[0].Buttons, TMessageButtons::YesCancel);
  EXPECT_FALSE(FileExists(SharedFolder() + "README"));
  form.Item("ExtractSupportFiles1")->trigger();
  EXPECT_TRUE(FileExists(SharedFolder() + "README"));
  EXPECT_EQ(ui.Messages.size(), 2u);  // no error box
  EXPECT_FALSE(form.IsShellBusy());
  // Opening the File menu refreshes its items; extraction leaves this one enabled.
  form.FileMenuOpen();
  EXPECT_TRUE(form.Item("ExtractSupportFiles1")->isEnabled());
}

TEST_F(StartupTest, ClosingSavesTheSettingsAndRemovesTheHelpPages) {
  // The file lacks most keys and has no [Version] section, yet closing writes the complete file.
  test::WriteText(SettingsFile(), "[Settings]\nOnTop=0\n");
  TForm1& form = Start();
  form.Editor()->SetBackgroundColor(0x123456);
  form.Editor()->SetIndicators(false);
  form.SetOnTop(true);
  ASSERT_TRUE(form.OnHelp());
  const std::string index = form.Help()->PageFile("index.html");
  ASSERT_TRUE(FileExists(index));
  form.CloseProgram();
  EXPECT_EQ(ended, 1);
  // 1193046 is 0x123456, written in decimal.
  EXPECT_EQ(test::ReadText(SettingsFile()),
            "[Settings]\nOnTop=1\nBGColor=1193046\nIndicators=0\n[Version]\nVersion=1.00.478\n"
            "SupportFiles=1.00.478\n");
  // Closing deletes the extracted help page and releases both the help object and the splash.
  EXPECT_FALSE(FileExists(index));
  EXPECT_EQ(form.Help(), nullptr);
  EXPECT_EQ(form.Splash(), nullptr);
}

TEST_F(StartupTest, ARefusedCloseSavesNothing) {
  test::WriteText(SettingsFile(), kAllSettings);
  TForm1& form = Start();
  Bitmap cell(8, 8);
  // Adding a cell and flipping gives the editor an unsaved change, so closing asks first; the
  // scripted Cancel refuses the close.
  ASSERT_GT(TEditorAccess::Strip(*form.Editor()).AddCells(&cell, 1, -1), 0);
  form.Editor()->SetFlip(true);  // an unsaved change
  ui.MessageAnswers = {TMessageAnswer::Cancel};
  // Indicators now differs from the file's 0, so an unchanged file shows that no settings were
  // saved.
  form.Editor()->SetIndicators(true);
  form.CloseProgram();
  // A refused close never reaches EndProcess and keeps the help object.
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(test::ReadText(SettingsFile()), kAllSettings);
  EXPECT_NE(form.Help(), nullptr);
}

}  // namespace
}  // namespace torvel
