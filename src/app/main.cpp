/*
 * Prepares picture memory, services and the window system before the QApplication exists, then
 * runs the main window with a Qt platform UI registered as the program's UI. The UI and window
 * live in an inner scope, so both are destroyed before the file dialogs are released and the
 * end-of-program cleanup runs.
 */
#include <QApplication>

#include "app/main_window.h"
#include "app/qt_translations.h"
#include "platform/picture_memory.h"
#include "platform/qt/qt_platform_ui.h"
#include "platform/qt/window_system.h"
#include "services/file_dialogs.h"
#include "services/services.h"
#include "services/translate.h"

int main(int argc, char* argv[]) {
  torvel::KeepPictureMemoryForReuse();
  torvel::StartServices();
  torvel::ChooseWindowSystem();
  QApplication app(argc, argv);
  torvel::LoadQtTranslation();
  QApplication::setWindowIcon(torvel::TForm1::ApplicationIcon());
  QGuiApplication::setDesktopFileName("example.orvik.Torvel");  // the installed desktop entry
  int result = 0;
  {
    torvel::TQtPlatformUi ui;
    ui.SetButtonTranslator(torvel::TranslateText);
    // Registered only while the UI object lives; it is unset before the scope ends and destroys
    // the UI.
    torvel::SetPlatformUi(&ui);
    torvel::TForm1 window(torvel::TStartup::FromCommandLine(
        QCoreApplication::arguments(), QCoreApplication::applicationFilePath()));
    ui.SetOwner(&window);
    // The splash picture could not be shown and its error box was already shown, so the process
    // exits with 1 without showing the window.
    if (window.StartFailed()) {
      result = 1;
    } else {
      window.show();
      result = QApplication::exec();
    }
    torvel::SetPlatformUi(nullptr);
  }
  torvel::ReleaseFileDialogs();
  torvel::RunProgramEndCleanup();
  return result;
}
