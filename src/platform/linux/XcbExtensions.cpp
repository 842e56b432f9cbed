/*
 * Looks up functions of three xcb libraries at run time and hands them out as tables of pointers.
 * Each accessor builds its table once, in a function-local static: `entry` ties a symbol name to a
 * table member, `open` fills the members through those references, and `tableOf` turns the outcome
 * into a pointer, null on failure. A failure is kept just like a success, so it is not tried
 * again.
 */
#include "platform/linux/XcbExtensions.h"

#include "foundation/Log.h"

#include <optional>

#include <dlfcn.h>

namespace quorvel::platform::linux_backend {

namespace {

// One entry point of a library, and where its address goes.
template <typename Pointer>
struct Entry {
    const char* name;
    Pointer& into;

    bool resolveIn(void* library) const
    {
        into = reinterpret_cast<Pointer>(dlsym(library, name));
        return into != nullptr;
    }
};

// Under X11 the library is already loaded, so this only takes another reference to it. A library
// that fails stays unused: what it resolved so far is dropped with the table.
template <typename Table, typename... Entries>
std::optional<Table> open(const char* soname, const Table& table, Entries... entries)
{
    // The handle stays open, since the addresses in the table hold only while the library is
    // loaded.
    void* library = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    // The entries write into the object that `table` refers to, so the copy returned here is
    // already filled. The fold stops at the first missing name, which is the one dlerror() then
    // reports.
    if (library && (entries.resolveIn(library) && ...))
        return table;
    log::write(lcNotch, QStringLiteral("%1 not usable (%2): going without that X extension.")
                            .arg(QString::fromLatin1(soname), QString::fromLocal8Bit(dlerror())));
    return std::nullopt;
}

template <typename Pointer>
Entry<Pointer> entry(const char* name, Pointer& into)
{
    return {name, into};
}

template <typename Table>
const Table* tableOf(const std::optional<Table>& table)
{
    return table ? &*table : nullptr;
}

} // namespace

const XcbExtensions::Shape* XcbExtensions::shape()
{
    static const std::optional<Shape> calls = [] {
        Shape t{};
        return open("libxcb-shape.so.0", t, entry("xcb_shape_mask", t.mask), entry("xcb_shape_rectangles", t.rectangles));
    }();
    return tableOf(calls);
}

const XcbExtensions::KeySymbols* XcbExtensions::keySymbols()
{
    static const std::optional<KeySymbols> calls = [] {
        KeySymbols t{};
        return open("libxcb-keysyms.so.1", t, entry("xcb_key_symbols_alloc", t.alloc),
                    entry("xcb_key_symbols_free", t.free), entry("xcb_key_symbols_get_keycode", t.keycode));
    }();
    return tableOf(calls);
}

const XcbExtensions::XFixes* XcbExtensions::xfixes()
{
    static const std::optional<XFixes> calls = [] {
        XFixes t{};
        // `xcb_xfixes_id` is a data object, not a function: dlsym() yields the address of the
        // extension record itself.
        return open("libxcb-xfixes.so.0", t, entry("xcb_xfixes_id", t.id),
                    entry("xcb_xfixes_query_version", t.queryVersion),
                    entry("xcb_xfixes_query_version_reply", t.queryVersionReply),
                    entry("xcb_xfixes_select_selection_input", t.selectSelectionInput));
    }();
    return tableOf(calls);
}

} // namespace quorvel::platform::linux_backend
