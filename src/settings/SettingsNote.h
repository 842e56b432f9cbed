#pragma once

#include <QString>
#include <QWidget>

namespace quorvel {

class SettingsText;
class SymbolView;

// An explanatory note inside a card, lined up with its rows: an information or warning symbol and a
// text that wraps and is never cut short, in the secondary colour or, for a warning, orange.
class SettingsNote : public QWidget {
    Q_OBJECT
public:
    enum class Tone { info, warning };

    SettingsNote(const QString& text, Tone tone, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    Tone tone() const { return tone_; }
    QString symbol() const;

    static QString symbol(Tone tone);

private:
    Tone tone_;
    SymbolView* icon_;
    SettingsText* text_;
};

} // namespace quorvel
