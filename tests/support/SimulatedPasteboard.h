#pragma once

#include "platform/Pasteboard.h"

#include <QStringList>

namespace quorvel::test {

// A clipboard that other programs "copy" to through the copy… helpers and the program reads and
// writes through the interface. Every change, from either side, moves the change count.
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
    QStringList types() const override { return content.types; }
    QList<QUrl> fileUrls() const override { return content.fileUrls; }
    std::optional<QString> text() const override { return content.text; }
    std::optional<platform::PasteboardImage> image() const override
    {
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
    int count = 0;
    int clears = 0; // how often the program emptied the clipboard

private:
    void addType(const QString& type)
    {
        if (!content.types.contains(type))
            content.types.append(type);
    }
};

} // namespace quorvel::test
