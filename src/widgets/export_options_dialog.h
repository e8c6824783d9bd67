#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTimer;

namespace torvel {

// The export options dialog: the choices, as given and as the user leaves them, and the
// dialog's texts in the user's language.
struct TExportChoices {
  int Scale = 1;  // 1..8
  bool Dither = true;
  bool Loop = true;
  int Quality = 100;           // 1..100
  bool DitherApplies = true;   // the format has a palette to dither to
  bool TimingApplies = true;   // the format plays: looping and the frame time are offered
  bool QualityApplies = true;  // the format can give up colour for size
  std::string Caption, ScaleText, DitherText, LoopText, OnceText, Note, OkText, CancelText;
  std::string QualityText;
  // The expected file size, as the user reads it, for the choices as the dialog shows them.
  std::function<std::string(const TExportChoices&)> ExpectedSize;
};

// The export options: scale, dithering (for formats with a palette), quality with the file size
// it is expected to give (for GIF and WebP), loop or play once, and a note on the timing the file
// will have.
class TExportOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  TExportOptionsDialog(const TExportChoices& choices, QWidget* owner);
  // The choices as the controls show them.
  TExportChoices Choices() const;

  QSpinBox* ScaleBox() const { return scale_; }
  QCheckBox* DitherBox() const { return dither_; }
  QRadioButton* OnceButton() const { return once_; }
  QSlider* QualitySlider() const { return quality_; }
  QLabel* ExpectedSizeLabel() const { return expected_; }

 private:
  void ShowExpectedSize();

  TExportChoices choices_;
  QSpinBox* scale_ = nullptr;
  QCheckBox* dither_ = nullptr;
  QRadioButton* loop_ = nullptr;
  QRadioButton* once_ = nullptr;
  QSlider* quality_ = nullptr;
  QLabel* expected_ = nullptr;
  QTimer* estimate_ = nullptr;  // the size is worked out once the slider rests a moment
};

// Shows the dialog over the owner; false when the user cancels, otherwise the choices as left.
bool RunExportOptionsDialog(TExportChoices& choices, QWidget* owner);

}  // namespace torvel
