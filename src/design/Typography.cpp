/*
 * Sets the application font in two steps: one names Inter without a lookup, the other checks the
 * font database and falls back to the system's general font.
 */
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

void setApplicationFamilies(const QStringList& families)
{
    // Starts from the current font so that its size survives; equal families return early, sparing
    // a second font change after chooseApplicationFont.
    QFont font = QApplication::font();
    if (font.families() == families)
        return;
    font.setFamilies(families);
    QApplication::setFont(font);
}

} // namespace

void chooseApplicationFont()
{
    setApplicationFamilies({interFamily});
}

bool installApplicationFont()
{
    if (!QFontDatabase::hasFamily(interFamily))
        addInterFromDebianFolder();
    const bool known = QFontDatabase::hasFamily(interFamily);
    // The fallback asks for the system font because QApplication::font() may already name Inter by
    // now.
    setApplicationFamilies(known ? QStringList{interFamily} : QFontDatabase::systemFont(QFontDatabase::GeneralFont).families());
    return known;
}

} // namespace quorvel
