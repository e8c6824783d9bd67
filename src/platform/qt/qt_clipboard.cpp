/*
 * Gives the program one view of the desktop clipboard: Qt's own, or on Wayland, while no window of
 * ours has the focus and we do not own the clipboard, a data-control connection mirrored into the
 * private selectionData_. Data() picks the source each time. On the Wayland path it fetches the
 * picture bytes only when the selection's serial changes, so repeated size and read calls on one
 * selection cost one transfer. The picture methods prefer encoded image bytes, sized through
 * QImageReader before any decoding, and fall back to Qt's decoded image. A lost compositor
 * connection is dropped, and Qt's clipboard serves from then on.
 */
#include "platform/qt/qt_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <algorithm>

#include "platform/qt/bitmap_image.h"
#include "platform/qt/wayland_selection.h"

namespace torvel {
namespace {

// The clipboard's picture as a reader over its encoded bytes, so that its size can be read
// without decoding it; none when the picture is only offered decoded.
std::unique_ptr<QImageReader> ClipboardReader(const QMimeData& mime, QBuffer& buffer) {
  // Each image format is tried in turn and the first readable one wins; the shared buffer is
  // closed before the next format reuses it.
  for (const QString& format : mime.formats()) {
    if (!format.startsWith("image/")) {
      continue;
    }
    // The buffer belongs to the caller because the returned reader reads from it, so it must
    // outlive the reader.
    buffer.setData(mime.data(format));
    buffer.open(QIODevice::ReadOnly);
    auto reader = std::make_unique<QImageReader>(&buffer);
    if (reader->canRead()) {
      return reader;
    }
    buffer.close();
  }
  return nullptr;
}

}  // namespace

// Elsewhere selection_ stays null, so WatchesOtherPrograms is always false and Qt's clipboard is
// used.
TQtClipboard::TQtClipboard() {
  if (QGuiApplication::platformName() == "wayland") {
    selection_ = TWaylandSelection::Connect();
  }
}

TQtClipboard::~TQtClipboard() = default;

bool TQtClipboard::WatchesOtherPrograms() const {
  // While one of our windows has the focus, or we own the clipboard, Qt's clipboard is current and
  // is preferred.
  return selection_ && QGuiApplication::focusWindow() == nullptr &&
         !QGuiApplication::clipboard()->ownsClipboard();
}

const QMimeData* TQtClipboard::Data() {
  if (!WatchesOtherPrograms()) {
    return QGuiApplication::clipboard()->mimeData();
  }
  if (!selection_->Refresh()) {
    selection_.reset();  // the compositor went away: Qt's clipboard is all there is
    return QGuiApplication::clipboard()->mimeData();
  }
  // selectionSerial_ starts at -1 and the connection's serial never goes below 0, so the first
  // call always reads.
  if (selection_->Serial() != selectionSerial_) {
    selectionSerial_ = selection_->Serial();
    // Cleared first, so a new selection without a picture leaves no stale picture behind.
    selectionData_.clear();
    const std::vector<std::string>& types = selection_->Types();
    // image/png is preferred; otherwise the first image type is taken, e.g. {"text/plain",
    // "image/bmp"} gives image/bmp.
    const auto png = std::find(types.begin(), types.end(), "image/png");
    const auto picture = png != types.end()
                             ? png
                             : std::find_if(types.begin(), types.end(), [](const std::string& t) {
                                 return t.rfind("image/", 0) == 0;
                               });
    if (picture != types.end()) {
      constexpr int kReadLimitMs = 2000;
      // The cap allows four bytes for each pixel of the largest decodable picture. A read that is
      // too slow or too large comes back empty, and OffersPicture's format check then skips that
      // empty format.
      const std::vector<uint8_t> bytes =
          selection_->Read(*picture, kReadLimitMs, size_t{4} * kMostDecodedPixels);
      selectionData_.setData(QString::fromStdString(*picture),
                             QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<qsizetype>(bytes.size())));
    }
  }
  return &selectionData_;
}

namespace {

// Qt's own clipboard data knows its picture; the data-control connection's only its encoded
// bytes.
bool OffersPicture(const QMimeData* mime) {
  if (mime == nullptr) {
    return false;
  }
  // Qt's own data may hold a decoded image with no encoded format.
  if (mime->hasImage()) {
    return true;
  }
  const QStringList formats = mime->formats();
  return std::any_of(formats.begin(), formats.end(), [mime](const QString& f) {
    return f.startsWith("image/") && !mime->data(f).isEmpty();
  });
}

}  // namespace

bool TQtClipboard::HasPicture() {
  return OffersPicture(Data());
}

bool TQtClipboard::PictureSize(TSize& size) {
  const QMimeData* mime = Data();
  if (!OffersPicture(mime)) {
    return false;
  }
  QBuffer buffer;
  QSize found;
  if (auto reader = ClipboardReader(*mime, buffer)) {
    found = reader->size();
  }
  // With no readable encoded format the size comes from decoding Qt's image; an invalid size is
  // still written but gives false.
  if (!found.isValid()) {
    found = qvariant_cast<QImage>(mime->imageData()).size();
  }
  size = {found.width(), found.height()};
  return found.isValid();
}

bool TQtClipboard::ReadPicture(Bitmap& picture) {
  const QMimeData* mime = Data();
  if (!OffersPicture(mime)) {
    return false;
  }
  QBuffer buffer;
  QImage image;
  if (auto reader = ClipboardReader(*mime, buffer)) {
    const QSize size = reader->size();
    // An unknown size does not stop the read; only a known size that Bitmap refuses does.
    if (size.isValid() && !Bitmap::IsDecodableSize(size.width(), size.height())) {
      return false;  // refused before decoding
    }
    image = reader->read();
  }
  // Falls back when there is no encoded format or decoding it failed.
  if (image.isNull()) {
    image = qvariant_cast<QImage>(mime->imageData());
  }
  return ImageToBitmap(image, picture);
}

bool TQtClipboard::WritePicture(const Bitmap& picture) {
  // copy() gives the clipboard an image with pixels of its own, apart from the bitmap's.
  QGuiApplication::clipboard()->setImage(ImageView(picture).copy());
  return true;
}

// Without the focus on Wayland, Qt cannot empty the clipboard; the data-control connection can.
void TQtClipboard::Clear() {
  if (WatchesOtherPrograms()) {
    selection_->Clear();
    // Forces the next Data() to rebuild selectionData_, whatever serial the emptied clipboard
    // gets.
    selectionSerial_ = -1;
    return;
  }
  QGuiApplication::clipboard()->clear();
}

bool TQtClipboard::SeesWithoutFocus() {
  // Elsewhere Qt sees copies without the focus; on Wayland that takes the data-control connection.
  return QGuiApplication::platformName() != "wayland" || selection_ != nullptr;
}

}  // namespace torvel
