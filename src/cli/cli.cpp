/*
 * Runs torvel-cli: RunCli picks a command from the first argument and hands the rest to a TCli
 * method, which writes results to out and errors to err and returns 0, 1 or 2. Info, Unpack and
 * Export load a .san file through LoadStore, which cuts its cells into a TAnimationStrip the way
 * the editor does. Info sends GIF, WebP and PNG files to the frame readers instead, while Pack
 * builds a store from an animated file's frames, or from a still picture cut into N cells, and
 * saves it. Option parsers return a reason on wrong usage, which WrongUsage prints with the usage
 * text.
 */
#include "cli/cli.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <type_traits>
#include <variant>

#include "cells/animation_io.h"
#include "export/animation_encoder.h"
#include "import/animation_import.h"
#include "platform/bmp.h"
#include "platform/error_texts.h"
#include "platform/files.h"
#include "platform/png_io.h"
#include "services/general.h"
#include "services/paths.h"

namespace torvel {
namespace {

// Exit statuses, as the usage text promises: success, failed work, wrong command line.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongUsage = 2;

// Printed by --help, and after every wrong-usage message.
constexpr const char* kUsage =
    "Usage:\n"
    "  torvel-cli info FILE.san|FILE.gif|FILE.webp|FILE.png\n"
    "      Prints the animation's cells, cell size, interval (milliseconds, 0 is still),\n"
    "      transparent, flip, mirror and the three reserved values, one 'name: value' per "
    "line.\n"
    "      For a GIF, WebP or PNG file: its format, frames, size, frame delays (milliseconds)\n"
    "      and whether it has transparent pixels.\n"
    "  torvel-cli pack IMAGE OUT.san [--cells N] [--interval MS] [--transparent|--opaque]\n"
    "                 [--flip] [--mirror]\n"
    "      Saves an animated GIF, WebP or PNG as an animation, one cell per frame, playing at\n"
    "      the speed nearest to its frame delays, transparent where its pixels are. A still\n"
    "      picture (BMP, PNG, or a one-frame GIF or WebP) is an image strip: --cells N cuts it "
    "into\n"
    "      N equal cells, as Paste Special > Image Strip does; without options it is still\n"
    "      (interval 0) and transparent. Intervals below 50 ms are still, above 2000 ms are 2000.\n"
    "  torvel-cli unpack FILE.san OUT.png|OUT.bmp\n"
    "      Writes all cells side by side as one picture, in the format of OUT's extension.\n"
    "  torvel-cli export FILE.san OUT.gif|OUT.webp|OUT.apng|OUT.png [--scale N] [--no-dither]\n"
    "                 [--quality Q] [--once] [--interval MS]\n"
    "      Writes the animation as the preview plays it (Flip, Mirror and Transparent applied)\n"
    "      as an animated GIF, an animated WebP or an animated PNG, by OUT's extension.\n"
    "      --scale N enlarges each pixel to N x N (1 to 8, default 1); --no-dither maps GIF\n"
    "      colours without dithering; --quality Q (1 to 100, default 100) trades colour for a\n"
    "      smaller GIF or WebP below 100 (WebP is lossless at 100 and lossy below);\n"
    "      --once plays once instead of looping; --interval MS\n"
    "      shows each frame for MS milliseconds (10 to 60000) instead of the animation's\n"
    "      interval. A still animation plays at 10 frames a second.\n"
    "  torvel-cli --help\n"
    "      Shows this text.\n"
    "Errors go to standard error; the exit status is 0 on success, 1 when the work failed and\n"
    "2 when the command line was wrong.\n";

class TCli {
 public:
  TCli(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  int Info(const std::vector<std::string>& args);
  int FramesInfo(const std::string& path);
  int Pack(const std::vector<std::string>& args);
  int Unpack(const std::vector<std::string>& args);
  int Export(const std::vector<std::string>& args);
  // Prints the reason and then the whole usage text to standard error.
  int WrongUsage(const std::string& why) {
    err_ << "torvel-cli: " << why << "\n" << kUsage;
    return kWrongUsage;
  }

 private:
  // An error's further lines (the path and the system's reason) follow indented.
  int Fail(const std::string& subject, std::string error) {
    // Turns each CRLF into a newline and two spaces, so "Cannot write\r\nout.png" prints as
    // "Cannot write" and then "  out.png" on the next line.
    for (size_t at; (at = error.find("\r\n")) != std::string::npos;) {
      error.replace(at, 2, "\n  ");
    }
    err_ << "torvel-cli: " << subject << ": " << error << "\n";
    return kFailed;
  }
  // The file's record stays in contents; its picture is taken into the store.
  bool LoadStore(const std::string& path, TAnimationContents& contents, TAnimationStrip& store,
                 std::string& error);

  std::ostream& out_;
  std::ostream& err_;
};

// The whole text must be a decimal int: "", " 5", "12x", "+5" and values beyond int's range give
// nullopt. A leading minus is accepted, so "-3" parses and is left to the caller's range check.
std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

const char* YesNo(bool on) {
  return on ? "yes" : "no";
}

// The store holding the file's cells, cut exactly as the editor cuts them when opening it.
bool TCli::LoadStore(const std::string& path, TAnimationContents& contents, TAnimationStrip& store,
                     std::string& error) {
  // n is the cell count the record declares; read is how many pictures the file yielded.
  if (!LoadAnimation(path, contents, error)) {
    return false;
  }
  store.MakesThumbnails = false;
  const int n = contents.CellCount();
  const int read = static_cast<int>(contents.Cells.size());
  const int accepted = n > 0 ? store.AddPictures(contents.Cells, -1) : 0;
  // The pictures are dropped from contents whether or not the store took them all.
  contents.Cells.clear();
  // A load fails unless every declared cell fits. With none declared the error is
  // kIndexOutOfRange. When the store refused some of the pictures read, its own error is given;
  // when all read pictures were taken but there were still fewer than n, the text is
  // kCapacityReached. The record's settings are applied only after all cells are in.
  if (n <= 0 || accepted != n) {
    error = n <= 0 ? std::string(kIndexOutOfRange)
                   : AcceptedCellsText(accepted, n,
                                       accepted < read ? store.LastError : kCapacityReached);
    return false;
  }
  ApplyAnimationSettings(store, contents.Record);
  return true;
}

// Any format other than GIF and WebP is named png.
const char* FormatName(TPictureFormat format) {
  switch (format) {
    case TPictureFormat::Gif:
      return "gif";
    case TPictureFormat::Webp:
      return "webp";
    default:
      return "png";
  }
}

// What a GIF, WebP or PNG file holds. Frames beyond what the program could take are counted
// and their delays listed, but not decoded; those decoded are only looked at.
int TCli::FramesInfo(const std::string& path) {
  std::vector<uint8_t> bytes;
  TDecodedFrames frames;
  bool transparent = false;
  // Runs for each decoded frame and checks every fourth byte from index 3, which are the alpha
  // bytes. Once a pixel below kOpaqueAlpha is found, the loop condition ends this and every later
  // scan at once.
  frames.TakeFrame = [&frames, &transparent](const uint8_t* rgba) {
    for (size_t i = 3; i < frames.FrameBytes() && !transparent; i += 4) {
      transparent = rgba[i] < kOpaqueAlpha;
    }
  };
  std::string error;
  if (!ReadPictureBytes(path, bytes, error) ||
      !ReadAnimationFrames(bytes, StoreReadLimits(std::nullopt), frames, error)) {
    return Fail(path, error);
  }
  out_ << "format: " << FormatName(PictureFormatOf(bytes)) << "\n"
       << "frames: " << frames.FramesInFile << "\n"
       << "size: " << frames.Width << "x" << frames.Height << "\n"
       << "delays:";
  for (const int delay : frames.DelaysMs) {
    out_ << " " << delay;
  }
  out_ << "\n"
       << "transparent: " << YesNo(transparent) << "\n";
  return kDone;
}

int TCli::Info(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    return WrongUsage("info takes one file");
  }
  // The format is judged from the path, and only frame-holding formats skip the store.
  if (HoldsFrames(PictureFileFormat(args[0]))) {
    return FramesInfo(args[0]);
  }
  // What the program shows, from the store it opens the file into; what the file stores beside
  // it where the two differ.
  TAnimationContents contents;
  TAnimationStrip store;
  std::string error;
  if (!LoadStore(args[0], contents, store, error)) {
    return Fail(args[0], error);
  }
  const TSAN& r = contents.Record;
  const TCellTable& table = store.Table;
  out_ << "cells: " << table.Count << "\n"
       << "cell size: " << table.CellWidth << "x" << table.CellHeight << "\n"
       << "interval: " << table.Interval;
  // Shows the table's interval; the record's stored value follows in parentheses only when the two
  // differ.
  if (table.Interval != r.pD) {
    out_ << " (stored: " << r.pD << ")";
  }
  out_ << "\n"
       << "transparent: " << YesNo(r.pT) << "\n"
       << "flip: " << YesNo(r.pFV) << "\n"
       << "mirror: " << YesNo(r.pFH) << "\n";
  // Only reserved properties are printed. Each is a pointer to a member held in a variant, and
  // byte-vector members are skipped. The unary plus promotes one-byte values so they print as
  // numbers, not characters.
  for (const TSanProperty& property : kSanProperties) {
    if (property.Reserved) {
      std::visit(
          [&](auto member) {
            using T = std::remove_cvref_t<decltype(r.*member)>;
            if constexpr (!std::is_same_v<T, std::vector<uint8_t>>) {
              out_ << property.Name << ": " << +(r.*member) << "\n";
            }
          },
          property.Member);
    }
  }
  return kDone;
}

// Bytes that look like PNG are decoded as PNG; anything else is handed to the BMP decoder,
// whatever the extension.
bool ReadImage(const std::string& path, Bitmap& picture, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadPictureBytes(path, bytes, error)) {
    return false;
  }
  return LooksLikePng(bytes) ? DecodePng(bytes, picture, error) : DecodeBmp(bytes, picture, error);
}

// The options of pack; those not given take the file's own values.
struct TPackOptions {
  std::vector<std::string> Files;
  // Cells, Interval and Transparent stay empty when not given, so Pack can tell a missing option
  // from a given one.
  std::optional<int> Cells;
  std::optional<int> Interval;
  std::optional<bool> Transparent;
  bool Flip = false;
  bool Mirror = false;
};

std::optional<std::string> ParsePackArguments(const std::vector<std::string>& args,
                                              TPackOptions& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--cells" || a == "--interval") {
      // A value option at the end of the arguments gets nullopt and so the error; otherwise ++i
      // consumes its value. --cells needs at least 1 and --interval at least 0, so "--interval -5"
      // is refused; a repeated option overrides the earlier one.
      const std::optional<int> value = i + 1 < args.size() ? ParseInt(args[++i]) : std::nullopt;
      if (!value || *value < (a == "--cells" ? 1 : 0)) {
        return a + " needs a " + (a == "--cells" ? "positive" : "non-negative") + " whole number";
      }
      (a == "--cells" ? options.Cells : options.Interval) = *value;
    } else if (a == "--transparent" || a == "--opaque") {
      options.Transparent = a == "--transparent";
    } else if (a == "--flip") {
      options.Flip = true;
    } else if (a == "--mirror") {
      options.Mirror = true;
    } else if (a.rfind("--", 0) == 0) {
      return "unknown option " + a;
    } else {
      options.Files.push_back(a);
    }
  }
  if (options.Files.size() != 2) {
    return "pack takes an image, an output file and, for a still image, --cells N";
  }
  return std::nullopt;
}

