/*
 * Builds on disk what the media adapter engine looks for, a resources folder with a script and a
 * library, all below one temporary root that is removed with the fixture.
 */
#include "AdapterFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace quorvel::test {

void writeFile(const QString& path, const QByteArray& content)
{
    // Opening a file does not create its parent folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(content);
}

AdapterFixture::AdapterFixture()
{
    QDir().mkpath(resourcesDir());
}

QString AdapterFixture::installedLibraryPath() const
{
    // The place of the engine's own copy, where tests inspect it or plant an older one.
    return dataDir() + QStringLiteral("/Quorvel/MediaRemoteAdapter.framework/MediaRemoteAdapter");
}

void AdapterFixture::writeScript(const QString& getBody, const QString& streamBody) const
{
    // All three values go in with one arg() call, so a percent sign and digit inside a Perl body
    // is not taken for a placeholder.
    const QString script = QStringLiteral(
                               "use strict; use warnings;\n"
                               "$| = 1;\n"
                               "my ($framework, $mode) = @ARGV;\n"
                               "my $root = '%1';\n"
                               "if ($mode eq 'get') { %2 }\n"
                               "if ($mode eq 'stream') { %3 }\n"
                               "exit 0;\n")
                               .arg(root_.path(), getBody, streamBody);
    writeFile(scriptPath(), script.toUtf8());
}

void AdapterFixture::writeLibrary(const QByteArray& content) const
{
    writeFile(libraryPath(), content);
}

void AdapterFixture::writeQuietAdapter() const
{
    writeScript(QStringLiteral("exit 0;"), QString());
    writeLibrary("library");
}

} // namespace quorvel::test
