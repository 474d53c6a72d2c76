/*
 * Holds the light and dark palettes and resolves stored colour and length texts against them. The
 * constant family and text tables are expanded once per scheme into a flat list of named colours,
 * which colors() exposes as a span and color() searches. Calls without a scheme argument read one
 * shared choice, so setScheme() affects later lookups but not colours already fetched. Stored
 * texts pass through small parsers that give no value when the form does not fit. The contrast
 * functions build on each other: luminance feeds the ratio, and the ratio decides how far
 * readableInk() and readableChip() change a colour.
 */
#include "core/common/ThemeColors.h"

#include "core/common/CheckedNumber.h"

#include <QList>
#include <array>
#include <atomic>
#include <cmath>

namespace hourbloom::theme {

namespace {

// One hue in three strengths. Table adds a see-through copy of each, which makes six names per
// family.
struct Family
{
    const char16_t* name;
    Rgba plain;
    Rgba light;
    Rgba dark;
};

// Splits 0xRRGGBB into its channels: 0x4098fc gives 64, 152 and 252.
constexpr Rgba hex(unsigned value, double alpha = 1.0)
{
    return {int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff), alpha};
}

constexpr Rgba withAlpha(Rgba color, double alpha)
{
    color.alpha = alpha;
    return color;
}

constexpr double transparentAlpha = 0.3;

// The dark families must keep these same names, since a view asks for one name whichever scheme is
// chosen.
constexpr std::array families{
    Family{u"primary", hex(0x4098fc), hex(0xcee3fc), hex(0x2080f0)},
    Family{u"red", hex(0xd64864), hex(0xf5d2d9), hex(0xde576d)},
    Family{u"orange", hex(0xf0a020), hex(0xfceace), hex(0xfcb040)},
    Family{u"yellow", hex(0xffeb3b), hex(0xfff9c4), hex(0xfbc02d)},
    Family{u"green", hex(0x2ca967), hex(0xcceada), hex(0x36ad6a)},
    Family{u"cyan", hex(0x20a0f0), hex(0xcee8fc), hex(0x2080f0)},
    Family{u"blue", hex(0x4098fc), hex(0xcee3fc), hex(0x2080f0)},
    Family{u"purple", hex(0xa020f0), hex(0xe8cefc), hex(0x8040f0)},
};

// In the dark the plain colours brighten a little, and the light ones (the
// backgrounds of pills and marked rows) become deep tints of their colour.
constexpr std::array darkFamilies{
    Family{u"primary", hex(0x5aa7ff), hex(0x1f3a5c), hex(0x3d8ff5)},
    Family{u"red", hex(0xec7a90), hex(0x3e1f28), hex(0xe8788a)},
    Family{u"orange", hex(0xf3b04a), hex(0x4a3a1e), hex(0xfcbf5e)},
    // Amber rather than lemon: a lemon tint on the dark grey reads as olive.
    Family{u"yellow", hex(0xffca28), hex(0x4d3c12), hex(0xfbc02d)},
    Family{u"green", hex(0x3cc07d), hex(0x1d3d2c), hex(0x4cc27f)},
    Family{u"cyan", hex(0x3fb0f5), hex(0x1c3a4f), hex(0x4aa0f5)},
    Family{u"blue", hex(0x5aa7ff), hex(0x1f3a5c), hex(0x3d8ff5)},
    Family{u"purple", hex(0xc88afa), hex(0x32203f), hex(0xa878f5)},
};

struct Named
{
    const char16_t* name;
    Rgba rgba;
};

// The dark counterpart needs as many entries as this array, because Table sizes its storage by
// this one.
constexpr std::array textAndBackground{
    Named{u"--color-text-primary", hex(0x333639)},
    Named{u"--color-text-secondary", hex(0x999999)},
    Named{u"--color-text-primary-transparent", Rgba{51, 54, 57, 0.3}},
    Named{u"--color-text-secondary-transparent", Rgba{102, 102, 102, 0.3}},
    Named{u"--color-background", hex(0xffffff)},
    Named{u"--color-background-dark", hex(0xdddddd)},
    Named{u"--color-background-light", hex(0xefefef)},
    Named{u"--color-background-light-light", hex(0xf5f5f5)},
    Named{u"--color-background-light-transparent", Rgba{226, 226, 226, 0.2}},
};

// "-dark" stays the stronger contrast to the background: lighter here.
constexpr std::array darkTextAndBackground{
    Named{u"--color-text-primary", hex(0xe3e5e8)},
    Named{u"--color-text-secondary", hex(0xa4a7ab)},
    Named{u"--color-text-primary-transparent", Rgba{227, 229, 232, 0.3}},
    Named{u"--color-text-secondary-transparent", Rgba{164, 167, 171, 0.3}},
    Named{u"--color-background", hex(0x1e1f22)},
    Named{u"--color-background-dark", hex(0x474a4f)},
    Named{u"--color-background-light", hex(0x2b2d31)},
    Named{u"--color-background-light-light", hex(0x25272a)},
    Named{u"--color-background-light-transparent", Rgba{80, 82, 86, 0.2}},
};

// The fields must stay in the order KitColors declares them, as C++ requires of designated
// initializers. One left out would still compile and take Rgba's default, opaque black. Some
// alphas are written as a byte over 255: 0x1a / 255.0 is about 0.1.
constexpr KitColors lightKit{
    .primary = hex(0x000000),
    .primaryHover = hex(0xff6347),
    .text = hex(0x333333),
    .pageBackground = hex(0xf5f5f5),
    .progressRail = hex(0xebebeb),
    .resizerBar = hex(0xf0f0f0),
    .resizerBarHover = hex(0xe0e0e0),
    .resizerGrip = hex(0xcccccc),
    .fieldBorder = hex(0xd9d9d9),
    .fieldFocus = hex(0x40a9ff),
    .idleSkyFrom = hex(0xffffff, 0x7b / 255.0),
    .idleSkyMiddle = hex(0xb2d3f5, 0x85 / 255.0),
    .idleSkyTo = hex(0xdff6ff, 0x24 / 255.0),
    .idleTextBacking = hex(0xffffff, 0x1a / 255.0),
    .unknownBlock = hex(0xcccccc),
    .pickerHighlight = hex(0xd5e8ff),
    .pickerHighlightText = hex(0x222222),
    .pickerHighlightBorder = hex(0x409eff),
    .hintBubble = hex(0x000000, 0.8),
    .hintBubbleText = hex(0xffffff),
    .updateProgress = hex(0x1890ff),
    .cardShadow = hex(0x000000, 0x1a / 255.0),
    .searchScrollThumb = hex(0xa9a9a9),
    .searchScrollTrack = hex(0xf1f1f1),
    .boxOutline = hex(0xdddddd),
};

constexpr KitColors darkKit{
    .primary = hex(0xe3e5e8),
    .primaryHover = hex(0xff6347),
    .text = hex(0xdcdee1),
    .pageBackground = hex(0x17181a),
    .progressRail = hex(0x3a3c40),
    .resizerBar = hex(0x26282b),
    .resizerBarHover = hex(0x35373b),
    .resizerGrip = hex(0x5c5f64),
    .fieldBorder = hex(0x4a4d52),
    .fieldFocus = hex(0x40a9ff),
    .idleSkyFrom = hex(0x5a7fa8, 0x30 / 255.0),
    .idleSkyMiddle = hex(0x2f5a86, 0x85 / 255.0),
    .idleSkyTo = hex(0x1c3a4f, 0x40 / 255.0),
    .idleTextBacking = hex(0x000000, 0x1a / 255.0),
    .unknownBlock = hex(0x55585d),
    .pickerHighlight = hex(0x23364d),
    .pickerHighlightText = hex(0xe3e5e8),
    .pickerHighlightBorder = hex(0x409eff),
    .hintBubble = hex(0x3a3c40, 0.95),
    .hintBubbleText = hex(0xe3e5e8),
    .updateProgress = hex(0x1890ff),
    .cardShadow = hex(0x000000, 0x80 / 255.0),
    .searchScrollThumb = hex(0x5c5f64),
    .searchScrollTrack = hex(0x25272a),
    .boxOutline = hex(0x7c7f85),
};

struct Table
{
    // Names are kept in owned strings so the views stay valid for the program's life.
    std::array<QString, families.size() * 6 + textAndBackground.size()> names;
    // These views point into the text buffers of `names`, so `names` must not change once the
    // constructor has run.
    std::array<ThemeColor, families.size() * 6 + textAndBackground.size()> colors;

