#pragma once

#include <QDialog>

#include "platform/platform_ui.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTimer;

namespace torvel {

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

// The progress window over a QProgressDialog, modal to the whole program.
std::unique_ptr<TProgressWindow> OpenProgressWindow(const std::string& caption,
                                                    const std::string& text,
                                                    const std::string& cancelText, QWidget* owner);

}  // namespace torvel
