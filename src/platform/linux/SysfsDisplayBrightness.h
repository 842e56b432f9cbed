#pragma once

#include "platform/DisplayBrightness.h"

#include <QDBusConnection>
#include <QString>

#include <memory>

namespace quorvel::platform::linux_backend {

// The main display's backlight under /sys/class/backlight: read from its "brightness" and
// "max_brightness" files, written through logind's SetBrightness on the user's session, which needs
// no root. The backlight is chosen once, at construction: a firmware one before a platform one before a
// raw one, then by name. Without a backlight (a desktop monitor) there are no brightness functions at
// all. A level sent to logind is what reads answer until logind replies, so the readout does not jump
// back meanwhile; a refusal leaves the file as it was, and reads tell the truth again. Made without a
// bus, it answers every write with `noBus` until it is given one (`useBus`): the program gives it the
// system bus after the panel's first frame, so the start does not wait for that connection.
class SysfsDisplayBrightness final : public DisplayBrightness {
public:
    static inline const QString systemRoot = QStringLiteral("/sys/class/backlight");
    static inline const QString logindService = QStringLiteral("org.freedesktop.login1");
    static inline const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");
    static inline const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
    static constexpr qint32 unreadable = -1;
    static constexpr qint32 noBus = -2;

    explicit SysfsDisplayBrightness(const QString& root = systemRoot);
    SysfsDisplayBrightness(const QString& root, QDBusConnection bus);
    ~SysfsDisplayBrightness() override;

    // The bus the writes go to logind over, from now on.
    void useBus(QDBusConnection bus) { bus_ = std::move(bus); }

    // The backlight's folder name, empty when there is none.
    QString backlight() const { return device_; }
    bool hasBacklight() const { return !device_.isEmpty(); }

    std::optional<BacklightFunctions> openBacklightLibrary() override;
    std::optional<UserBrightnessFunctions> openUserBrightnessLibrary() override { return std::nullopt; }
    DisplayID mainDisplayID() const override { return 1; }

private:
    struct Pending;

    qint32 read(float& level) const;
    qint32 write(float level);
    std::optional<int> readNumber(const QString& file) const;

    QString root_;
    QString device_;
    QDBusConnection bus_{QString()};
    std::shared_ptr<Pending> pending_;
};

} // namespace quorvel::platform::linux_backend
