#pragma once

#include "design/PanelLayout.h"
#include "notch/PanelModels.h"

#include <QWidget>

#include <memory>

namespace quorvel {

// The program's expanded content for each layout (an ExpandedContentFactory); nothing for a layout
// whose content is not built yet.
std::unique_ptr<QWidget> buildPanelContent(PanelLayout layout, const PanelModels& models, QWidget* parent);

} // namespace quorvel
