#pragma once

#include <xcb/shape.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xfixes.h>

namespace quorvel::platform::linux_backend {

// The calls the backends make into three xcb extension libraries (SHAPE, key symbols, XFixes), found
// at their first use in the copies Qt's xcb platform plugin has already loaded, instead of being
// linked into the program: every library the program links joins the scope that each symbol lookup
// of the start walks, and these three made the start about 1 M instructions dearer before `main`.
// Each table is null when its library cannot be loaded (one log line); the caller then does without
// the extension, as when the X server lacks it. Main thread only.
class XcbExtensions {
public:
    struct Shape {
        decltype(&xcb_shape_mask) mask;
        decltype(&xcb_shape_rectangles) rectangles;
    };
    struct KeySymbols {
        decltype(&xcb_key_symbols_alloc) alloc;
        decltype(&xcb_key_symbols_free) free;
        decltype(&xcb_key_symbols_get_keycode) keycode;
    };
    struct XFixes {
        xcb_extension_t* id;
        decltype(&xcb_xfixes_query_version) queryVersion;
        decltype(&xcb_xfixes_query_version_reply) queryVersionReply;
        decltype(&xcb_xfixes_select_selection_input) selectSelectionInput;
    };

    static const Shape* shape();
    static const KeySymbols* keySymbols();
    static const XFixes* xfixes();
};

} // namespace quorvel::platform::linux_backend
