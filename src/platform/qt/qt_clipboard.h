#pragma once

#include <QMimeData>
#include <memory>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace torvel {

class TWaylandSelection;

// The desktop's clipboard as the program sees it: Qt's, and on Wayland, while another program
// has the focus, the data-control connection's, which Qt cannot follow then.
class TQtClipboard {
 public:
  TQtClipboard();
  ~TQtClipboard();
  TQtClipboard(const TQtClipboard&) = delete;
  TQtClipboard& operator=(const TQtClipboard&) = delete;

  bool HasPicture();
  // The picture's size, read without decoding it where the clipboard holds it encoded.
  bool PictureSize(TSize& size);
  // False when there is none, or it is too large to decode.
  bool ReadPicture(Bitmap& picture);
  bool WritePicture(const Bitmap& picture);
  void Clear();
  // Whether what other programs copy is seen without the focus, as automatic paste needs.
  bool SeesWithoutFocus();

 private:
  // The clipboard as it stands: Qt's, or, while another program has the focus on Wayland, the
  // data-control connection's, whose picture is read once per new selection.
  const QMimeData* Data();
  bool WatchesOtherPrograms() const;

  std::unique_ptr<TWaylandSelection> selection_;
  QMimeData selectionData_;
  int selectionSerial_ = -1;
};

}  // namespace torvel
