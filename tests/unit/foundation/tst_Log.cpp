/*
 * Checks which lines log::write passes to the system log and how Qt's category filter rules gate
 * them. Each test starts with a fresh capturing log and ends with the rules cleared, because they
 * are global to the process and would leak into later tests.
 */
#include "foundation/Log.h"
#include "platform/Platform.h"
#include "support/CapturingLog.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quorvel;

class LogTest : public QObject {
    Q_OBJECT
    test::CapturingLog* log = nullptr;

private Q_SLOTS:
    void init() { log = platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>()); }
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void linesAreWrittenByDefaultAndDebugOutputIsOff()
    {
        log::write(lcMedia, QStringLiteral("media adapter stream exited (status 1)"));
        QCOMPARE(log->lines, QStringList{"Quorvel: media adapter stream exited (status 1)"});
        QVERIFY(!lcMedia().isDebugEnabled());
    }

    void oneAreaCanBeSilencedOrMadeVerboseAlone()
    {
        // Each rule names one level of one area; lcApp is in neither, so its debug output stays
        // off.
        QLoggingCategory::setFilterRules(QStringLiteral("quorvel.media.info=false\nquorvel.notch.debug=true"));
        log::write(lcMedia, QStringLiteral("silenced"));
        log::write(lcNotch, QStringLiteral("could not register ⌃⌥N"));
        QCOMPARE(log->lines, QStringList{"Quorvel: could not register ⌃⌥N"});
        QVERIFY(lcNotch().isDebugEnabled());
        QVERIFY(!lcApp().isDebugEnabled());
    }
};

QUORVEL_TEST(LogTest)
#include "tst_Log.moc"
