#pragma once

namespace quorvel::platform {

// The desktop's alert sound.
class SystemSound {
public:
    virtual ~SystemSound() = default;
    virtual void beep() = 0;
};

} // namespace quorvel::platform
