// Export Animation: the file and options dialogs, and the export itself on a worker thread while
// the window shows its progress.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "editor/animation_edit.h"
#include "editor/busy_scope.h"
#include "export/animation_encoder.h"
#include "platform/error_texts.h"
#include "platform/files.h"
#include "platform/ticks.h"
#include "services/paths.h"
#include "services/translate.h"

namespace torvel {
namespace {

// The dialog's file types, in filter order, with the extension each adds to a bare name.
struct TExportType {
  // The label shown in the dialog's filter, translated when SetUpExportDialog builds the filter
  // string.
  const char* Name;
  const char* Patterns;
  const char* Extension;
};
// The order is the dialog's 1-based filter index: index 1 is GIF, 2 WebP, 3 PNG and 4 the image
// strip, so entries must not be reordered without changing kStripFilter.
constexpr TExportType kExportTypes[] = {{"Animated GIF", "*.gif", "gif"},
                                        {"Animated WebP", "*.webp", "webp"},
                                        {"Animated PNG", "*.png;*.apng", "png"},
                                        {"Image Strip", "*.png;*.bmp", "png"}};
constexpr int kStripFilter = 4;

const TExportType& TypeOfFilter(int filterIndex) {
  // The clamp keeps any index, including one restored by SetExportMemory, inside the table: 0
  // gives Animated GIF and 9 gives Image Strip.
  return kExportTypes[std::clamp(filterIndex, 1, 4) - 1];
}

// "Expected size: about 1.4 MB", in kB below a megabyte.
std::string ExpectedSizeText(int64_t bytes) {
  // A negative estimate means no size could be worked out, so the options dialog shows no text.
  if (bytes < 0) {
    return "";
  }
  char amount[32];
  if (bytes < 1000000) {
    // Rounds up to whole kilobytes: 1,500 bytes gives (1500 + 999) / 1000 = 2 kB, and 0 bytes
    // gives 0 kB.
    std::snprintf(amount, sizeof amount, "%lld kB", static_cast<long long>((bytes + 999) / 1000));
  } else {
    // One decimal place: 1,400,000 bytes gives "1.4 MB".
    std::snprintf(amount, sizeof amount, "%.1f MB", bytes / 1e6);
  }
  return Translate("Expected size: about") + " " + amount;
}

}  // namespace

void TAnimationEdit::SetUpExportDialog() {
  std::string filter;
  // Builds "label (patterns)|patterns" pairs joined by "|", with no leading separator, e.g.
  // "Animated GIF (*.gif)|*.gif|Animated WebP (*.webp)|*.webp|...".
  for (const TExportType& type : kExportTypes) {
    filter += (filter.empty() ? "" : "|") + Translate(type.Name) + " (" + type.Patterns + ")|" +
              type.Patterns;
  }
  exportDialog_ = {"", kHideReadOnly | kPathMustExist, filter, 1,
                   "", Translate("Export Animation")};
}

// The chosen file with its format: the extension decides; a name without a known one gets the
// chosen file type's.
bool TAnimationEdit::ExportTarget(std::string& fileName, int filterIndex, TExportFormat& format) {
  // Only the image strip filter asks for a strip format, even when the extension is ".png", which
  // the Animated PNG type also uses.
  const bool strip = filterIndex == kStripFilter;
  if (!FormatOfFileName(fileName, strip, format)) {
    // A bare name such as "walk" chosen with filter 2 becomes "walk.webp", and the format is
    // decided again from that name.
    fileName += std::string(".") + TypeOfFilter(filterIndex).Extension;
    return FormatOfFileName(fileName, strip, format);
  }
  return true;
}

bool TAnimationEdit::ChooseExportFile(std::string& fileName, TExportFormat& format) {
  TOpenInfo& settings = exportDialog_;
  const std::string extension = TypeOfFilter(settings.FilterIndex).Extension;
  // The proposed name is the document's name with the chosen type's extension: "walk.san" with the
  // GIF filter proposes "walk.gif".
  settings.FileName =
      document_.Folder() + TPaths::StripExtension(document_.DisplayName()) + "." + extension;
  // Exports go where the last one went; the first goes beside the animation.
  const std::string folder =
      !exportFolder_.empty() && FolderExists(exportFolder_) ? exportFolder_ : document_.Folder();
  // Only the file part of the proposal is kept, placed in the folder chosen above.
  settings.FileName = folder + FilePart(settings.FileName);
  TOpenHandler* dialogs = FileDialogs();
  // The dialog is shown again each time the user declines to replace an existing file, and the
  // loop ends only on a chosen file or a cancel.
  for (;;) {
    if (dialogs == nullptr ||
        !dialogs->RunFileDialog(settings, TFileDialogKind::Save, fileName, folder)) {
      return false;
    }
    ExportTarget(fileName, settings.FilterIndex, format);
    if (!FileExists(fileName) || TDocument::ConfirmReplace(fileName, appName_)) {
      // The folder is remembered only once the file is accepted, so a cancelled dialog leaves the
      // next export's folder unchanged.
      exportFolder_ = FolderPart(fileName);
      return true;
    }
  }
}

bool TAnimationEdit::ChooseExportOptions(TExportFormat format) {
  TExportChoices choices;
  // The dialog starts from the options chosen last time.
  choices.Scale = exportOptions_.Scale;
  choices.Dither = exportOptions_.Dither;
  choices.Loop = exportOptions_.Loop;
  choices.Quality = exportOptions_.Quality;
  choices.DitherApplies = format == TExportFormat::Gif;
  choices.QualityApplies = format == TExportFormat::Gif || format == TExportFormat::WebP;
  choices.QualityText = Translate("Quality");
  TExportFrames frames;
  std::string error;
  if (choices.QualityApplies && FramesFromTable(strip_->Table, frames, error)) {
    // The frames are captured by value, and each call estimates from the values the dialog
    // currently shows. Nothing is stored in exportOptions_ until OK.
    choices.ExpectedSize = [this, frames, format](const TExportChoices& shown) {
      TExportOptions options = exportOptions_;
      options.Scale = shown.Scale;
      options.Dither = shown.Dither;
      options.Quality = shown.Quality;
      options.DelayMs = ExportDelay(strip_->Table);
      return ExpectedSizeText(EstimateExportBytes(frames, options, format));
    };
  }
  // Loop and play-once choices apply only to animated formats, not to the PNG and BMP strips.
  choices.TimingApplies = format != TExportFormat::PngStrip && format != TExportFormat::BmpStrip;
  choices.Caption = Translate("Export Animation");
  choices.ScaleText = Translate("Scale");
  choices.DitherText = Translate("Dither colours");
  choices.LoopText = Translate("Loop forever");
  choices.OnceText = Translate("Play once");
  choices.Note = strip_->GetInterval() > 0
                     ? Translate("Each frame is shown for") + " " +
                           std::to_string(ExportDelay(strip_->Table)) + " ms"
                     : Translate("The animation is still: it is exported at 10 frames a second");
  choices.OkText = Translate("OK");
  choices.CancelText = Translate("Cancel");
  // When exportOptionsChooser_ is set, it answers in place of the dialog.
  const bool chosen = exportOptionsChooser_ ? exportOptionsChooser_(choices)
                                            : RunExportOptionsDialog(choices, ownerWindow_.data());
  if (!chosen) {
    return false;
  }
  // Values from the dialog are clamped: scale to 1 through kMostScale, quality to 1 through
  // kBestQuality.
  exportOptions_.Scale = std::clamp(choices.Scale, 1, TExportOptions::kMostScale);
  exportOptions_.Dither = choices.Dither;
  exportOptions_.Loop = choices.Loop;
  exportOptions_.Quality = std::clamp(choices.Quality, 1, int{TExportOptions::kBestQuality});
  exportOptionsChosen_ = true;
  return true;
}

bool TAnimationEdit::ExportAnimation() {
  lastError_ = kUnexpectedError;
  if (!CanExport()) {
    return false;
  }
  std::string fileName;
  TExportFormat format;
  // A cancel in either dialog returns true, so the caller shows no error.
  if (!ChooseExportFile(fileName, format) || !ChooseExportOptions(format)) {
    return true;  // cancelled: nothing is written
  }
  TBusyScope busy(*this);
  TExportFrames frames;
  // The frames are built here, on the window's thread, before the worker starts.
  if (!FramesFromTable(strip_->Table, frames, lastError_)) {
    return false;
  }
  TExportOptions options = exportOptions_;
  options.DelayMs = ExportDelay(strip_->Table);
  const std::string text = Translate("Exporting") + " " + FilePart(fileName);
  const bool done = RunWithProgress(text, [&](const TExportProgress& progress, std::string& error) {
    return ExportAnimationFile(frames, options, format, fileName, progress, error);
  });
  if (!done) {
    NameFileInError(fileName);
  }
  return done || lastError_ == kTaskCancelled;  // a cancel is the user's choice, not a failure
}

// Runs the task on a worker thread. A progress window with Cancel appears once it has taken
// progressDelayMs_; until then the window does not take input, as during a save.
bool TAnimationEdit::RunWithProgress(const std::string& text, const TLongTask& task) {
  // The progress counters and the cancel flag are shared between the worker and this loop. Total
  // starts at 1 so that a window opened before the first report never sees a zero total.
  std::atomic<int> done{0}, total{1};
  std::atomic<bool> cancelled{false}, finished{false};
  bool result = false;
  std::string error;
  std::thread worker([&] {
    result = task(
        [&](int d, int t) {
          done = d;
          total = t;
          // Returning false tells the task to stop, once Cancel has been pressed.
          return !cancelled.load();
        },
        error);
    finished = true;
  });
  const uint32_t start = GetTickCount();
  std::unique_ptr<TProgressWindow> progress;
  TPlatformUi* ui = PlatformUi();
  while (!finished.load()) {
    // The progress window opens only after progressDelayMs_ has passed and only when a platform UI
    // exists; without one, the task cannot be cancelled.
    if (!progress && ui != nullptr &&
        TickDifference(GetTickCount(), start) >= uint32_t(progressDelayMs_)) {
      progress = ui->OpenProgress(appName_, text, Translate("Cancel"));
    }
    if (progress && !progress->Update(done.load(), total.load())) {
      cancelled = true;
    }
    // The loop checks every 5 ms while no progress window is shown and every 20 ms once it is.
    std::this_thread::sleep_for(std::chrono::milliseconds(progress ? 20 : 5));
  }
  // result and error are read only after join, so the worker's writes are complete.
  worker.join();
  // lastError_ takes the task's error text even when the task succeeds.
  lastError_ = error;
  return result;
}

TAnimationEdit::TExportMemory TAnimationEdit::ExportMemory() const {
  // These four values are what SetExportMemory restores. A restored file type is later kept in
  // range by TypeOfFilter.
  return {exportOptions_, exportOptionsChosen_, exportDialog_.FilterIndex, exportFolder_};
}

void TAnimationEdit::SetExportMemory(const TExportMemory& memory) {
  exportOptions_ = memory.Options;
  exportOptionsChosen_ = memory.Chosen;
  exportDialog_.FilterIndex = memory.FileType;
  exportFolder_ = memory.Folder;
}

}  // namespace torvel
