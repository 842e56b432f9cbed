/*
 * Checks the lifetimes that platform::BackendScope gives to backends and to the shared models
 * built on them. Small fake types append their name to one list when they are destroyed, so after
 * a scope closes the list shows who went and in what order. The tests open a scope in an inner
 * block, install or ask for things inside it, and compare the list after the closing brace.
 */
#include "platform/BackendScope.h"
#include "support/TestRegistry.h"

#include <QStringList>
#include <QTest>

using namespace quorvel;

namespace {

// Entries stay from one test to the next, so each test clears the list before it opens a scope.
QStringList gone;

struct DisplayLink {
    // The note is made in the base class, so the fakes below need no code of their own. The
    // destructor is virtual because backends are installed under the interface type.
    virtual ~DisplayLink() { gone << QStringLiteral("display"); }
};
struct HotKeys {
    virtual ~HotKeys() { gone << QStringLiteral("hot keys"); }
};
struct FakeDisplayLink final : DisplayLink {};
struct FakeHotKeys final : HotKeys {};
struct Tray {
    virtual ~Tray() { gone << QStringLiteral("tray"); }
};
struct FakeTray final : Tray {};

// A shared model on the hot keys, as HotKeyManager is: its destructor still needs the backend.
struct Model {
    ~Model() { gone << (platform::isInstalled<HotKeys>() ? QStringLiteral("model") : QStringLiteral("model too late")); }
};

Model& sharedModel()
{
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
        // The model goes first although it was made last and not installed by the scope. The
        // backends follow, last installed first.
        QCOMPARE(gone, QStringList({"model", "hot keys", "display"}));
        QVERIFY(!platform::isInstalled<DisplayLink>());
        QVERIFY(!platform::isInstalled<HotKeys>());
    }

    // Made when first asked for, once, whatever the order of asking; gone in the reverse order of
    // installation; never made if never asked for.
    void aBackendInstalledOnFirstUseIsMadeWhenAskedForAndGoesInItsPlace()
    {
        gone.clear();
        QStringList made;
        {
            platform::BackendScope scope;
            scope.installOnFirstUse<DisplayLink>([&made] {
                made << QStringLiteral("display");
                return std::make_unique<FakeDisplayLink>();
            });
            // Nothing below asks for the tray, so its name must appear neither in made nor in
            // gone.
            scope.installOnFirstUse<Tray>([&made] {
                made << QStringLiteral("tray");
                return std::make_unique<FakeTray>();
            });
            scope.installOnFirstUse<HotKeys>([&made] {
                made << QStringLiteral("hot keys");
                return std::make_unique<FakeHotKeys>();
            });
            QVERIFY(platform::isInstalled<DisplayLink>());
            QVERIFY(platform::isInstalled<HotKeys>());
            QVERIFY(made.isEmpty()); // asking whether there is one makes none

            HotKeys* keys = &platform::get<HotKeys>();
            QCOMPARE(made, QStringList({"hot keys"}));
            QCOMPARE(&platform::get<HotKeys>(), keys);
            platform::get<DisplayLink>();
            QCOMPARE(made, QStringList({"hot keys", "display"}));
            QVERIFY(gone.isEmpty());
        }
        // The display was made after the hot keys but installed before them. Going by the order of
        // making would give display first, so this list proves that the order of installation
        // counts.
        QCOMPARE(gone, QStringList({"hot keys", "display"}));
        QCOMPARE(made, QStringList({"hot keys", "display"}));
        QVERIFY(!platform::isInstalled<DisplayLink>());
        QVERIFY(!platform::isInstalled<Tray>());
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
        // If the first scope's model had lived on, the list would hold one model, not two, and the
        // second scope would have handed out an object whose backend was gone.
        QCOMPARE(gone, QStringList({"model", "hot keys", "model", "hot keys"}));
    }
};

QUORVEL_TEST(BackendScopeTest)
#include "tst_BackendScope.moc"
