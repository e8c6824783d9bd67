#include "editor/status_panels.h"

#include <QLabel>

#include "cells/animation_strip.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/qt_text.h"
#include "services/translate.h"
#include "widgets/status_display.h"

namespace torvel {
namespace {

struct TPanelSetup {
  int Width;         // the least width; wider where a text needs it
  const char* Text;  // English, shown after a blank
};
constexpr TPanelSetup kPanels[] = {
    {70, ""}, {55, ""}, {85, ""}, {85, "Pause"}, {130, "Automatic Paste"}, {130, nullptr}};

}  // namespace

TStatusPanels::TStatusPanels(TStatusDisplay& display, const QWidget& window)
    : display_(display), window_(window) {
  for (const TPanelSetup& setup : kPanels) {
    const int index = display_.AddPanel();
    display_.SetPanelWidth(index, setup.Width);
    if (setup.Text != nullptr && setup.Text[0] != '\0') {
      const std::string text = " " + Translate(setup.Text);
      display_.GetPanel(index)->setText(Q(text));
      display_.GetPanel(index)->setToolTip(Q(" " + Translate("Toggle") + text));
      display_.GetPanel(index)->setCursor(Qt::PointingHandCursor);
      display_.SetPanelChecked(index, false);  // Pause and Automatic Paste switch a mode
    }
  }
  for (int panel = 0; panel < kBusyPanel; ++panel) {
    display_.FitPanelToTexts(panel, LongestTexts(panel));
  }
}

int TStatusPanels::LeastWidth() const {
  return display_.LeastWidth({Q(Translate("Ready")), Q(Translate("Working"))});
}

// The widest texts a panel can show, in the widest digits. An animation holds up to 21846 cells;
// a cell's sides have at most five digits each.
QStringList TStatusPanels::LongestTexts(int panel) const {
  static_assert(TCellTable::kSlots < 100'000 && TCellTable::kMostCellSide < 100'000);
  switch (panel) {
    case kSpeedPanel:
      return {Q(" " + Translate("still")), " 88" + Q(Translate("fps")) + " (88%)"};
    case kPositionPanel:
      return {Q(" " + Translate("empty")), " 88888/88888"};
    case kSizePanel:
      return {Q(" " + Translate("n/a")), " 88888w x 88888h"};
    default:
      return {display_.GetPanel(panel)->text()};
  }
}

void TStatusPanels::Refresh(const TAnimationStrip& strip, bool paused, bool automaticPaste) {
  blinkPhase_ = !blinkPhase_;
  ShowSpeed(strip);
  const TCellTable& table = strip.Table;
  if (table.Empty) {
    SetText(kSizePanel, " " + Translate("n/a"));
  } else {
    SetText(kSizePanel, " " + std::to_string(table.CellWidth) + "w x " +
                            std::to_string(table.CellHeight) + "h");
  }
  HighlightToggle(kPausePanel, paused);
  HighlightToggle(kAutoPastePanel, automaticPaste);
}

void TStatusPanels::ShowSpeed(const TAnimationStrip& strip) {
  const TColor plain = display_.BackgroundColor();
  if (strip.IsStill()) {
    SetText(kSpeedPanel, " " + Translate("still"));
    // On the bar's own colour the bar's own text colour, which a dark palette makes light.
    const TColor text = FromQColor(window_.palette().color(QPalette::Active, QPalette::WindowText));
    display_.SetPanelHighlight(false, kSpeedPanel, text, text, plain, plain);
    return;
  }
  const TCellTable& table = strip.Table;
  const bool reached = table.SpeedPercent >= 90;
  std::string text = " " + std::to_string(table.MeasuredFps) + Translate("fps");
  if (!reached) {
    text += " (" + std::to_string(table.SpeedPercent) + "%)";
  }
  SetText(kSpeedPanel, text);
  // Black on the fixed light colours, whatever the palette.
  const TColor colour = reached ? kSpeedReached : kTooSlow;
  display_.SetPanelHighlight(false, kSpeedPanel, kBlack, kBlack, colour, colour);
}

// A toggle panel lights up every other refresh while its mode is on, so that it blinks.
void TStatusPanels::HighlightToggle(int panel, bool on) {
  const QPalette& colours = window_.palette();
  const TColor active = FromQColor(colours.color(QPalette::Active, QPalette::Highlight));
  const TColor inactive = FromQColor(colours.color(QPalette::Active, QPalette::WindowText));
  const TColor plain = display_.BackgroundColor();
  display_.SetPanelHighlight(blinkPhase_ && on, panel, inactive, active, plain, kSpeedReached);
  display_.SetPanelChecked(panel, on);
}

void TStatusPanels::ShowPosition(const TCellTable& table) {
  if (table.Count == 0) {
    SetText(kPositionPanel, " " + Translate("empty"));
  } else {
    SetText(kPositionPanel,
            " " + std::to_string(table.Current + 1) + "/" + std::to_string(table.Count));
  }
}

void TStatusPanels::ShowBusy(bool busy) {
  SetText(kBusyPanel, Translate(busy ? "Working" : "Ready"));
}

void TStatusPanels::SetText(int panel, const std::string& text) {
  QLabel* label = display_.GetPanel(panel);
  if (label != nullptr && label->text() != Q(text)) {
    label->setText(Q(text));
  }
}

}  // namespace torvel
