#include "settings/SettingsStackedRow.h"

#include "settings/SettingsRow.h"
#include "settings/SettingsStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int kControlBottom = 11;
} // namespace

SettingsStackedRow::SettingsStackedRow(const QString& title, const std::optional<QString>& symbol,
                                       const std::optional<QString>& description, QWidget* control, QWidget* parent)
    : QWidget(parent)
    , row_(new SettingsRow(title, symbol, description, nullptr, this))
    , control_(control)
{
    using namespace settingsStyle;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(row_);
    auto* controlLine = new QHBoxLayout;
    controlLine->setContentsMargins(controlInset, 0, rowInsetX, kControlBottom);
    controlLine->addWidget(control_);
    layout->addLayout(controlLine);
    if (control_->accessibleName().isEmpty())
        control_->setAccessibleName(title);
}

void SettingsStackedRow::setDimmed(bool dimmed)
{
    row_->setDimmed(dimmed);
}

} // namespace quorvel
