/*
 * Makes a new widget for the given layout; the returned pointer owns it, even when a Qt parent is
 * passed too.
 */
#include "notch/surface/PanelContent.h"

#include "modules/FocusedContent.h"
#include "notch/surface/ExpandedContent.h"
#include "preferences/AppSettings.h"

namespace quorvel {

std::unique_ptr<QWidget> buildPanelContent(PanelLayout layout, const PanelModels& models, QWidget* parent)
{
    switch (layout) {
    case PanelLayout::columns:
        return std::make_unique<ExpandedContent>(models, parent);
    case PanelLayout::focused:
        return std::make_unique<FocusedContent>(models, AppSettings::shared(), parent);
    }
    // Reached only with a value outside the enumerators handled above.
    return nullptr;
}

} // namespace quorvel