// A still picture: a one-frame GIF, WebP or PNG as its frame was read (as info reads it, and
// so an animated PNG's frame rather than a default picture outside the animation), a BMP
// decoded here.
bool ReadStill(const std::string& path, TFileFrames& file, Bitmap& picture, std::string& error) {
  if (!HoldsFrames(file.Format)) {
    return ReadImage(path, picture, error);
  }
  TImportedCells cells;
  // Asks for one cell and moves the first one out.
  if (!CellsOfFile(file, 1, cells, error)) {
    return false;
  }
  picture = std::move(*cells.Cells.front());
  return true;
}

int TCli::Pack(const std::vector<std::string>& args) {
  TPackOptions options;
  if (const auto wrong = ParsePackArguments(args, options)) {
    return WrongUsage(*wrong);
  }
  const std::string& source = options.Files[0];
  TFileFrames file;
  std::string error;
  // Only frame-holding formats are read here; for a BMP, file stays default, so IsAnimation is
  // false and ReadStill decodes it.
  if (HoldsFrames(PictureFileFormat(source)) &&
      !ReadFramesForStore(source, std::nullopt, file, error)) {
    return Fail(source, error);
  }
  TAnimationStrip store;
  store.MakesThumbnails = false;
  int cells = 0, accepted = 0, interval = 0;
  bool transparent = true;
  if (file.IsAnimation()) {
    if (options.Cells) {
      return WrongUsage("--cells is for still images; an animation gives one cell a frame");
    }
    TImportedAnimation animation;
    if (!AnimationCells(file, animation, error)) {
      return Fail(source, error);
    }
    // cells counts the frames offered and accepted those the store took; the animation's interval
    // and transparency become the defaults that options may override.
    cells = animation.Cells.Offered;
    accepted = store.AddPictures(animation.Cells.Cells, -1);
    interval = animation.Speed.IntervalMs;
    transparent = animation.Cells.Transparent;
  } else {
    Bitmap picture;
    if (!ReadStill(source, file, picture, error)) {
      return Fail(source, error);  // a file that cannot be read is a failure, however asked
    }
    // --cells is checked only after the picture has been read, so an unreadable file fails with
    // status 1 even when --cells is missing.
    if (!options.Cells) {
      return WrongUsage("pack needs --cells N for a still image");
    }
    // A still can be cut into at most as many cells as it is pixels wide, capped at
    // TCellTable::kSlots and never below 1; a 40-pixel-wide strip allows 1 to 40 cells, as long as
    // kSlots is at least 40.
    const int most = std::clamp(picture.Width(), 1, TCellTable::kSlots);
    if (*options.Cells > most) {
      return WrongUsage("--cells must lie between 1 and " + std::to_string(most) +
                        " for this image");
    }
    cells = *options.Cells;
    accepted = store.AddCells(&picture, cells, -1);
  }
  // Nothing accepted is a failure; a partial acceptance is saved and reported after the save.
  if (accepted == 0) {
    return Fail(source, AcceptedCellsText(accepted, cells, store.LastError));
  }
  // Given options override the file's values. For a still the defaults are interval 0 and
  // transparent, and Flip and Mirror are set only when asked.
  store.SetInterval(options.Interval.value_or(interval));
  store.SetTransparent(options.Transparent.value_or(transparent));
  store.SetFlip(options.Flip);
  store.SetMirror(options.Mirror);
  if (!SaveAnimation(store.Table, options.Files[1], error)) {
    return Fail(options.Files[1], error);
  }
  if (accepted != cells) {  // the cells that fit are written; the user learns of the others
    err_ << "torvel-cli: " << source << ": " << AcceptedCellsText(accepted, cells, kCapacityReached)
         << "\n";
  }
  return kDone;
}

