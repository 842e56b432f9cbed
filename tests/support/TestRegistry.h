#pragma once

#include <QObject>

#include <functional>

namespace quorvel::test {

// Lets one area executable hold several Qt Test classes: each registers itself with QUORVEL_TEST and
// the shared main runs them all.
int registerTestClass(const char* name, std::function<QObject*()> factory);

} // namespace quorvel::test

#define QUORVEL_TEST(Class)                                                                           \
    static const int quorvelTestRegistration_##Class =                                               \
        ::quorvel::test::registerTestClass(#Class, [] { return static_cast<QObject*>(new Class); });
