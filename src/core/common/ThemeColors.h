#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <span>

namespace hourbloom {

struct Rgba
{
    int red = 0;
    int green = 0;
    int blue = 0;
    double alpha = 1.0;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct ThemeColor
{
    QStringView name; // the variable's name, "--color-red"
    Rgba rgba;
};

// The named colours every view draws with; views look colours up here by name
// and never spell them out themselves.
namespace theme {

// All named colours: 8 families x 6 variants, then the text and background colours.
std::span<const ThemeColor> colors();

std::optional<Rgba> color(QStringView name);

// Resolves a stored colour text: "var(--color-red)", "#rgb", "#rrggbb",
// "#rrggbbaa", "rgb(r, g, b)" or "rgba(r, g, b, a)".
std::optional<Rgba> resolveColor(QStringView text);

// Resolves a stored length text in pixels: "var(--bar-length)" or "200px".
std::optional<double> resolveLengthPx(QStringView text);

// Light, the look the views were designed in, or dark.
enum class Scheme
{
    Light,
    Dark,
};

// The scheme every view draws in; chosen once at start, before any view exists.
Scheme scheme();
void setScheme(Scheme scheme);

// The named colours of one scheme; colors() and color() read the chosen one.
std::span<const ThemeColor> colors(Scheme scheme);

// The colours of the component kit and of the views' own details, beyond the
// named ones.
struct KitColors
{
    Rgba primary;      // "black" in the light scheme
    Rgba primaryHover; // "tomato"
    Rgba text;
    Rgba pageBackground;
    Rgba progressRail; // the empty part of a progress bar, and a greyed-out bar
    // The home page's drag handles between its panels.
    Rgba resizerBar;
    Rgba resizerBarHover;
    Rgba resizerGrip;
    // The kit's text fields: border and focused border.
    Rgba fieldBorder;
    Rgba fieldFocus;
    // The sky of an idle period's title: a 135 degree gradient, and the backing of its text.
    Rgba idleSkyFrom;
    Rgba idleSkyMiddle;
    Rgba idleSkyTo;
    Rgba idleTextBacking;
    Rgba unknownBlock; // a timetable band of a category the table does not know
    // The tag picker's highlighted entry: background, text and left border.
    Rgba pickerHighlight;
    Rgba pickerHighlightText;
    Rgba pickerHighlightBorder;
    Rgba hintBubble; // the bubble over a cell ("双击编辑"), and its text
    Rgba hintBubbleText;
    Rgba updateProgress;
    Rgba cardShadow; // of cards and notifications
    // The search cards' scroll bar: thumb and track.
    Rgba searchScrollThumb;
    Rgba searchScrollTrack;
    // The outline of an empty check box: a pomodoro not ticked, a task item open.
    Rgba boxOutline;
};

const KitColors& kit();
const KitColors& kit(Scheme scheme);

// The contrast ratio of two opaque colours, 1 to 21, as WCAG defines it.
double contrastRatio(const Rgba& first, const Rgba& second);

// A see-through colour laid once over an opaque one: the opaque colour seen.
Rgba laidOver(const Rgba& top, const Rgba& bottom);

// A chip's colours as the user stored them (a tag's text and background, often
// see-through and chosen on white): as they are in the light scheme; in the
// dark made opaque over `page`, and a pairing that no longer reads at 4.5:1
// gets a dark tint of its text colour as background, the text lightened until
// it reads. The stored colours are not changed.
struct ChipColors
{
    Rgba text;
    Rgba background;
};
ChipColors readableChip(const Rgba& text, const Rgba& background, const Rgba& page, Scheme scheme);

// An ink that reads on an opaque background at `ratio`: itself where it does,
// else mixed toward white (on a dark background) or black (on a light one)
// only as far as needed.
Rgba readableInk(const Rgba& ink, const Rgba& background, double ratio);

// Length of the timer's progress bar, in pixels.
inline constexpr int barLengthPx = 175;
// A typed length beyond any screen is not a usable length.
inline constexpr double maxLengthPx = 10'000;
inline constexpr int scrollBarWidthPx = 6;

// The timeline's priority badges by priority 1 to 10 (text dark on 3); any
// other priority takes --color-background-dark. Bright enough for both schemes.
inline constexpr Rgba timelineBadges[] = {{0xef, 0x53, 0x50, 1.0}, {0xff, 0x98, 0x00, 1.0},
                                          {0xff, 0xeb, 0x3b, 1.0}, {0x4c, 0xaf, 0x50, 1.0},
                                          {0x21, 0x96, 0xf3, 1.0}, {0x95, 0x75, 0xcd, 1.0},
                                          {0x7e, 0x57, 0xc2, 1.0}, {0x26, 0xa6, 0x9a, 1.0},
                                          {0x78, 0x92, 0x62, 1.0}, {0x8d, 0x6e, 0x63, 1.0}};
inline constexpr Rgba timelineBadgeDarkText{0x55, 0x55, 0x55, 1.0};
// The colours of a tag made by the user, until recoloured (CSS texts, as stored).
inline constexpr const char* newTagColor = "#333";
inline constexpr const char* newTagBackground = "#eee";

} // namespace theme
} // namespace hourbloom
