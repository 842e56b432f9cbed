#include "design/SymbolCatalog.h"

#include <QHash>

#include <array>
#include <utility>

namespace quorvel {

namespace {

struct Entry {
    const char* name;
    char32_t glyph;
};

// Each row: the system symbol name, then the Material Icons codepoint (its icon name in the comment).
// Where the icon font has no close relative, the row picks the glyph that says the same thing.
constexpr std::array entries{
    Entry{"rectangle.topthird.inset.filled", 0xE069}, // web_asset
    Entry{"speaker.slash.fill", 0xE04F}, // volume_off
    Entry{"speaker.wave.1.fill", 0xE04D}, // volume_down
    Entry{"speaker.wave.2.fill", 0xE050}, // volume_up
    Entry{"speaker.wave.3.fill", 0xE050}, // volume_up
    Entry{"speaker.wave.2", 0xE050}, // volume_up
    Entry{"sun.min.fill", 0xE1AD}, // brightness_low
    Entry{"sun.max.fill", 0xE430}, // wb_sunny
    Entry{"bolt.fill", 0xEA0B}, // bolt
    Entry{"battery.100", 0xE1A4}, // battery_full
    Entry{"battery.25percent", 0xEBE0}, // battery_2_bar
    Entry{"externaldrive.fill.badge.plus", 0xE65C}, // add_to_drive
    Entry{"externaldrive.badge.checkmark", 0xE8FB}, // eject
    Entry{"airpods.max", 0xF01F}, // headphones
    Entry{"airpods.pro", 0xF003}, // earbuds
    Entry{"airpods", 0xF003}, // earbuds
    Entry{"headphones", 0xF01F}, // headphones
    Entry{"display", 0xE30C}, // desktop_windows
    Entry{"laptopcomputer", 0xE320}, // laptop_mac
    Entry{"homepod.fill", 0xE32E}, // speaker_group
    Entry{"appletv.fill", 0xE333}, // tv
    Entry{"hifispeaker.fill", 0xE32D}, // speaker
    Entry{"bell.fill", 0xE7F4}, // notifications
    Entry{"timer", 0xE425}, // timer
    Entry{"play.fill", 0xE037}, // play_arrow
    Entry{"pause.fill", 0xE034}, // pause
    Entry{"forward.fill", 0xE01F}, // fast_forward
    Entry{"backward.fill", 0xE020}, // fast_rewind
    Entry{"goforward.60", 0xEA5D}, // more_time
    Entry{"music.note", 0xE405}, // music_note
    Entry{"calendar", 0xE935}, // calendar_today
    Entry{"moon.stars.fill", 0xEF44}, // bedtime
    Entry{"cloud.sun.fill", 0xE3DD}, // filter_drama
    Entry{"cloud.moon.fill", 0xEA46}, // nights_stay
    Entry{"cloud.fill", 0xE2BD}, // cloud
    Entry{"cloud.fog.fill", 0xE818}, // foggy
    Entry{"cloud.drizzle.fill", 0xE3EA}, // grain
    Entry{"cloud.rain.fill", 0xE798}, // water_drop
    Entry{"cloud.snow.fill", 0xEB3B}, // ac_unit
    Entry{"cloud.heavyrain.fill", 0xEB3E}, // beach_access (an open umbrella)
    Entry{"cloud.bolt.rain.fill", 0xEBDB}, // thunderstorm
    Entry{"cloud.sun", 0xE3DD}, // filter_drama
    Entry{"cup.and.saucer", 0xE541}, // local_cafe
    Entry{"cup.and.saucer.fill", 0xEFEF}, // coffee
    Entry{"gearshape", 0xE8B8}, // settings
    Entry{"gearshape.fill", 0xE8B8}, // settings
    Entry{"xmark", 0xE5CD}, // close
    Entry{"xmark.circle", 0xE888}, // highlight_off
    Entry{"xmark.circle.fill", 0xE5C9}, // cancel
    Entry{"tray.full", 0xE156}, // inbox
    Entry{"tray.and.arrow.down", 0xE168}, // move_to_inbox
    Entry{"doc.on.clipboard", 0xE14F}, // content_paste
    Entry{"doc.on.doc", 0xE14D}, // content_copy
    Entry{"doc", 0xE24D}, // insert_drive_file
    Entry{"text.alignleft", 0xE236}, // format_align_left
    Entry{"link", 0xE157}, // link
    Entry{"checkmark", 0xE5CA}, // check
    Entry{"checkmark.circle", 0xE92D}, // check_circle_outline
    Entry{"checkmark.circle.fill", 0xE86C}, // check_circle
    Entry{"checkmark.shield", 0xE8E8}, // verified_user
    Entry{"circle.dashed", 0xEF64}, // pending
    Entry{"trash", 0xE872}, // delete
    Entry{"square.stack.3d.up.fill", 0xE53B}, // layers
    Entry{"exclamationmark.triangle.fill", 0xE002}, // warning
    Entry{"exclamationmark.bubble", 0xE87F}, // feedback
    Entry{"info.circle", 0xE88E}, // info
    Entry{"lock.shield", 0xE32A}, // security
    Entry{"lock.rotation", 0xEADE}, // lock_reset
    Entry{"hand.raised", 0xE925}, // pan_tool
    Entry{"hand.tap", 0xE913}, // touch_app
    Entry{"location", 0xE569}, // near_me
    Entry{"cursorarrow", 0xF1E2}, // north_west
    Entry{"power", 0xE8AC}, // power_settings_new
    Entry{"keyboard", 0xE312}, // keyboard
    Entry{"command", 0xEAE7}, // keyboard_command_key
    Entry{"arrow.left.and.right", 0xE8D4}, // swap_horiz
    Entry{"arrow.left.and.right.square", 0xE85B}, // aspect_ratio
    Entry{"arrow.up.left.and.arrow.down.right", 0xF1CE}, // open_in_full
    Entry{"arrow.up.to.line", 0xE25A}, // vertical_align_top
    Entry{"arrow.up.forward", 0xE89E}, // open_in_new
    Entry{"arrow.down.circle", 0xF181}, // arrow_circle_down
    Entry{"arrow.down.circle.fill", 0xF000}, // download_for_offline
    Entry{"arrow.triangle.2.circlepath", 0xE627}, // sync
    Entry{"clock.arrow.circlepath", 0xE889}, // history
    Entry{"sparkles", 0xE65F}, // auto_awesome
    Entry{"paintpalette", 0xE40A}, // palette
    Entry{"paintbrush", 0xE3AE}, // brush
    Entry{"circle.lefthalf.filled", 0xEB37}, // contrast
    Entry{"square.on.square.dashed", 0xE3E0}, // filter_none
    Entry{"slider.horizontal.below.rectangle", 0xE3A5}, // blur_on
    Entry{"slider.horizontal.3", 0xE429}, // tune
    Entry{"rectangle.split.3x1", 0xE8EC}, // view_column
    Entry{"square.grid.2x2", 0xE9B0}, // grid_view
    Entry{"speedometer", 0xE9E4}, // speed
    Entry{"globe", 0xE894}, // language
    Entry{"chevron.left.forwardslash.chevron.right", 0xE86F}, // code
    Entry{"chevron.up.chevron.down", 0xE5D7}, // unfold_more
    Entry{"wrench.adjustable", 0xE869}, // build
    Entry{"circle.square", 0xE920}, // rounded_corner
    Entry{"textformat.size", 0xE245}, // format_size
    Entry{"figure.walk.motion", 0xE536}, // directions_walk
};

const QHash<QString, char32_t>& table()
{
    static const QHash<QString, char32_t> byName = [] {
        QHash<QString, char32_t> hash;
        hash.reserve(static_cast<qsizetype>(entries.size()));
        for (const Entry& entry : entries)
            hash.insert(QString::fromLatin1(entry.name), entry.glyph);
        return hash;
    }();
    return byName;
}

} // namespace

std::optional<char32_t> SymbolCatalog::glyph(const QString& name)
{
    const auto found = table().constFind(name);
    if (found == table().constEnd())
        return std::nullopt;
    return *found;
}

bool SymbolCatalog::contains(const QString& name)
{
    return table().contains(name);
}

QStringList SymbolCatalog::names()
{
    QStringList all;
    all.reserve(static_cast<qsizetype>(entries.size()));
    for (const Entry& entry : entries)
        all.append(QString::fromLatin1(entry.name));
    return all;
}

} // namespace quorvel
