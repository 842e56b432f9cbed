#pragma once

#include <QString>

#include <cstddef>

namespace quorvel {

// Marks a text as a system symbol name ("bolt.fill"_sym). Every symbol the program draws is written
// this way, so a test can find each one in the sources and check that the catalogue can draw it.
inline QString operator""_sym(const char* name, std::size_t length)
{
    return QString::fromLatin1(name, static_cast<qsizetype>(length));
}

} // namespace quorvel
