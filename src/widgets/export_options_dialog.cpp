/*
 * Builds a modal dialog from a TExportChoices. The controls start at the given values, and
 * Choices() reads them back over a copy of the given choices, so the texts, flags and size
 * callback pass through unchanged. Changes to quality, scale or dithering restart a single-shot
 * 150 ms timer, and its timeout asks the ExpectedSize callback for a new label text. The quality
 * and timing controls are always created but shown only when the format applies, so Choices() can
 * read them either way. RunExportOptionsDialog writes the choices back only when the dialog is
 * accepted.
 */
#include "widgets/export_options_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"

namespace torvel {

TExportOptionsDialog::TExportOptionsDialog(const TExportChoices& choices, QWidget* owner)
    : QDialog(owner), choices_(choices) {
  setWindowTitle(Q(choices.Caption));
  setMinimumWidth(fontMetrics().averageCharWidth() * 42);  // the caption and note whole
  scale_ = new QSpinBox(this);
  // The spin box and slider clamp a given Scale or Quality outside 1..8 or 1..100 to those bounds.
  scale_->setRange(1, 8);
  scale_->setSuffix(QStringLiteral("x"));
  scale_->setValue(choices.Scale);
  dither_ = new QCheckBox(Q(choices.DitherText), this);
  dither_->setChecked(choices.Dither);
  dither_->setEnabled(choices.DitherApplies);
  quality_ = new QSlider(Qt::Horizontal, this);
  quality_->setRange(1, 100);
  quality_->setValue(choices.Quality);
  quality_->setPageStep(10);
  quality_->setAccessibleName(Q(choices.QualityText));
  auto* qualityValue = new QLabel(QString::number(choices.Quality), this);
  qualityValue->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("100")));
  expected_ = new QLabel(this);
  estimate_ = new QTimer(this);
  estimate_->setSingleShot(true);
  // Each change restarts the timer, so dragging the slider through many values gives a single
  // estimate, 150 ms after it stops.
  estimate_->setInterval(150);
  connect(estimate_, &QTimer::timeout, this, &TExportOptionsDialog::ShowExpectedSize);
  connect(quality_, &QSlider::valueChanged, this, [this, qualityValue](int value) {
    qualityValue->setText(QString::number(value));
    estimate_->start();
  });
  // qOverload picks the start() that takes no arguments, since QTimer::start is overloaded.
  connect(scale_, &QSpinBox::valueChanged, estimate_, qOverload<>(&QTimer::start));
  connect(dither_, &QCheckBox::toggled, estimate_, qOverload<>(&QTimer::start));
  loop_ = new QRadioButton(Q(choices.LoopText), this);
  once_ = new QRadioButton(Q(choices.OnceText), this);
  (choices.Loop ? loop_ : once_)->setChecked(true);
  auto* note = new QLabel(Q(choices.Note), this);
  note->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(Q(choices.OkText));
  buttons->button(QDialogButtonBox::Cancel)->setText(Q(choices.CancelText));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(Q(choices.ScaleText), scale_);
  if (choices.QualityApplies) {
    auto* qualityRow = new QHBoxLayout;
    qualityRow->addWidget(quality_);
    qualityRow->addWidget(qualityValue);
    auto* qualityLabel = new QLabel(Q(choices.QualityText), this);
    qualityLabel->setBuddy(quality_);
    form->addRow(qualityLabel, qualityRow);
    form->addRow(QString(), expected_);
    // Run once here so the label is not empty before the first change.
    ShowExpectedSize();
  } else {
    quality_->hide();
    qualityValue->hide();
    expected_->hide();
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(dither_);
  if (choices.TimingApplies) {
    layout->addWidget(loop_);
    layout->addWidget(once_);
    layout->addWidget(note);
  } else {  // a picture of side by side cells neither loops nor has a frame time
    loop_->hide();
    once_->hide();
    note->hide();
  }
  layout->addWidget(buttons);
  setTabOrder(scale_, quality_);  // in the order they are shown
  setTabOrder(quality_, dither_);
}

TExportChoices TExportOptionsDialog::Choices() const {
  TExportChoices choices = choices_;
  choices.Scale = scale_->value();
  choices.Dither = dither_->isChecked();
  // Loop is read from the loop button alone; the two radio buttons share a parent, so they are
  // exclusive.
  choices.Loop = loop_->isChecked();
  choices.Quality = quality_->value();
  return choices;
}

bool RunExportOptionsDialog(TExportChoices& choices, QWidget* owner) {
  TExportOptionsDialog dialog(choices, owner);
  if (dialog.exec() != QDialog::Accepted) {
    return false;
  }
  choices = dialog.Choices();
  return true;
}

void TExportOptionsDialog::ShowExpectedSize() {
  if (choices_.ExpectedSize) {
    // Without a callback the label keeps its text; Choices() gives the values the controls show at
    // this moment.
    expected_->setText(Q(choices_.ExpectedSize(Choices())));
  }
}

}  // namespace torvel
