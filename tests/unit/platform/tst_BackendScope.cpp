/*
 * Checks the order in which a backend scope tears down: shared models first, then the installed
 * backends from last to first. The fakes and the model each append a word to one global list when
 * destroyed, so the list records the order. It outlives the scopes, and so each test clears it
 * before starting.
 */
#include "platform/BackendScope.h"
#include "support/TestRegistry.h"

#include <QStringList>
#include <QTest>

using namespace quorvel;

namespace {

QStringList gone;

struct DisplayLink {
    virtual ~DisplayLink() { gone << QStringLiteral("display"); }
};
struct HotKeys {
    virtual ~HotKeys() { gone << QStringLiteral("hot keys"); }
};
struct FakeDisplayLink final : DisplayLink {};
struct FakeHotKeys final : HotKeys {};

// A shared model on the hot keys, as HotKeyManager is: its destructor still needs the backend.
struct Model {
    // Asks the registry during destruction, so "model too late" in the list means that the hot
    // keys were uninstalled first.
    ~Model() { gone << (platform::isInstalled<HotKeys>() ? QStringLiteral("model") : QStringLiteral("model too late")); }
};

Model& sharedModel()
{
    // The factory runs when no instance exists yet: a second call in the same scope returns the
    // same object.
    return platform::sharedInstance<Model>([] { return std::make_unique<Model>(); });
}

} // namespace

class BackendScopeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theScopeReleasesSharedModelsThenUninstallsInReverse()
    {
        gone.clear();
        {
            platform::BackendScope scope;
            scope.install<DisplayLink>(std::make_unique<FakeDisplayLink>());
            scope.install<HotKeys>(std::make_unique<FakeHotKeys>());
            Model* first = &sharedModel();
            QCOMPARE(&sharedModel(), first); // one per process while the scope lives
            QVERIFY(gone.isEmpty());
        }
        QCOMPARE(gone, QStringList({"model", "hot keys", "display"}));
        QVERIFY(!platform::isInstalled<DisplayLink>());
        QVERIFY(!platform::isInstalled<HotKeys>());
    }

    void aSharedModelMadeAgainInANewScopeIsANewOne()
    {
        gone.clear();
        {
            platform::BackendScope scope;
            scope.install<HotKeys>(std::make_unique<FakeHotKeys>());
            sharedModel();
        }
        {
            platform::BackendScope scope;
            scope.install<HotKeys>(std::make_unique<FakeHotKeys>());
            sharedModel();
        }
        // A model kept from the first scope would not be destroyed again, and the second "model"
        // would be absent.
        QCOMPARE(gone, QStringList({"model", "hot keys", "model", "hot keys"}));
    }
};

QUORVEL_TEST(BackendScopeTest)
#include "tst_BackendScope.moc"
