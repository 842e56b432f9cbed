#pragma once

#include "platform/Pasteboard.h"

namespace quorvel::platform::linux_backend {

// A clipboard that never holds anything: its change count never moves, so a poll never reads, and
// writes are dropped. Stands in until the clipboard is watched for real.
class EmptyPasteboard final : public Pasteboard {
public:
    int changeCount() const override { return 0; }
    QStringList types() const override { return {}; }
    QList<QUrl> fileUrls() const override { return {}; }
    std::optional<QString> text() const override { return std::nullopt; }
    std::optional<QByteArray> imagePngData() const override { return std::nullopt; }
    void clearContents() override {}
    void writeText(const QString&) override {}
    void writePngData(const QByteArray&) override {}
    void writeFileUrls(const QList<QUrl>&) override {}
};

} // namespace quorvel::platform::linux_backend
