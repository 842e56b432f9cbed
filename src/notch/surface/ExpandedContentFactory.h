#pragma once

#include "design/PanelLayout.h"
#include "notch/PanelModels.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace quorvel {

// Builds the expanded panel's content for a layout, as a child of `parent`; called each time the
// panel opens, so every opening starts afresh. Returns nothing for a layout it cannot build.
using ExpandedContentFactory =
    std::function<std::unique_ptr<QWidget>(PanelLayout, const PanelModels&, QWidget* parent)>;

} // namespace quorvel
