#pragma once

namespace quorvel {

// The looks of the settings' and welcome flow's text buttons.
enum class ButtonLook {
    glass,             // a translucent glass capsule
    bordered,          // the solid bordered button
    glassProminent,    // a glass capsule filled with the accent
    borderedProminent, // the solid button filled with the accent
};

// Glass while the glass preference is on, else bordered.
ButtonLook glassButtonStyle(bool glass);
// The prominent forms of the same choice.
ButtonLook glassProminentButtonStyle(bool glass);

} // namespace quorvel
