// The export options dialog, on Qt's offscreen platform.
#include "widgets/export_options_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace torvel {
namespace {

TEST(ExportOptionsDialog, ShowsAndReturnsTheChoicesWithTheExpectedSize) {
  TExportChoices given;
  given.Scale = 3;
  given.Loop = false;
  given.DitherApplies = false;
  given.Note = "note";
  TExportOptionsDialog dialog(given, nullptr);
  EXPECT_EQ(dialog.ScaleBox()->value(), 3);
  EXPECT_TRUE(dialog.OnceButton()->isChecked());
  EXPECT_FALSE(dialog.DitherBox()->isEnabled());
  dialog.ScaleBox()->setValue(12);  // beyond the largest scale
  dialog.DitherBox()->setChecked(false);
  const TExportChoices chosen = dialog.Choices();
  EXPECT_EQ(chosen.Scale, 8);
  EXPECT_FALSE(chosen.Dither);
  EXPECT_FALSE(chosen.Loop);
  EXPECT_EQ(chosen.Note, "note");
  EXPECT_EQ(chosen.Quality, 100);

  // The expected size follows the quality slider once it rests.
  given.Quality = 70;
  given.ExpectedSize = [](const TExportChoices& shown) {
    return "about " + std::to_string(shown.Quality * 10) + " kB";
  };
  TExportOptionsDialog sized(given, nullptr);
  EXPECT_EQ(sized.ExpectedSizeLabel()->text(), "about 700 kB");
  sized.QualitySlider()->setValue(40);
  EXPECT_EQ(sized.Choices().Quality, 40);
  EXPECT_TRUE(QTest::qWaitFor([&] { return sized.ExpectedSizeLabel()->text() == "about 400 kB"; }));

  given.TimingApplies = false;  // an image strip
  TExportOptionsDialog strip(given, nullptr);
  strip.show();
  EXPECT_FALSE(strip.OnceButton()->isVisible());
  EXPECT_TRUE(strip.ScaleBox()->isVisible());
  EXPECT_FALSE(strip.Choices().Loop);  // kept as it was for the animations to come
}

}  // namespace
}  // namespace torvel
