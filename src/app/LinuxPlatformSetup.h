#pragma once

namespace quorvel {

// Installs the Linux backend of every platform service the program uses. Call once at start, after
// the QApplication exists and before any service is used.
void installLinuxPlatform();

} // namespace quorvel
