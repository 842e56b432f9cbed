/*
 * Maps each shortcut choice to its stored text, label, key code and modifier mask through one
 * table that all the functions scan. A new choice therefore needs an enumerator and one row, and
 * the order of the rows is the order allCases() returns.
 */
#include "notch/HotKeyCombo.h"

namespace quorvel::hotKeyCombo {

namespace {
constexpr unsigned kControl = 0x1000;
constexpr unsigned kOption = 0x800;
constexpr int kKeyN = 45;
constexpr int kKeySpace = 49;

struct Row {
    HotKeyCombo combo;
    const char* raw;
    const char* label;
    int keyCode;
    unsigned modifiers;
};

// Modifier bits are combined with OR: control and option together give 0x1800.
const Row kRows[] = {
    {HotKeyCombo::controlOptionN, "controlOptionN", "\u2303\u2325N", kKeyN, kControl | kOption},
    {HotKeyCombo::optionSpace, "optionSpace", "\u2325Space", kKeySpace, kOption},
    {HotKeyCombo::controlSpace, "controlSpace", "\u2303Space", kKeySpace, kControl},
    {HotKeyCombo::controlOptionSpace, "controlOptionSpace", "\u2303\u2325Space", kKeySpace, kControl | kOption},
};

const Row& row(HotKeyCombo combo)
{
    for (const Row& r : kRows)
        if (r.combo == combo)
            return r;
    // A value outside the enum falls back to the first row, so callers always get a valid
    // reference.
    return kRows[0];
}
} // namespace

QList<HotKeyCombo> allCases()
{
    QList<HotKeyCombo> cases;
    for (const Row& r : kRows)
        cases << r.combo;
    return cases;
}

QString rawValue(HotKeyCombo combo) { return QString::fromLatin1(row(combo).raw); }

std::optional<HotKeyCombo> fromRawValue(const QString& raw)
{
    for (const Row& r : kRows)
        if (raw == QLatin1String(r.raw))
            return r.combo;
    return std::nullopt;
}

// The label holds modifier glyphs outside Latin-1 and must be decoded as UTF-8; the raw text is
// plain ASCII.
QString label(HotKeyCombo combo) { return QString::fromUtf8(row(combo).label); }
int keyCode(HotKeyCombo combo) { return row(combo).keyCode; }
unsigned carbonModifiers(HotKeyCombo combo) { return row(combo).modifiers; }

} // namespace quorvel::hotKeyCombo
