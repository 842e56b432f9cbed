// Input for end-to-end tests under a headless Wayland compositor, which has no input devices of its
// own: a wlroots virtual pointer where the compositor offers one (sway), else KWin's fake input.
// Commands are read line by line from standard input:
//   move X Y     the pointer to (X, Y) in the layout of the first output
//   down | up    the left button
//   click X Y    move, then press and release
//   key CODE     press and release a key by its evdev code (KWin only; sway's clients get wtype)
// The Nth command is acknowledged with "ok N" on standard output once the compositor has it ("failed
// N" when it cannot be done), so a test waits for the effect of exactly the commands it sent. The device stays while the program runs: a
// seat that loses its last pointer sends leave events of its own.

#include "fake-input-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr uint32_t leftButton = 0x110; // BTN_LEFT

struct Globals {
    wl_seat* seat = nullptr;
    wl_output* output = nullptr;
    zwlr_virtual_pointer_manager_v1* wlroots = nullptr;
    org_kde_kwin_fake_input* kwin = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

class Device {
public:
    virtual ~Device() = default;
    virtual void move(uint32_t x, uint32_t y) = 0;
    virtual void button(bool pressed) = 0;
    // False where the device has no keyboard.
    virtual bool key(uint32_t code) = 0;
};

class WlrootsPointer final : public Device {
public:
    WlrootsPointer(const Globals& globals)
        : pointer_(zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.wlroots, globals.seat))
        , width_(static_cast<uint32_t>(globals.width))
        , height_(static_cast<uint32_t>(globals.height))
    {
    }
    ~WlrootsPointer() override { zwlr_virtual_pointer_v1_destroy(pointer_); }

    void move(uint32_t x, uint32_t y) override
    {
        zwlr_virtual_pointer_v1_motion_absolute(pointer_, ++stamp_, x, y, width_, height_);
        zwlr_virtual_pointer_v1_frame(pointer_);
    }
    void button(bool pressed) override
    {
        zwlr_virtual_pointer_v1_button(pointer_, ++stamp_, leftButton,
                                       pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer_);
    }
    bool key(uint32_t) override { return false; }

private:
    zwlr_virtual_pointer_v1* pointer_;
    uint32_t width_;
    uint32_t height_;
    uint32_t stamp_ = 0;
};

class KWinFakeInput final : public Device {
public:
    explicit KWinFakeInput(org_kde_kwin_fake_input* input)
        : input_(input)
    {
        org_kde_kwin_fake_input_authenticate(input_, "Quorvel tests", "end-to-end tests");
    }

    void move(uint32_t x, uint32_t y) override
    {
        org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_int(static_cast<int>(x)),
                                                        wl_fixed_from_int(static_cast<int>(y)));
    }
    void button(bool pressed) override
    {
        org_kde_kwin_fake_input_button(input_, leftButton,
                                       pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    }
    bool key(uint32_t code) override
    {
        org_kde_kwin_fake_input_keyboard_key(input_, code, WL_KEYBOARD_KEY_STATE_PRESSED);
        org_kde_kwin_fake_input_keyboard_key(input_, code, WL_KEYBOARD_KEY_STATE_RELEASED);
        return true;
    }

private:
    org_kde_kwin_fake_input* input_;
};

void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                    int32_t)
{
}

void outputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        globals->width = width;
        globals->height = height;
    }
}

void outputDone(void*, wl_output*) {}
void outputScale(void*, wl_output*, int32_t) {}

// Bound at version 2: the name and description events never come.
const wl_output_listener outputListener = {outputGeometry, outputMode, outputDone, outputScale, nullptr, nullptr};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* globals = static_cast<Globals*>(data);
    if (!std::strcmp(interface, wl_seat_interface.name) && !globals->seat) {
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (!std::strcmp(interface, wl_output_interface.name) && !globals->output) {
        globals->output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(globals->output, &outputListener, globals);
    } else if (!std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name)) {
        globals->wlroots = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (!std::strcmp(interface, org_kde_kwin_fake_input_interface.name) && version >= 4) {
        globals->kwin = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    }
}

void globalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {global, globalRemove};

std::unique_ptr<Device> deviceFor(const Globals& globals)
{
    if (globals.wlroots && globals.seat && globals.width > 0 && globals.height > 0)
        return std::make_unique<WlrootsPointer>(globals);
    if (globals.kwin)
        return std::make_unique<KWinFakeInput>(globals.kwin);
    return nullptr;
}

// False for a line that is not a command the device can carry out.
bool run(const std::string& line, Device& device)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    uint32_t x = 0;
    uint32_t y = 0;
    if (verb == "move" || verb == "click") {
        if (!(words >> x >> y))
            return false;
        device.move(x, y);
        if (verb == "click") {
            device.button(true);
            device.button(false);
        }
        return true;
    }
    if (verb == "down" || verb == "up") {
        device.button(verb == "down");
        return true;
    }
    if (verb == "key" && words >> x)
        return device.key(x);
    return false;
}

} // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::cerr << "wayland_input: no Wayland display" << std::endl;
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    // The second round trip delivers the output's modes.
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    std::unique_ptr<Device> device = deviceFor(globals);
    if (!device) {
        std::cerr << "wayland_input: the compositor offers neither a virtual pointer nor fake input" << std::endl;
        return 2;
    }
    wl_display_roundtrip(display);
    std::cout << "ready" << std::endl;

    std::string line;
    int done = 0;
    while (std::getline(std::cin, line)) {
        ++done;
        if (!run(line, *device)) {
            std::cout << "failed " << done << ": cannot carry out " << line << std::endl;
            continue;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::cerr << "wayland_input: the compositor went away" << std::endl;
            return 3;
        }
        std::cout << "ok " << done << std::endl;
    }
    device.reset();
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