    template <std::size_t F, std::size_t N>
    Table(const std::array<Family, F>& familyColors, const std::array<Named, N>& named)
    {
        // Keeps add() within the arrays: 8 families and 9 further colours make exactly 8 * 6 + 9 =
        // 57 calls.
        static_assert(F * 6 + N == std::tuple_size_v<decltype(names)>);
        std::size_t i = 0;
        auto add = [&](QString name, Rgba rgba) {
            names[i] = std::move(name);
            // The view is taken from the stored string, because the parameter is gone when the
            // call returns.
            colors[i] = ThemeColor{names[i], rgba};
            ++i;
        };
        for (const Family& family : familyColors) {
            const QString base = QStringLiteral("--color-") + QString::fromUtf16(family.name);
            add(base, family.plain);
            add(base + QStringLiteral("-light"), family.light);
            add(base + QStringLiteral("-dark"), family.dark);
            add(base + QStringLiteral("-transparent"), withAlpha(family.plain, transparentAlpha));
            add(base + QStringLiteral("-light-transparent"),
                withAlpha(family.light, transparentAlpha));
            add(base + QStringLiteral("-dark-transparent"),
                withAlpha(family.dark, transparentAlpha));
        }
        for (const Named& entry : named) {
            add(QString::fromUtf16(entry.name), entry.rgba);
        }
    }
};

// Atomic, so that reading it on one thread while another sets it is not a data race.
std::atomic<Scheme> chosenScheme{Scheme::Light};

// The first call builds both tables, whichever scheme it asks for, and C++ guards that
// initialisation against concurrent callers. Being static, the tables keep the spans from colors()
// valid after the call.
const Table& table(Scheme scheme)
{
    static const Table light(families, textAndBackground);
    static const Table dark(darkFamilies, darkTextAndBackground);
    return scheme == Scheme::Dark ? dark : light;
}

// Relative luminance in the WCAG sense: each sRGB channel is made linear and then weighted, green
// the most. Black gives 0 and white 1. Alpha plays no part, so a see-through colour has to be laid
// over its background first.
double luminance(const Rgba& color)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.red) + 0.7152 * channel(color.green) +
           0.0722 * channel(color.blue);
}

