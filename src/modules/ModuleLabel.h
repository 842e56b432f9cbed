#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

namespace quorvel {

// A plain text of a module pane, in white or white with an opacity, on the notch's black.
QLabel* moduleLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

// Changes the colour of a label made by moduleLabel.
void setLabelColor(QLabel* label, const QColor& color);

} // namespace quorvel
