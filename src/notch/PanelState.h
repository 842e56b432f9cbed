#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

namespace quorvel {

// What the notch shows: the collapsed strip over the notch, a peek widened beside it, or the open panel.
// Two states are equal when their case and payload are.
class PanelState {
public:
    enum class Kind { collapsed, expanded, peek };
    // Width classes of an activity peek.
    enum class ActivitySize { compact, regular, wide };

    // Why the strip is widened: a live activity of some size, or playing media.
    class Peek {
    public:
        static Peek activity(ActivitySize size) { return Peek(size); }
        static Peek media() { return Peek(std::nullopt); }

        bool isMedia() const { return !activitySize_; }
        // The activity's width class; nothing for a media peek.
        std::optional<ActivitySize> activitySize() const { return activitySize_; }

        bool operator==(const Peek&) const = default;

    private:
        explicit Peek(std::optional<ActivitySize> size) : activitySize_(size) {}
        std::optional<ActivitySize> activitySize_;
    };

    // Collapsed, the state at rest.
    PanelState() = default;

    static PanelState collapsed() { return PanelState(Kind::collapsed, std::nullopt); }
    static PanelState expanded() { return PanelState(Kind::expanded, std::nullopt); }
    static PanelState peek(Peek peek) { return PanelState(Kind::peek, peek); }
    static PanelState activityPeek(ActivitySize size) { return peek(Peek::activity(size)); }
    static PanelState mediaPeek() { return peek(Peek::media()); }

    Kind kind() const { return kind_; }
    bool isCollapsed() const { return kind_ == Kind::collapsed; }
    bool isExpanded() const { return kind_ == Kind::expanded; }
    bool isPeek() const { return kind_ == Kind::peek; }
    // The peek's payload; nothing unless the state is a peek.
    std::optional<Peek> peekValue() const { return peek_; }

    // "collapsed", "expanded", "peek(activity(wide))", "peek(media)".
    QString toString() const;

    bool operator==(const PanelState&) const = default;

private:
    PanelState(Kind kind, std::optional<Peek> peek) : kind_(kind), peek_(peek) {}

    Kind kind_ = Kind::collapsed;
    std::optional<Peek> peek_;
};

// "compact", "regular", "wide".
QString activitySizeName(PanelState::ActivitySize size);

// Lets QCOMPARE print panel states and sizes by name (found by argument-dependent lookup; the caller
// frees the text, as QTest does).
char* toString(const PanelState& state);
char* toString(PanelState::ActivitySize size);

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::PanelState)
