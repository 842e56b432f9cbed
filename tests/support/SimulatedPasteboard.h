#pragma once

#include "platform/Pasteboard.h"
#include "support/VirtualScheduler.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <atomic>

namespace quorvel::test {

// A clipboard that other programs "copy" to through the copy… helpers and the program reads and
// writes through the interface. Every change, from either side, moves the change count. Only the
// count may be read off the main thread; a content read there is counted in `readsOffMainThread`.
class SimulatedPasteboard final : public platform::Pasteboard {
public:
    struct Content {
        QStringList types;
        std::optional<QString> text;
        QList<QUrl> fileUrls;
        std::optional<QByteArray> png;
        std::optional<platform::PasteboardImage> image; // an image offered in another form than PNG
        bool operator==(const Content&) const = default;
    };

    int changeCount() const override { return count; }
    QStringList types() const override
    {
        noteRead();
        return content.types;
    }
    QList<QUrl> fileUrls() const override
    {
        noteRead();
        return content.fileUrls;
    }
    std::optional<QString> text() const override
    {
        noteRead();
        return content.text;
    }
    std::optional<platform::PasteboardImage> image() const override
    {
        noteRead();
        if (content.png)
            return platform::PasteboardImage{*content.png, "png", {}};
        if (content.image)
            return *content.image;
        return std::nullopt;
    }

    void clearContents() override
    {
        content = {};
        count += 1;
        clears += 1;
    }
    void writeText(const QString& text) override
    {
        content.text = text;
        addType(platform::pasteboardType::text);
    }
    void writePngData(const QByteArray& png) override
    {
        content.png = png;
        addType(platform::pasteboardType::png);
    }
    void writeFileUrls(const QList<QUrl>& urls) override
    {
        content.fileUrls = urls;
        addType(platform::pasteboardType::fileUrls);
    }

    // Another program copies. `markers` adds types such as pasteboardType::concealed.
    void copyText(const QString& text, const QStringList& markers = {})
    {
        copy(Content{QStringList{platform::pasteboardType::text} + markers, text, {}, std::nullopt, std::nullopt});
    }
    void copyFiles(const QList<QUrl>& urls, const QString& nameAsText = QString())
    {
        Content copied{{platform::pasteboardType::fileUrls}, std::nullopt, urls, std::nullopt, std::nullopt};
        if (!nameAsText.isEmpty()) {
            copied.types.append(platform::pasteboardType::text);
            copied.text = nameAsText;
        }
        copy(copied);
    }
    void copyImage(const QByteArray& png) { copy(Content{{platform::pasteboardType::png}, std::nullopt, {}, png, std::nullopt}); }
    void copyImage(const platform::PasteboardImage& image)
    {
        copy(Content{{QStringLiteral("image/x-other")}, std::nullopt, {}, std::nullopt, image});
    }
    void copy(const Content& copied)
    {
        content = copied;
        count += 1;
    }

    Content content;
    std::atomic<int> count = 0; // read by the clipboard poll's tick, which may run on another thread
    int clears = 0; // how often the program emptied the clipboard
    mutable std::atomic<int> readsOffMainThread = 0;

private:
    // Off the main thread: on another thread, or in a virtual clock's tick that stands for one.
    void noteRead() const
    {
        const auto* clock = dynamic_cast<const VirtualScheduler*>(&Scheduler::current());
        const QCoreApplication* app = QCoreApplication::instance();
        if ((clock && clock->inOffMainThreadTick()) || (app && QThread::currentThread() != app->thread()))
            readsOffMainThread += 1;
    }

    void addType(const QString& type)
    {
        if (!content.types.contains(type))
            content.types.append(type);
    }
};

} // namespace quorvel::test
