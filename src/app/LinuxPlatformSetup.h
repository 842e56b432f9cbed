#pragma once

namespace quorvel {

namespace platform {
class BackendScope;
}

// Installs the Linux backend of every platform service the program uses into `scope`, which
// uninstalls them when it ends. Call once at start, after the QApplication exists and before any
// service is used.
void installLinuxPlatform(platform::BackendScope& scope);

} // namespace quorvel
