#include "notch/surface/PanelContent.h"

#include "notch/surface/ExpandedContent.h"

namespace quorvel {

std::unique_ptr<QWidget> buildPanelContent(PanelLayout layout, const PanelModels& models, QWidget* parent)
{
    switch (layout) {
    case PanelLayout::columns:
        return std::make_unique<ExpandedContent>(models, parent);
    case PanelLayout::focused:
        return nullptr;
    }
    return nullptr;
}

} // namespace quorvel
