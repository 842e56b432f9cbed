#pragma once

#include "foundation/RepeatingTimer.h"
#include "services/ClipboardHistory.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <optional>

namespace quorvel {

namespace platform {
class Pasteboard;
struct PasteboardImage;
}

// Remembers what the user copies, in memory only: files, text and images, the newest 24 (at most 4
// images). Content that password managers and similar tools mark as concealed, transient or
// machine-made is never recorded. An entry can be put back on the clipboard. Main thread only.
class ClipboardManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(quorvel::ClipboardHistory history READ history WRITE setHistory NOTIFY historyChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)

public:
    static constexpr double pollInterval = 0.6;
    // Larger images are not recorded: PNG data over 10 MiB, or more pixels a side than this (whose
    // decoding alone would take hundreds of megabytes).
    static constexpr qsizetype maximumPngBytes = 10'485'760;
    static constexpr int maximumImageSide = 8192;
    // Texts longer than this (UTF-16 units, 2 MiB) are not recorded, so 24 entries stay within 48 MiB.
    static constexpr qsizetype maximumTextLength = 1'048'576;
    // Image bytes in another format than PNG beyond this are not read (before any decoding).
    static constexpr qsizetype maximumOfferedImageBytes = 64 * 1024 * 1024;
    // Images are decoded and converted off the main thread; a copy arriving while this many still are
    // is not recorded.
    static constexpr int maximumImagesInFlight = 2;
    // Thumbnails are at most this many pixels on their longer side.
    static constexpr int thumbnailSide = 160;
    // A copy of more files than this is not recorded at all.
    static constexpr qsizetype maximumFiles = 1000;
    // The markers of content that must not be remembered.
    static const QStringList excluded;

    // On the installed clipboard; what it holds now is never recorded.
    explicit ClipboardManager(QObject* parent = nullptr);

    const ClipboardHistory& history() const { return history_; }
    // Replaces the history (an empty one forgets everything).
    void setHistory(const ClipboardHistory& history);
    bool isRunning() const { return isRunning_; }

    // Polls the clipboard's change count every 0.6 s (off the main thread; a change is read on it);
    // nothing when already polling.
    void start();
    // Stops polling; the history is kept.
    void stop();
    // Puts `item` back on the clipboard without recording it again; its place in the history stays.
    void copy(const ClipItem& item);

    // The thumbnail of an image given as PNG (or any image) data, decoded straight at its thumbnail size;
    // absent when the data is no image or too large to decode.
    static std::optional<QImage> thumbnail(const QByteArray& imageData);
    // Whether an offered image is within the limits, judged from its size and header alone.
    static bool withinLimits(const platform::PasteboardImage& image);
    // The image entry for an offered image: its thumbnail and its PNG data (converted when the image
    // came in another form). Absent when it cannot be decoded or its PNG data is too large. Any thread.
    static std::optional<ClipItem::Kind> imageContent(const platform::PasteboardImage& image);
    // The size an image of `size` is shown at: scaled down to fit 160 on its longer side, never up.
    static QSize thumbnailSize(const QSize& size);

Q_SIGNALS:
    void historyChanged(const quorvel::ClipboardHistory& history);
    void isRunningChanged(bool isRunning);

private:
    void setRunning(bool running);
    void checkForChange();
    void poll();
    std::optional<ClipItem::Kind> readFilesOrText() const;
    void readImage();
    void record(ClipItem::Kind kind, const QDateTime& date);

    platform::Pasteboard& pasteboard_;
    ClipboardHistory history_;
    bool isRunning_ = false;
    std::atomic<int> lastChangeCount_; // written on the main thread, read by the poll's tick too
    int imagesInFlight_ = 0;
    quint64 historyEpoch_ = 0; // moves whenever the history is replaced from outside
    RepeatingTimer timer_;
};

} // namespace quorvel