int TCli::Unpack(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    return WrongUsage("unpack takes an animation and an output picture");
  }
  // The extension is lowercased, so ".PNG" is accepted; it is checked before anything is loaded.
  const std::string extension = LowerCase(TPaths::ExtensionOf(args[1]));
  if (extension != "png" && extension != "bmp") {
    return WrongUsage("the output picture must end in .png or .bmp");
  }
  TAnimationContents contents;
  TAnimationStrip store;
  std::string error;
  if (!LoadStore(args[0], contents, store, error)) {
    return Fail(args[0], error);
  }
  // Written a row at a time, at any size.
  const TCellTable& table = store.Table;
  // Fills output row y with row y of each cell in turn, at 3 bytes a pixel: with 4 cells 10 pixels
  // wide the row is 120 bytes, and cell p starts at byte p × 30.
  const auto pngRow = [&table](int y, uint8_t* row) {
    for (int p = 0; p < table.Count; ++p, row += size_t(table.CellWidth) * 3) {
      std::memcpy(row, table.CellAt(p).Row(y), size_t(table.CellWidth) * 3);
    }
  };
  // Computed in 64 bits so that Count × CellWidth cannot overflow; a strip wider than INT32_MAX is
  // refused before anything is written.
  const int64_t width = int64_t{table.Count} * table.CellWidth;
  TWriteReport report;
  // BMP output is written from the whole table at once, and PNG output row by row through pngRow.
  const auto write = [&](TStream& file) {
    return extension == "bmp"
               ? WriteCellStrip(table, file)
               : EncodePngRows(static_cast<int>(width), table.CellHeight, pngRow, file);
  };
  if (width > INT32_MAX) {
    return Fail(args[1], kOutOfDiskSpace);
  }
  if (!WriteFileSafely(args[1], write, &report)) {
    return Fail(args[1], WriteFailureText(report, args[1]));
  }
  return kDone;
}

