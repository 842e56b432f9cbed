#include "platform/linux/XdgAutostartLoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace quorvel::platform::linux_backend {

namespace {
const QString kEntryFileName = QStringLiteral("quorvel.desktop");

// One argument of an Exec line: always quoted, with the characters that quoting reserves escaped,
// then the value escaping of the file format on top (a backslash doubles again), and "%" doubled
// so that it is not read as a field code.
QString execArgument(const QString& argument)
{
    QString quoted;
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QLatin1String("\\\\") + c;
        else if (c == QLatin1Char('\\'))
            quoted += QLatin1String("\\\\\\\\");
        else if (c == QLatin1Char('%'))
            quoted += QLatin1String("%%");
        else
            quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QByteArray entryText(const QString& executable)
{
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Quorvel\n"
                                        "Comment=Start Quorvel at login\n"
                                        "Exec=%1\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(execArgument(executable));
    return text.toUtf8();
}

// Whether the [Desktop Entry] group marks the entry as not to be started: Hidden=true, or the
// switch GNOME's startup-applications tool writes.
bool isSwitchedOff(const QByteArray& contents)
{
    bool inMainGroup = false;
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return true;
    }
    return false;
}
} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString autostartDirectory, QString executable)
    : directory_(std::move(autostartDirectory))
    , executable_(executable.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(executable))
{
}

std::unique_ptr<XdgAutostartLoginItem> XdgAutostartLoginItem::forCurrentUser()
{
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<XdgAutostartLoginItem>(QDir(configHome).filePath(QStringLiteral("autostart")));
}

QString XdgAutostartLoginItem::entryPath() const
{
    return QDir(directory_).filePath(kEntryFileName);
}

bool XdgAutostartLoginItem::isEnabled() const
{
    QFile entry(entryPath());
    if (!entry.open(QIODevice::ReadOnly))
        return false;
    // An autostart entry is a few lines; a huge file is not ours and is read only in part.
    constexpr qint64 kMaximumEntrySize = 64 * 1024;
    return !isSwitchedOff(entry.read(kMaximumEntrySize));
}

std::optional<QString> XdgAutostartLoginItem::registerItem()
{
    if (executable_.isEmpty() || hasControlCharacter(executable_))
        return QStringLiteral("the program's path cannot be written in an autostart entry");
    if (!QDir().mkpath(directory_))
        return QStringLiteral("could not create the folder %1").arg(directory_);
    QSaveFile entry(entryPath());
    if (!entry.open(QIODevice::WriteOnly))
        return QStringLiteral("could not write %1: %2").arg(entryPath(), entry.errorString());
    entry.write(entryText(executable_));
    if (!entry.commit())
        return QStringLiteral("could not write %1: %2").arg(entryPath(), entry.errorString());
    return std::nullopt;
}

std::optional<QString> XdgAutostartLoginItem::unregisterItem()
{
    QFile entry(entryPath());
    if (!entry.exists() || entry.remove())
        return std::nullopt;
    return QStringLiteral("could not remove %1: %2").arg(entryPath(), entry.errorString());
}

} // namespace quorvel::platform::linux_backend
