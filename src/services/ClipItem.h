#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <variant>

namespace quorvel {

// One remembered copy. Immutable; its row texts are worked out once when it is made, so a long text
// is not rescanned on every redraw. Two items are equal when their ids are.
class ClipItem {
public:
    // What was copied. Texts compare exactly, images by their PNG bytes (not the thumbnail), file lists
    // element by element.
    class Kind {
    public:
        enum class Case { text, image, files };

        static Kind text(const QString& text) { return Kind(Value(text)); }
        static Kind image(const QImage& thumbnail, const QByteArray& pngData) { return Kind(Value(Image{thumbnail, pngData})); }
        static Kind files(const QList<QUrl>& urls) { return Kind(Value(urls)); }

        Case which() const { return static_cast<Case>(value_.index()); }
        const QString* textValue() const { return std::get_if<QString>(&value_); }
        const QImage* thumbnail() const;
        const QByteArray* pngData() const;
        const QList<QUrl>* fileUrls() const { return std::get_if<QList<QUrl>>(&value_); }

        bool operator==(const Kind& other) const;

    private:
        struct Image {
            QImage thumbnail;
            QByteArray pngData;
        };
        using Value = std::variant<QString, Image, QList<QUrl>>;
        explicit Kind(Value value) : value_(std::move(value)) {}
        Value value_;
    };

    // Texts longer than this (in UTF-16 units) are cut in the one-line preview; the text itself is kept.
    static constexpr int previewLength = 240;

    // A fresh id; `date` is when it was recorded.
    ClipItem(Kind kind, const QDateTime& date);

    const QUuid& id() const { return id_; }
    const Kind& kind() const { return kind_; }
    const QDateTime& date() const { return date_; }

    // The row's title: a text on one line with its white space collapsed, "Image 160×80", a file's
    // name or "3 files".
    const QString& preview() const { return preview_; }
    // The row's detail: "1 char", "12 chars" (as a person counts characters), "Image" or "Files".
    const QString& detail() const { return detail_; }

    bool operator==(const ClipItem& other) const { return id_ == other.id_; }

private:
    QUuid id_;
    Kind kind_;
    QDateTime date_;
    QString preview_;
    QString detail_;
};

// Whether a copied text is a web address worth a link symbol: "https://" or "http://" (exact case)
// followed by a host with a dot or "localhost", and no space.
bool looksLikeURL(const QString& text);

// `text` on one line: split at every run of white space, joined with single spaces, cut after
// `maximumLength` UTF-16 units (never inside a surrogate pair).
QString collapsedWhiteSpace(const QString& text, int maximumLength);

// Characters as a person counts them (grapheme clusters), not code units.
qsizetype visibleCharacterCount(const QString& text);

} // namespace quorvel
