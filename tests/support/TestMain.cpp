/*
 * Gathers Qt Test classes registered during static initialisation, then runs each in turn under
 * one QApplication.
 */
#include "support/TestRegistry.h"

#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

namespace quorvel::test {

namespace {
struct Registered {
    const char* name;
    std::function<QObject*()> factory;
};

std::vector<Registered>& registry()
{
    // Function-local, so the first registration constructs it, whatever order the translation
    // units initialise in.
    static std::vector<Registered> classes;
    return classes;
}
} // namespace

int registerTestClass(const char* name, std::function<QObject*()> factory)
{
    registry().push_back({name, std::move(factory)});
    return static_cast<int>(registry().size());
}

} // namespace quorvel::test

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorvel"));
    int failures = 0;
    for (const auto& entry : quorvel::test::registry()) {
        std::unique_ptr<QObject> instance(entry.factory());
        failures += QTest::qExec(instance.get(), argc, argv);
    }
    // Collapsed to 0 or 1, since an exit status can wrap a larger sum.
    return failures == 0 ? 0 : 1;
}
