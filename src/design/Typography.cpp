#include "design/Typography.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QApplication>

namespace quorvel {

namespace {

const QString interFamily = QStringLiteral("Inter");
// Where Debian's fonts-inter puts its files, for a font configuration that does not list them.
const QString debianInterFolder = QStringLiteral("/usr/share/fonts/opentype/inter");

void addInterFromDebianFolder()
{
    const QDir folder(debianInterFolder);
    const QStringList files = folder.entryList({QStringLiteral("Inter-*.otf")}, QDir::Files);
    for (const QString& file : files)
        QFontDatabase::addApplicationFont(folder.filePath(file));
}

} // namespace

bool installApplicationFont()
{
    if (!QFontDatabase::hasFamily(interFamily))
        addInterFromDebianFolder();
    if (!QFontDatabase::hasFamily(interFamily))
        return false;
    QFont font = QApplication::font();
    font.setFamilies({interFamily});
    QApplication::setFont(font);
    return true;
}

} // namespace quorvel
