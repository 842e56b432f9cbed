#pragma once

namespace quorvel {

// Makes Inter the application font, keeping the platform's default size. Without Inter on the
// machine the system font stays, silently. Returns whether Inter is now the application font.
// Call once, after the QApplication exists.
bool installApplicationFont();

} // namespace quorvel
