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

// Length of the timer's progress bar, in pixels.
inline constexpr int barLengthPx = 175;
// A typed length beyond any screen is not a usable length.
inline constexpr double maxLengthPx = 10'000;

// The component kit's overrides.
inline constexpr Rgba kitPrimary{0, 0, 0, 1.0};          // "black"
inline constexpr Rgba kitPrimaryHover{255, 99, 71, 1.0}; // "tomato"
inline constexpr Rgba kitText{0x33, 0x33, 0x33, 1.0};
inline constexpr Rgba kitPageBackground{0xf5, 0xf5, 0xf5, 1.0};
// The empty part of a progress bar, and the colour of a greyed-out bar.
inline constexpr Rgba kitProgressRail{0xeb, 0xeb, 0xeb, 1.0};
inline constexpr int scrollBarWidthPx = 6;

// The home page's drag handles between its panels.
inline constexpr Rgba resizerBar{0xf0, 0xf0, 0xf0, 1.0};
inline constexpr Rgba resizerBarHover{0xe0, 0xe0, 0xe0, 1.0};
inline constexpr Rgba resizerGrip{0xcc, 0xcc, 0xcc, 1.0};
// The kit's text fields: border and focused border.
inline constexpr Rgba fieldBorder{0xd9, 0xd9, 0xd9, 1.0};
inline constexpr Rgba fieldFocus{0x40, 0xa9, 0xff, 1.0};
// The sky of an idle period's title: a 135° gradient, and the backing of its text.
inline constexpr Rgba idleSkyFrom{0xff, 0xff, 0xff, 0x7b / 255.0};
inline constexpr Rgba idleSkyMiddle{0xb2, 0xd3, 0xf5, 0x85 / 255.0};
inline constexpr Rgba idleSkyTo{0xdf, 0xf6, 0xff, 0x24 / 255.0};
inline constexpr Rgba idleTextBacking{0xff, 0xff, 0xff, 0x1a / 255.0};
// The timeline's priority badges by priority 1 to 10 (text dark on 3); any
// other priority takes --color-background-dark.
inline constexpr Rgba timelineBadges[] = {{0xef, 0x53, 0x50, 1.0}, {0xff, 0x98, 0x00, 1.0},
                                          {0xff, 0xeb, 0x3b, 1.0}, {0x4c, 0xaf, 0x50, 1.0},
                                          {0x21, 0x96, 0xf3, 1.0}, {0x95, 0x75, 0xcd, 1.0},
                                          {0x7e, 0x57, 0xc2, 1.0}, {0x26, 0xa6, 0x9a, 1.0},
                                          {0x78, 0x92, 0x62, 1.0}, {0x8d, 0x6e, 0x63, 1.0}};
inline constexpr Rgba timelineBadgeDarkText{0x55, 0x55, 0x55, 1.0};
// A timetable band of a category the table does not know.
inline constexpr Rgba unknownBlock{0xcc, 0xcc, 0xcc, 1.0};

// The tag picker's highlighted entry: background, text and left border.
inline constexpr Rgba pickerHighlight{0xd5, 0xe8, 0xff, 1.0};
inline constexpr Rgba pickerHighlightText{0x22, 0x22, 0x22, 1.0};
inline constexpr Rgba pickerHighlightBorder{0x40, 0x9e, 0xff, 1.0};
// The colours of a tag made by the user, until recoloured (CSS texts, as stored).
inline constexpr const char* newTagColor = "#333";
inline constexpr const char* newTagBackground = "#eee";
// The dark hint bubble over a cell ("双击编辑").
inline constexpr Rgba hintBubble{0, 0, 0, 0.8};
// The update's progress line, and the shadow of cards and notifications.
inline constexpr Rgba updateProgress{0x18, 0x90, 0xff, 1.0};
inline constexpr Rgba cardShadow{0, 0, 0, 0x1a / 255.0};
// The search cards' scroll bar: thumb and track.
inline constexpr Rgba searchScrollThumb{0xa9, 0xa9, 0xa9, 1.0};
inline constexpr Rgba searchScrollTrack{0xf1, 0xf1, 0xf1, 1.0};

} // namespace theme
} // namespace hourbloom
