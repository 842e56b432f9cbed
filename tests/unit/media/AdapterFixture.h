#pragma once

#include "services/MediaAdapterEngine.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace quorvel::test {

// A resources folder holding a stand-in adapter script and library, and an empty data folder, in a
// temporary directory.
class AdapterFixture {
public:
    AdapterFixture();

    QString resourcesDir() const { return root_.filePath(QStringLiteral("resources")); }
    QString dataDir() const { return root_.filePath(QStringLiteral("data")); }
    QString scriptPath() const { return resourcesDir() + QStringLiteral("/mediaremote-adapter.pl"); }
    QString libraryPath() const { return resourcesDir() + QStringLiteral("/MediaRemoteAdapterLib.dat"); }
    QString installedLibraryPath() const;
    QString path(const QString& name) const { return root_.filePath(name); }
    MediaAdapterEngine::Locations locations() const { return {resourcesDir(), dataDir()}; }

    // The stand-in adapter: `getBody` is the Perl run for the self-test, `streamBody` for the stream.
    // Both see $framework and $root (the fixture's folder); output is unbuffered.
    void writeScript(const QString& getBody, const QString& streamBody) const;
    void writeLibrary(const QByteArray& content) const;
    // An adapter whose self-test passes and that streams nothing, with a small library.
    void writeQuietAdapter() const;

private:
    QTemporaryDir root_;
};

void writeFile(const QString& path, const QByteArray& content);

} // namespace quorvel::test
