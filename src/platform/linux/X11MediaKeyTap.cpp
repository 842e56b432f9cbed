/*
 * Grabs the media keys for one tap at a time and turns their presses and releases into
 * system-defined events for that tap's callback. The caller owns the Tap; it and its
 * X11MediaKeyTap point at each other, and whichever is destroyed first clears the other's pointer.
 * Grabs last while the tap is enabled: createSessionEventTap takes them, setEnabled drops or
 * retakes them, and either destructor releases what is still held. keys_ and lockMask_ are set by
 * grabKeys and read again for the release.
 */
#include "platform/linux/X11MediaKeyTap.h"

#include "platform/linux/X11Connection.h"

#include <QCoreApplication>

#include <X11/XF86keysym.h>

namespace quorvel::platform::linux_backend {

namespace {

struct KeyRow {
    std::uint32_t keysym;
    int mediaKeyCode;
    bool brightness;
};
constexpr KeyRow kKeyRows[] = {
    {XF86XK_AudioRaiseVolume, 0, false},
    {XF86XK_AudioLowerVolume, 1, false},
    {XF86XK_MonBrightnessUp, 2, true},
    {XF86XK_MonBrightnessDown, 3, true},
    {XF86XK_AudioMute, 7, false},
};

// Plain, and with the modifiers of the fine steps (Shift and Alt together) and each alone.
constexpr std::uint16_t kModifierSets[] = {0, XCB_MOD_MASK_SHIFT, XCB_MOD_MASK_1, XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1};

constexpr qint16 kAuxiliaryControlButtons = 8;
constexpr qint64 kKeyDown = 10;
constexpr qint64 kKeyUp = 11;

// Carries over only Shift and Alt, the modifiers that occur in kModifierSets; lock bits and
// pointer buttons in the state are dropped.
Qt::KeyboardModifiers qtModifiers(std::uint16_t state)
{
    Qt::KeyboardModifiers modifiers;
    if (state & XCB_MOD_MASK_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (state & XCB_MOD_MASK_1)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

} // namespace

// The handle given to the caller, which may outlive its owner. owner_ is null from then on, and
// setEnabled and the destructor do nothing.
class X11MediaKeyTap::Tap final : public EventTap {
public:
    Tap(X11MediaKeyTap& owner, TapCallback callback)
        : owner_(&owner)
        , callback_(std::move(callback))
    {
    }
    ~Tap() override
    {
        if (!owner_)
            return;
        // A disabled tap has already given its keys back, so only an enabled one releases them.
        if (enabled_)
            owner_->releaseKeys();
        owner_->tap_ = nullptr;
    }

    void setEnabled(bool enabled) override
    {
        if (!owner_ || enabled == enabled_)
            return;
        // The outcome of the grab becomes the state: if another client holds a key, the tap stays
        // disabled and a later call can try again.
        if (enabled)
            enabled_ = owner_->grabKeys();
        else {
            owner_->releaseKeys();
            enabled_ = false;
        }
    }
    bool isEnabled() const override { return enabled_; }

    void deliver(const TapEvent& event) const { callback_(event); }
    void forgetOwner() { owner_ = nullptr; }

private:
    X11MediaKeyTap* owner_;
    TapCallback callback_;
    bool enabled_ = true; // made only once the keys are grabbed
};

std::unique_ptr<X11MediaKeyTap> X11MediaKeyTap::onApplicationConnection(Keys keys)
{
    xcb_connection_t* connection = applicationConnection();
    auto tap = std::make_unique<X11MediaKeyTap>(connection, X11KeyGrabber::firstRootWindow(connection), keys);
    if (connection) {
        QCoreApplication::instance()->installNativeEventFilter(tap.get());
        tap->filtering_ = true;
    }
    return tap;
}

X11MediaKeyTap::X11MediaKeyTap(xcb_connection_t* connection, xcb_window_t rootWindow, Keys keys)
    : grabber_(connection, rootWindow)
    , wanted_(keys)
{
}

X11MediaKeyTap::~X11MediaKeyTap()
{
    if (filtering_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    // The caller still holds the tap here. Its grabs are released and the link is cut, so that its
    // own destructor won't reach into this destroyed object.
    if (tap_) {
        if (tap_->isEnabled())
            releaseKeys();
        tap_->forgetOwner();
    }
}

std::unique_ptr<EventTap> X11MediaKeyTap::createSessionEventTap(quint64 eventMask, TapCallback callback)
{
    // grabKeys comes last because it has effects: a request refused by the earlier tests must
    // neither take keys nor overwrite the keys_ of an existing tap.
    if (tap_ || !(eventMask & eventMaskBit(TapEventType::systemDefined)) || !grabKeys())
        return nullptr;
    auto tap = std::make_unique<Tap>(*this, std::move(callback));
    tap_ = tap.get();
    return tap;
}

bool X11MediaKeyTap::canHoldKeys()
{
    if (tap_ && tap_->isEnabled())
        return true;
    // No enabled tap exists at this point, so the trial may overwrite keys_ and clear it again.
    if (!grabKeys())
        return false;
    releaseKeys();
    return true;
}

bool X11MediaKeyTap::grabKeys()
{
    if (!grabber_.hasDisplay())
        return false;
    // Rebuilt on each grab, so a changed layout is picked up, and filled before combinations()
    // reads it.
    keys_.clear();
    for (const KeyRow& row : kKeyRows) {
        if (row.brightness && wanted_ != Keys::soundAndBrightness)
            continue;
        // A keyboard without the key simply has nothing to grab there.
        if (const xcb_keycode_t keycode = grabber_.keycode(row.keysym))
            keys_.push_back({keycode, row.mediaKeyCode});
    }
    lockMask_ = grabber_.lockMask();
    // All or nothing: one refused key fails the whole set. With none of the keys on the keyboard
    // the set is empty, and grabbing nothing counts as success.
    if (grabber_.grab(combinations(), lockMask_) == 0)
        return true;
    keys_.clear();
    return false;
}

void X11MediaKeyTap::releaseKeys()
{
    // combinations() is built from keys_, so the ungrab has to come before the clearing. lockMask_
    // is still the value used for the grab.
    grabber_.ungrab(combinations(), lockMask_);
    keys_.clear();
}

std::vector<X11KeyGrabber::Combination> X11MediaKeyTap::combinations() const
{
    std::vector<X11KeyGrabber::Combination> result;
    // Five keys with four modifier sets make 20 combinations; a lock mask of two bits turns these
    // into 80 grabs.
    for (const Key& key : keys_)
        for (std::uint16_t modifiers : kModifierSets)
            result.push_back({key.keycode, modifiers});
    return result;
}

const X11MediaKeyTap::Key* X11MediaKeyTap::keyFor(xcb_keycode_t keycode) const
{
    for (const Key& key : keys_)
        if (key.keycode == keycode)
            return &key;
    return nullptr;
}

bool X11MediaKeyTap::handleEvent(const xcb_generic_event_t* event)
{
    // Key events still queued when the tap was disabled are left to others.
    if (!event || !tap_ || !tap_->isEnabled())
        return false;
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Press and release share one layout.
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->event != grabber_.rootWindow())
        return false;
    const Key* grabbed = keyFor(key->detail);
    if (!grabbed)
        return false;
    const qint64 state = type == XCB_KEY_PRESS ? kKeyDown : kKeyUp;
    // Packs the key code above bit 16 and the up or down state above bit 8: pressing mute gives (7
    // << 16) | (10 << 8) = 0x70a00, and releasing it 0x70b00.
    const SystemDefinedEvent fields{kAuxiliaryControlButtons, (qint64(grabbed->mediaKeyCode) << 16) | (state << 8),
                                    qtModifiers(key->state)};
    // The grab has already taken the key from everyone else, so the verdict cannot change anything.
    tap_->deliver(TapEvent{TapEventType::systemDefined, fields});
    return true;
}

bool X11MediaKeyTap::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    Q_UNUSED(result);
    // Other event types carry a different message structure, so they must be turned away before
    // the cast.
    if (eventType != "xcb_generic_event_t")
        return false;
    return handleEvent(static_cast<const xcb_generic_event_t*>(message));
}

} // namespace quorvel::platform::linux_backend
