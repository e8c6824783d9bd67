/*
 * Shows progress in a QProgressDialog. The dialog appears at once, modal to the whole program,
 * with a range of 0 to 1 until Update gives the real total. Each Update runs pending events so
 * that painting and the Cancel button keep working during the caller's task.
 */
#include "platform/qt/progress_window.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

#include "platform/qt/qt_text.h"

namespace torvel {

namespace {

class TQtProgressWindow : public TProgressWindow {
 public:
  TQtProgressWindow(const std::string& caption, const std::string& text,
                    const std::string& cancelText, QWidget* owner)
      : dialog_(Q(text), Q(cancelText), 0, 1, owner) {
    dialog_.setWindowTitle(Q(caption));
    dialog_.setWindowModality(Qt::ApplicationModal);
    dialog_.setMinimumDuration(0);
    // Reaching the maximum neither resets nor hides the dialog.
    dialog_.setAutoReset(false);
    dialog_.show();
  }

  bool Update(int done, int total) override {
    // A total of 0 still gives a range of 0 to 1.
    dialog_.setMaximum(std::max(total, 1));
    dialog_.setValue(std::clamp(done, 0, std::max(total, 1)));
    QCoreApplication::processEvents();
    return !dialog_.wasCanceled();
  }

 private:
  QProgressDialog dialog_;
};

}  // namespace

std::unique_ptr<TProgressWindow> OpenProgressWindow(const std::string& caption,
                                                    const std::string& text,
                                                    const std::string& cancelText, QWidget* owner) {
  return std::make_unique<TQtProgressWindow>(caption, text, cancelText, owner);
}

}  // namespace torvel
