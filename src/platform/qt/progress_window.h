#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "platform/platform_ui.h"

namespace torvel {

// The progress window over a QProgressDialog, modal to the whole program.
std::unique_ptr<TProgressWindow> OpenProgressWindow(const std::string& caption,
                                                    const std::string& text,
                                                    const std::string& cancelText, QWidget* owner);

}  // namespace torvel
