#include "editor/status_panels.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "cells/animation_strip.h"
#include "widgets/status_display.h"

namespace torvel::test {
namespace {

class StatusPanelsTest : public testing::Test {
 protected:
  std::string Text(int panel) { return display.GetPanel(panel)->text().toStdString(); }
  bool Lit(int panel) { return display.PanelBackground(panel) == TStatusPanels::kSpeedReached; }

  QWidget window;
  TStatusDisplay display{&window};
  TStatusPanels panels{display, window};
  TAnimationStrip strip;
};

// A mode that is on blinks: its panel lights up every other refresh; one that is off never does.
TEST_F(StatusPanelsTest, TogglesThatAreOnBlink) {
  std::vector<bool> pause, automatic;
  for (int refresh = 0; refresh < 4; ++refresh) {
    panels.Refresh(strip, true, false);
    pause.push_back(Lit(TStatusPanels::kPausePanel));
    automatic.push_back(Lit(TStatusPanels::kAutoPastePanel));
  }
  EXPECT_EQ(pause, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(automatic, std::vector<bool>(4, false));
  panels.Refresh(strip, false, false);
  panels.Refresh(strip, false, false);
  EXPECT_FALSE(Lit(TStatusPanels::kPausePanel)) << "switched off in a lit phase";
}

TEST_F(StatusPanelsTest, TheTextsFollowTheAnimationAndTheWork) {
  panels.Refresh(strip, false, false);
  EXPECT_EQ(Text(TStatusPanels::kSpeedPanel), " still");
  EXPECT_EQ(Text(TStatusPanels::kSizePanel), " n/a");
  panels.ShowPosition(strip.Table);
  EXPECT_EQ(Text(TStatusPanels::kPositionPanel), " empty");
  EXPECT_EQ(Text(TStatusPanels::kPausePanel), " Pause");  // a toggle keeps its name
  panels.ShowBusy(true);
  EXPECT_EQ(Text(TStatusPanels::kBusyPanel), "Working");
  panels.ShowBusy(false);
  EXPECT_EQ(Text(TStatusPanels::kBusyPanel), "Ready");
  // The narrowest line still gives every panel its least width.
  EXPECT_GE(panels.LeastWidth(), 70 + 55 + 85 + 85 + 130);
}

}  // namespace
}  // namespace torvel::test
