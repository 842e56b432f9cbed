#pragma once

#include <QFont>
#include <QWidget>

namespace quorvel {

// A piece of settings text that wraps onto as many lines as it needs and is never cut short. Its
// colour follows the window's palette, so a theme change recolours it.
class SettingsText : public QWidget {
    Q_OBJECT
public:
    enum class Tone { primary, secondary, warning };

    SettingsText(const QString& text, const QFont& font, Tone tone, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    Tone tone() const { return tone_; }
    void setTone(Tone tone);
    // Drawn at half strength (a disabled row).
    void setDimmed(bool dimmed);
    // Left by default; centred lines suit headings.
    void setHorizontalAlignment(Qt::Alignment alignment);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color() const;

    QString text_;
    Tone tone_;
    bool dimmed_ = false;
    Qt::Alignment horizontalAlignment_ = Qt::AlignLeft;
};

} // namespace quorvel
