/*
 * Feeds BackendModule::load candidates that cannot be used and checks how each is refused, then
 * checks the paths that candidatePaths proposes. A refusal means a null result and exactly one log
 * line, which the tests read through a CapturingLog installed before the call. The candidates are
 * made in a temporary folder, except for one real library that is already loaded in the process.
 */
#include "platform/Platform.h"
#include "platform/SystemLog.h"
#include "platform/linux/BackendModule.h"
#include "support/CapturingLog.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <dlfcn.h>

using namespace quorvel;
using platform::linux_backend::BackendModule;

namespace {

// A shared library every process has, which is not the backends module.
QString someOtherLibrary()
{
    // dladdr finds the loaded object that contains the address of fputs and gives its file name,
    // so no library path has to be written down here.
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&std::fputs), &info);
    return QString::fromLocal8Bit(info.dli_fname);
}

} // namespace

class BackendModuleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aModuleThatCannotBeUsedIsRefusedWithOneLogLine_data()
    {
        QTest::addColumn<QString>("content"); // written to the candidate; "(absent)": no file
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "(absent)" << "not found";
        // Ten characters repeated 40 times make 400 bytes, more than an ELF header takes, so the
        // loader gets as far as looking at the header and does not stop at the length.
        QTest::newRow("not a library") << QStringLiteral("#!/bin/sh\n").repeated(40) << "invalid ELF header";
        // The literal is in two pieces because E is a hex digit and would otherwise be read as
        // part of the \x7f escape. The file is these four bytes and nothing more.
        QTest::newRow("cut short") << "\x7f" "ELF" << "file too short";
        QTest::newRow("another library") << "(other)" << "no entry point";
    }
    void aModuleThatCannotBeUsedIsRefusedWithOneLogLine()
    {
        QFETCH(QString, content);
        QFETCH(QString, reason);
        auto* log = platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>());
        QTemporaryDir folder;
        QString candidate = folder.filePath(QLatin1String(BackendModule::fileName));
        if (content == QLatin1String("(other)")) {
            candidate = someOtherLibrary();
            QVERIFY(QFile::exists(candidate));
        } else if (content != QLatin1String("(absent)")) {
            QFile file(candidate);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.toUtf8());
        }

        QCOMPARE(BackendModule::load({candidate}), nullptr);
        QCOMPARE(log->lines.size(), 1);
        QVERIFY2(log->lines.first().contains(candidate), qPrintable(log->lines.first()));
        QVERIFY2(log->lines.first().contains(reason), qPrintable(log->lines.first()));
        QVERIFY2(log->lines.first().contains(QStringLiteral("no sound")), qPrintable(log->lines.first()));
    }

    // The first candidate that exists decides: a broken installed module is not passed over for another.
    void theFirstExistingCandidateDecides()
    {
        auto* log = platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>());
        QTemporaryDir folder;
        const QString broken = folder.filePath(QStringLiteral("broken.so"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a library");
        file.close();

        // The absent path is skipped without a log line and the broken file ends the search. A
        // second line, or one that names another path, would show that the search had gone on.
        QCOMPARE(BackendModule::load({folder.filePath(QStringLiteral("absent.so")), broken, someOtherLibrary()}), nullptr);
        QCOMPARE(log->lines.size(), 1);
        QVERIFY2(log->lines.first().contains(broken), qPrintable(log->lines.first()));
    }

    void theModuleIsLookedForBesideTheInstalledProgramThenInTheBuildTree()
    {
        const QStringList paths = BackendModule::candidatePaths(QStringLiteral("/opt/quorvel/bin"));
        QCOMPARE(paths.size(), 2);
        // Relative to bin, the installed path must begin with ../lib, so both ../lib/quorvel/ and
        // ../lib64/quorvel/ would pass.
        const QString installed = QDir(QStringLiteral("/opt/quorvel/bin")).relativeFilePath(paths[0]);
        QVERIFY2(installed.startsWith(QStringLiteral("../lib")), qPrintable(installed));
        QVERIFY2(installed.endsWith(QStringLiteral("/quorvel/quorvel-backends.so")), qPrintable(installed));
        QVERIFY2(QDir::isAbsolutePath(paths[1]) && paths[1].endsWith(QStringLiteral("/quorvel-backends.so")), qPrintable(paths[1]));
        QVERIFY(!paths[1].startsWith(QStringLiteral("/opt/quorvel")));
    }
};

QUORVEL_TEST(BackendModuleTest)
#include "tst_BackendModule.moc"