// A numeric option of export, its range and what is said when it is out of it.
struct TNumberOption {
  // Both bounds are inclusive.
  int Least, Most;
  const char* Wrong;
};
// The ranges in these texts are written out by hand and must match the constants beside them.
constexpr TNumberOption kScaleOption{1, TExportOptions::kMostScale,
                                     "--scale needs a whole number from 1 to 8"};
constexpr TNumberOption kQualityOption{1, TExportOptions::kBestQuality,
                                       "--quality needs a whole number from 1 to 100"};
constexpr TNumberOption kIntervalOption{
    10, 60000, "--interval needs a whole number of milliseconds from 10 to 60000"};

// Reads export's options into options and files; the reason for a wrong command line otherwise.
std::optional<std::string> ParseExportArguments(const std::vector<std::string>& args,
                                                TExportOptions& options,
                                                std::vector<std::string>& files,
                                                std::optional<int>& interval) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--scale" || a == "--interval" || a == "--quality") {
      const std::optional<int> value = i + 1 < args.size() ? ParseInt(args[++i]) : std::nullopt;
      const TNumberOption& option = a == "--scale"     ? kScaleOption
                                    : a == "--quality" ? kQualityOption
                                                       : kIntervalOption;
      // A missing or unparsable value becomes Least - 1, so the same range check reports it:
      // "--scale x" gives 0 and the scale message.
      const int number = value.value_or(option.Least - 1);
      if (number < option.Least || number > option.Most) {
        return option.Wrong;
      }
      if (a == "--scale") {
        options.Scale = number;
      } else if (a == "--quality") {
        options.Quality = number;
      } else {
        // Kept apart from options because the fallback delay is known only once the animation is
        // loaded.
        interval = number;
      }
    } else if (a == "--no-dither") {
      options.Dither = false;
    } else if (a == "--once") {
      options.Loop = false;
    } else if (a.rfind("--", 0) == 0) {
      return "unknown option " + a;
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) {
    return "export takes an animation and an output file";
  }
  return std::nullopt;
}

