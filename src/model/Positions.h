#pragma once

#include <QDebug>

// The editor counts places three ways: a checklist's or an item's 1-based position in its
// collection (the order things were added), the 0-based display row at which a view shows it
// (its zorder), and the chooser's entry, which is the row plus one after "(new)". Each has a type
// of its own, so that one is not passed where another is meant: an int becomes one only by
// saying so, and one becomes another only through the functions below.
template <class Kind> class Place
{
public:
    constexpr Place() = default;
    constexpr explicit Place(int value) : m_value(value) {}

    constexpr int value() const { return m_value; }
    // Whether it names nothing, as the default does.
    constexpr bool isNone() const { return m_value == Kind::none; }

    // Written out rather than <=>: moc reads this header and cannot parse <compare>.
    friend constexpr bool operator==(Place a, Place b) { return a.m_value == b.m_value; }
    friend constexpr bool operator!=(Place a, Place b) { return a.m_value != b.m_value; }
    friend constexpr bool operator<(Place a, Place b) { return a.m_value < b.m_value; }
    friend constexpr bool operator<=(Place a, Place b) { return a.m_value <= b.m_value; }
    friend constexpr bool operator>(Place a, Place b) { return a.m_value > b.m_value; }
    friend constexpr bool operator>=(Place a, Place b) { return a.m_value >= b.m_value; }

private:
    int m_value = Kind::none;
};

// Told as its type and number, in debug output and in a test's failed comparison.
template <class Kind> QDebug operator<<(QDebug debug, Place<Kind> place)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << Kind::name << '(' << place.value() << ')';
    return debug;
}

struct PositionKind
{
    static constexpr int none = 0;
    static constexpr const char* name = "Position";
};
struct DisplayRowKind
{
    static constexpr int none = -1;
    static constexpr const char* name = "DisplayRow";
};
struct ChooserEntryKind
{
    static constexpr int none = -1;
    static constexpr const char* name = "ChooserEntry";
};

// 1-based, in collection order; none is 0.
using Position = Place<PositionKind>;
// 0-based, in display order; none is -1.
using DisplayRow = Place<DisplayRowKind>;
// The chooser's entries: 0 is "(new)", then the checklists in display order; none is -1.
using ChooserEntry = Place<ChooserEntryKind>;

// The chooser's entry of the checklist shown at `row`: the row plus one, after "(new)".
constexpr ChooserEntry entryOfRow(DisplayRow row)
{
    return ChooserEntry(row.value() + 1);
}
