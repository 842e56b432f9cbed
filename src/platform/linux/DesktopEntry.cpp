#include "platform/linux/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

namespace quorvel::platform::linux_backend {

namespace {

// A .desktop file larger than this is not an application entry worth reading.
constexpr qint64 maxEntryBytes = 256 * 1024;

QStringList environmentPaths(const char* variable, const QString& fallback)
{
    QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        value = fallback;
    QStringList paths;
    for (const QString& path : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(path))
            paths.append(path);
    }
    return paths;
}

// Longer than a file name may be on Linux, an id names no installed entry; the bound also keeps the
// lookup small whatever a player sends.
constexpr qsizetype maxIdLength = 255;

// A relative path stays inside its folder only if no segment is empty, "." or "..".
bool staysInside(const QString& relativePath)
{
    for (const QStringView segment : QStringView(relativePath).split(QLatin1Char('/'))) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    }
    return true;
}

// Finds `id` in one folder: "a-b-c" may be "a-b-c.desktop", "a/b-c.desktop" or "a/b/c.desktop". Each
// dash turned into a slash needs the folder before it, so the walk stops at the first missing one.
std::optional<QString> findIn(const QString& dir, const QString& id)
{
    QString relative = id;
    qsizetype dash = 0;
    while (true) {
        const QString path = dir + QLatin1Char('/') + relative + QStringLiteral(".desktop");
        if (staysInside(relative) && QFileInfo(path).isFile())
            return path;
        dash = relative.indexOf(QLatin1Char('-'), dash + 1);
        if (dash < 0)
            return std::nullopt;
        relative[dash] = QLatin1Char('/');
        const QString folder = relative.left(dash);
        if (!staysInside(folder) || !QFileInfo(dir + QLatin1Char('/') + folder).isDir())
            return std::nullopt;
    }
}

// Locale keys in order of preference: "de_AT", "de".
QStringList localeSuffixes()
{
    const QString full = QLocale().name();
    QStringList suffixes{full};
    const qsizetype underscore = full.indexOf(QLatin1Char('_'));
    if (underscore > 0)
        suffixes.append(full.left(underscore));
    return suffixes;
}

QString unescape(const QString& value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            result.append(value[i]);
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': result.append(QLatin1Char(' ')); break;
        case 'n': result.append(QLatin1Char('\n')); break;
        case 't': result.append(QLatin1Char('\t')); break;
        case 'r': result.append(QLatin1Char('\r')); break;
        default: result.append(next); break;
        }
    }
    return result;
}

// The key-value pairs of the [Desktop Entry] group; nullopt when the file has no such group.
std::optional<QHash<QString, QString>> mainGroup(const QByteArray& contents)
{
    QHash<QString, QString> values;
    bool inGroup = false;
    bool sawGroup = false;
    for (const QByteArray& rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            sawGroup = sawGroup || inGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inGroup || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!values.contains(key))
            values.insert(key, unescape(line.mid(equals + 1).trimmed()));
    }
    if (!sawGroup)
        return std::nullopt;
    return values;
}

QString localized(const QHash<QString, QString>& values, const QString& key)
{
    for (const QString& suffix : localeSuffixes()) {
        const QString value = values.value(key + QLatin1Char('[') + suffix + QLatin1Char(']'));
        if (!value.isEmpty())
            return value;
    }
    return values.value(key);
}

} // namespace

QStringList DesktopEntry::applicationDirectories()
{
    QStringList dirs;
    const QStringList dataHome = environmentPaths("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    const QStringList dataDirs = environmentPaths("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& base : dataHome + dataDirs)
        dirs.append(base + QStringLiteral("/applications"));
    return dirs;
}

std::optional<DesktopEntry> DesktopEntry::read(const QString& path)
{
    QFile file(path);
    if (file.size() > maxEntryBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto values = mainGroup(file.readAll());
    if (!values || values->value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return std::nullopt;
    return DesktopEntry{path, localized(*values, QStringLiteral("Name")), localized(*values, QStringLiteral("Icon"))};
}

std::optional<DesktopEntry> DesktopEntry::find(const QString& applicationId)
{
    QString id = applicationId;
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    // An id is a file name, never a path: "../x" must not reach outside the applications folders.
    if (id.isEmpty() || id.size() > maxIdLength || id.contains(QLatin1Char('/')) || id.startsWith(QLatin1Char('.')))
        return std::nullopt;
    for (const QString& dir : applicationDirectories()) {
        if (const auto path = findIn(dir, id))
            return read(*path); // the first match shadows later folders, hidden or not
    }
    return std::nullopt;
}

} // namespace quorvel::platform::linux_backend
