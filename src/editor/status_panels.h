#pragma once

#include <QStringList>
#include <string>

#include "platform/bitmap.h"

class QWidget;

namespace torvel {

class TAnimationStrip;
class TCellTable;
class TStatusDisplay;

// What the status line's panels say: the playing speed, the position, the cell size, the Pause
// and Automatic Paste toggles (which blink while on) and whether an operation runs.
class TStatusPanels {
 public:
  // The panels, left to right.
  enum TPanel { kSpeedPanel, kPositionPanel, kSizePanel, kPausePanel, kAutoPastePanel, kBusyPanel };
  // The speed panel's colours: the speed asked for is reached, or it is not.
  static constexpr TColor kSpeedReached = 0xDCFFDC;
  static constexpr TColor kTooSlow = 0xDCDCFF;

  // The panels go on the display; the window's palette gives their text colours.
  TStatusPanels(TStatusDisplay& display, const QWidget& window);
  // The narrowest the status line may be with every panel's text whole.
  int LeastWidth() const;
  // The speed, the size and the toggles, as every refresh shows them; the toggles' blink turns.
  void Refresh(const TAnimationStrip& strip, bool paused, bool automaticPaste);
  void ShowPosition(const TCellTable& table);
  void ShowBusy(bool busy);

 private:
  QStringList LongestTexts(int panel) const;
  void ShowSpeed(const TAnimationStrip& strip);
  void HighlightToggle(int panel, bool on);
  void SetText(int panel, const std::string& text);

  TStatusDisplay& display_;
  const QWidget& window_;
  bool blinkPhase_ = false;
};

}  // namespace torvel
