#pragma once

#include "platform/Pasteboard.h"

#include <QObject>
#include <QPointer>

#include <atomic>

class QClipboard;
class QMimeData;

namespace quorvel::platform::linux_backend {

// The desktop clipboard through QClipboard (X11, XWayland, Wayland). The change count moves on every
// change the clipboard reports, except the echo of this program's own writes, which counted once
// already when it emptied the clipboard. Password managers' markers are reported as the concealed,
// transient and auto-generated types: KDE's "x-kde-passwordManagerHint" of "secret", and the
// "org.nspasteboard.*" formats that some Linux tools also set.
class QtPasteboard final : public Pasteboard {
public:
    // KDE's marker format; its value "secret" marks a password.
    static inline const QString kdePasswordHint = QStringLiteral("x-kde-passwordManagerHint");
    // What the GNOME file manager reads when files are pasted.
    static inline const QString gnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");

    QtPasteboard();

    int changeCount() const override { return changeCount_; }
    QStringList types() const override;
    QList<QUrl> fileUrls() const override;
    std::optional<QString> text() const override;
    std::optional<PasteboardImage> image() const override;

    // Writes add to what this program put on the clipboard since it last emptied it.
    void clearContents() override;
    void writeText(const QString& text) override;
    void writePngData(const QByteArray& png) override;
    void writeFileUrls(const QList<QUrl>& urls) override;

private:
    const QMimeData* content() const;
    void contentChanged();
    void publish();

    // What this program is putting on the clipboard, one piece per kind.
    struct Written {
        std::optional<QString> text;
        std::optional<QByteArray> png;
        std::optional<QList<QUrl>> fileUrls;
    };

    QClipboard* clipboard_;
    QObject watcher_;
    std::atomic<int> changeCount_ = 0; // the clipboard poll reads it off the main thread
    Written written_;
    QPointer<QMimeData> published_; // that content while it is still on the clipboard
};

} // namespace quorvel::platform::linux_backend