// "var(--name)", spaces allowed inside and around; colours are resolved on
// every repaint, so this is plain parsing rather than a regular expression.
std::optional<QStringView> variableName(QStringView text)
{
    QStringView rest = text.trimmed();
    if (!rest.startsWith(u"var(") || !rest.endsWith(u')')) {
        return std::nullopt;
    }
    // Drops "var(" and the closing bracket, five characters in all: the 16 of "var(--color-red)"
    // leave the 11 of "--color-red".
    rest = rest.mid(4, rest.size() - 5).trimmed();
    if (!rest.startsWith(u"--") || rest.size() < 3) {
        return std::nullopt;
    }
    for (QChar c : rest) {
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_') {
            return std::nullopt;
        }
    }
    return rest;
}

// Reads the digits as one number, then lets their count choose the layout. A value beyond 32 bits
// already fails the conversion.
std::optional<Rgba> parseHex(QStringView digits)
{
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok) {
        return std::nullopt;
    }
    switch (digits.size()) {
    case 3:
        // Times 17 repeats the digit, as CSS reads the short form: 0x3 becomes 0x33, which is 51,
        // and 0xf becomes 255.
        return Rgba{int((value >> 8) & 0xf) * 17, int((value >> 4) & 0xf) * 17,
                    int(value & 0xf) * 17, 1.0};
    case 6:
        return hex(value);
    case 8:
        // Alpha is the lowest byte here, so the colours sit one byte higher than in the six-digit
        // form: "00000080" is black at 128 / 255, about 0.5.
        return Rgba{int(value >> 24), int((value >> 16) & 0xff), int((value >> 8) & 0xff),
                    double(value & 0xff) / 255.0};
    default:
        return std::nullopt;
    }
}

// "rgb(r, g, b)" or "rgba(r, g, b, a)".
std::optional<Rgba> parseFunction(QStringView text)
{
    const bool withAlpha = text.startsWith(u"rgba(");
    if ((!withAlpha && !text.startsWith(u"rgb(")) || !text.endsWith(u')')) {
        return std::nullopt;
    }
    const qsizetype open = text.indexOf(u'(');
    // Takes what stands between the brackets: in "rgb(1,2,3)" the bracket is at 3, so 10 - 3 - 2 =
    // 5 characters remain, "1,2,3".
    const QList<QStringView> parts = text.mid(open + 1, text.size() - open - 2).split(u',');
    if (parts.size() != (withAlpha ? 4 : 3)) {
        return std::nullopt;
    }
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        channels[i] = parts[i].trimmed().toInt(&ok);
        // The split keeps empty parts, so "rgb(1,,3)" passes the count above and is refused here.
        if (!ok || channels[i] < 0 || channels[i] > 255) {
            return std::nullopt;
        }
    }
    // A colour without alpha counts as opaque, while a refused alpha refuses the whole text.
    const std::optional<double> alpha = withAlpha ? checked::real(parts[3], 0.0, 1.0) : 1.0;
    if (!alpha) {
        return std::nullopt;
    }
    return Rgba{channels[0], channels[1], channels[2], *alpha};
}

} // namespace

Scheme scheme()
{
    return chosenScheme.load();
}

void setScheme(Scheme scheme)
{
    chosenScheme.store(scheme);
}

