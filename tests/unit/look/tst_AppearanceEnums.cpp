#include "design/GlassIntensity.h"
#include "design/PanelLayout.h"
#include "design/WindowTheme.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quorvel;

namespace {
// The raw texts of every case, in order, after checking that each reads back as its own case and
// that a text differing only in letter case names none.
template <typename Enum, typename AllCases, typename Raw, typename FromRaw>
QStringList checkedRawTexts(AllCases allCases, Raw rawValue, FromRaw fromRawValue)
{
    QStringList texts;
    for (Enum value : allCases()) {
        const QString raw = rawValue(value);
        if (fromRawValue(raw) != std::optional<Enum>(value) || fromRawValue(raw.toUpper()))
            return {"mismatch at " + raw};
        texts << raw;
    }
    return texts;
}
} // namespace

class AppearanceEnumsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void casesAreListedInOrderAndReadBackExactly()
    {
        QCOMPARE((checkedRawTexts<GlassIntensity>(glassIntensity::allCases, glassIntensity::rawValue, glassIntensity::fromRawValue)),
                 QStringList({"light", "medium", "heavy"}));
        QCOMPARE((checkedRawTexts<WindowTheme>(windowTheme::allCases, windowTheme::rawValue, windowTheme::fromRawValue)),
                 QStringList({"system", "light", "dark"}));
        QCOMPARE((checkedRawTexts<PanelLayout>(panelLayout::allCases, panelLayout::rawValue, panelLayout::fromRawValue)),
                 QStringList({"columns", "focused"}));
        QVERIFY(!windowTheme::fromRawValue(" dark"));
        QVERIFY(!panelLayout::fromRawValue(""));
    }
};

QUORVEL_TEST(AppearanceEnumsTest)
#include "tst_AppearanceEnums.moc"
