#pragma once

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel::test {

struct SymbolUse {
    QString name;
    QString place; // "file:line"
};

// Every symbol name written as a "..."_sym literal in `text` (the literal operator itself aside).
inline QStringList symbolLiteralsIn(const QString& text)
{
    static const QRegularExpression literal(QStringLiteral("(?<!operator)\"((?:[^\"\\\\\\n]|\\\\.)*)\"_sym\\b"));
    QStringList names;
    for (auto match = literal.globalMatch(text); match.hasNext();)
        names.append(match.next().captured(1));
    return names;
}

// Every symbol literal in the C++ files under `folder`, with where it stands.
inline std::vector<SymbolUse> symbolUsesUnder(const QString& folder)
{
    std::vector<SymbolUse> uses;
    QDirIterator files(folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype index = 0; index < lines.size(); ++index) {
            for (const QString& name : symbolLiteralsIn(lines[index]))
                uses.push_back({name, QStringLiteral("%1:%2").arg(path).arg(index + 1)});
        }
    }
    return uses;
}

} // namespace quorvel::test
