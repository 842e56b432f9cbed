#pragma once

#include "design/Animation.h"

#include <optional>

namespace quorvel {

// How a part of a view comes and goes: the look an entering part starts from and the look a leaving
// part ends with (opacity and a scale anchored where the part says), and the animation of each way.
// An absent animation means the part follows the change that brought it: the animation its host
// attaches to that change.
struct ContentTransition {
    struct Edge {
        double opacity = 1;
        double scale = 1;
        std::optional<Animation> animation;

        bool operator==(const Edge&) const = default;
    };

    Edge insertion;
    Edge removal;

    // Nothing changes either way: the part is simply there, or simply gone.
    static ContentTransition identity() { return {}; }

    bool operator==(const ContentTransition&) const = default;
};

} // namespace quorvel
