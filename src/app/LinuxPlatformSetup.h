#pragma once

namespace quorvel {

class AfterFirstFrame;

namespace platform {
class BackendScope;
}

// Installs the Linux backend of every platform service the program uses into `scope`, which
// uninstalls them when it ends. What a backend does not need before the panel shows (its first
// D-Bus call) goes to `afterFirstFrame`, which must outlive the scope. Call once at start, after the
// QApplication exists and before any service is used.
void installLinuxPlatform(platform::BackendScope& scope, AfterFirstFrame& afterFirstFrame);

} // namespace quorvel
