#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace quorvel::platform::linux_backend {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// A reply from xcb, which the caller frees with free().
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Every request goes out before the first reply is awaited, so the names cost one round trip. A name
// the server does not answer for is XCB_NONE.
template <size_t N>
std::array<uint32_t, N> internAtoms(xcb_connection_t* connection, const std::array<const char*, N>& names)
{
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    for (size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(names[i])), names[i]);
    std::array<uint32_t, N> atoms;
    for (size_t i = 0; i < N; ++i) {
        XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = atom ? atom->atom : XCB_NONE;
    }
    return atoms;
}

} // namespace quorvel::platform::linux_backend