std::span<const ThemeColor> colors(Scheme scheme)
{
    return table(scheme).colors;
}

std::span<const ThemeColor> colors()
{
    return colors(scheme());
}

const KitColors& kit(Scheme scheme)
{
    return scheme == Scheme::Dark ? darkKit : lightKit;
}

const KitColors& kit()
{
    return kit(scheme());
}

double contrastRatio(const Rgba& first, const Rgba& second)
{
    // The larger luminance goes on top, so the order of the arguments does not matter. The 0.05
    // avoids a division by zero on black and sets the upper end: white on black is 1.05 / 0.05 =
    // 21.
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

namespace {

// `top` at `amount` over an opaque `bottom`.
Rgba mixed(const Rgba& top, const Rgba& bottom, double amount)
{
    const auto channel = [amount](int a, int b) {
        // Blends the stored channel values directly, without the linear step of luminance(): 0
        // over 255 at 0.2 gives 204.
        return int(std::lround(a * amount + b * (1 - amount)));
    };
    return {channel(top.red, bottom.red), channel(top.green, bottom.green),
            channel(top.blue, bottom.blue), 1.0};
}

} // namespace

Rgba laidOver(const Rgba& top, const Rgba& bottom)
{
    return mixed(top, bottom, top.alpha);
}

Rgba readableInk(const Rgba& ink, const Rgba& background, double ratio)
{
    const Rgba opaque = laidOver(ink, background);
    const Rgba white{255, 255, 255, 1.0};
    const Rgba black{0, 0, 0, 1.0};
    // Goes toward whichever end contrasts more with the background. That end reaches at least the
    // square root of 21, about 4.58, on any opaque background, so the 4.5 that readableChip() asks
    // for can be met.
    const Rgba toward =
        contrastRatio(white, background) >= contrastRatio(black, background) ? white : black;
    // Moves in steps of 5 percent and stops at the first that reads, which keeps the ink near its
    // own colour. Step 0 is the ink itself, already laid over the background.
    for (int step = 0; step <= 20; ++step) {
        const Rgba tried = mixed(toward, opaque, step / 20.0);
        if (contrastRatio(tried, background) >= ratio) {
            return tried;
        }
    }
    // Reached when even pure white or black misses the ratio; the caller then gets the strongest
    // ink there is, below what it asked for.
    return toward;
}

ChipColors readableChip(const Rgba& text, const Rgba& background, const Rgba& page, Scheme scheme)
{
    constexpr double maxChipGlare = 3.0;
    if (scheme == Scheme::Light) {
        return {text, background}; // as designed, see-through where stored so
    }
    // The background is flattened first, because the text lies on that result and not on the page.
    const Rgba base = laidOver(background, page);
    const Rgba ink = laidOver(text, base);
    // A pill as light as paper would glare on the dark page: it gets the tint
    // below like the pale ones, however well its own ink reads on it.
    if (contrastRatio(ink, base) >= 4.5 && contrastRatio(base, page) < maxChipGlare) {
        return {ink, base};
    }
    // A fifth of the text colour over the page. mixed() ignores the alpha of `text`, so a faint
    // ink gives the same tint as a solid one.
    const Rgba tint = mixed(text, page, 0.2);
    // The amount 1.0 leaves nothing of the page and only makes the text opaque, so the search
    // starts from its full colour.
    return {readableInk(mixed(text, page, 1.0), tint, 4.5), tint};
}

// Compares whole names, leading dashes and case included, within the chosen scheme's list.
std::optional<Rgba> color(QStringView name)
{
    for (const ThemeColor& entry : colors()) {
        if (entry.name == name) {
            return entry.rgba;
        }
    }
    return std::nullopt;
}

std::optional<Rgba> resolveColor(QStringView text)
{
    // A well-formed var() with an unknown name ends here without a value. A malformed one falls
    // through and is refused by parseFunction().
    if (const auto name = variableName(text)) {
        return color(*name);
    }
    const QStringView trimmed = text.trimmed();
    if (trimmed.startsWith(u'#')) {
        return parseHex(trimmed.mid(1));
    }
    return parseFunction(trimmed);
}

std::optional<double> resolveLengthPx(QStringView text)
{
    if (const auto name = variableName(text)) {
        // The one variable that stands for a length; a colour's name gives no value here.
        if (*name == u"--bar-length") {
            return double(barLengthPx);
        }
        return std::nullopt;
    }
    QStringView trimmed = text.trimmed();
    // The unit may be left out: "200" and "200px" reach the number check as the same text.
    if (trimmed.endsWith(u"px")) {
        trimmed.chop(2);
    }
    return checked::real(trimmed, 0, maxLengthPx);
}

} // namespace hourbloom::theme