int TCli::Export(const std::vector<std::string>& args) {
  TExportOptions options;
  std::vector<std::string> files;
  std::optional<int> interval;
  if (const auto wrong = ParseExportArguments(args, options, files, interval)) {
    return WrongUsage(*wrong);
  }
  TExportFormat format;
  // The output format is decided before loading, so a wrong extension is a usage error with status
  // 2.
  if (!FormatOfFileName(files[1], false, format)) {
    return WrongUsage("the output file must end in .gif, .webp, .apng or .png");
  }
  TAnimationContents contents;
  TAnimationStrip store;
  TExportFrames frames;
  std::string error;
  if (!LoadStore(files[0], contents, store, error) ||
      !FramesFromTable(store.Table, frames, error)) {
    return Fail(files[0], error);
  }
  // --interval replaces the delay ExportDelay gives for the table.
  options.DelayMs = interval.value_or(ExportDelay(store.Table));
  if (!ExportAnimationFile(frames, options, format, files[1], nullptr, error)) {
    return Fail(files[1], error);
  }
  return kDone;
}

}  // namespace

// arguments starts with the command, not the program name; an empty list is wrong usage. The help
// words are checked before the commands, and the remaining arguments are copied for the chosen
// command.
int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  TCli cli(out, err);
  if (arguments.empty()) {
    return cli.WrongUsage("no command given");
  }
  const std::string& command = arguments[0];
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (command == "--help" || command == "-h" || command == "help") {
    out << kUsage;
    return kDone;
  }
  if (command == "info") {
    return cli.Info(rest);
  }
  if (command == "pack") {
    return cli.Pack(rest);
  }
  if (command == "unpack") {
    return cli.Unpack(rest);
  }
  if (command == "export") {
    return cli.Export(rest);
  }
  return cli.WrongUsage("unknown command " + command);
}

}  // namespace torvel
