#pragma once

#include <QImage>
#include <QPixmap>

namespace quorvel {

// `picture` filling a square of `side` points with rounded corners of `radius`, cropped about its
// middle, at the screen's density: the shelf's chips and the clipboard's image rows. The panel builds
// its panes afresh at every opening; the crops are kept across them, newest first within a budget of
// bytes, so a picture is cropped once per size and density rather than once per opening. Main thread
// only.
QPixmap roundedThumbnail(const QImage& picture, double side, double radius, double devicePixelRatio);

} // namespace quorvel
