#pragma once

namespace quorvel {

// Names Inter as the application font's family, at the platform's default size, without consulting
// the font database: cheap enough to run before the first window, so that every font made from the
// application font names Inter. `installApplicationFont` must still follow before text is drawn.
void chooseApplicationFont();

// Makes Inter the application font, keeping the platform's default size, once the font database (a
// scan of every installed font) confirms it, adding Debian's Inter files when the font configuration
// does not list them. Without Inter on the machine the system font stays, silently. Returns whether
// Inter is now the application font. Call after the QApplication exists.
bool installApplicationFont();

} // namespace quorvel
