#include "ThemeColors.h"

#include "CheckedNumber.h"

#include <QList>
#include <array>

namespace hourbloom::theme {

namespace {

struct Family
{
    const char16_t* name;
    Rgba plain;
    Rgba light;
    Rgba dark;
};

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

struct Named
{
    const char16_t* name;
    Rgba rgba;
};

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

struct Table
{
    // Names are kept in owned strings so the views stay valid for the program's life.
    std::array<QString, families.size() * 6 + textAndBackground.size()> names;
    std::array<ThemeColor, families.size() * 6 + textAndBackground.size()> colors;

    Table()
    {
        std::size_t i = 0;
        auto add = [&](QString name, Rgba rgba) {
            names[i] = std::move(name);
            colors[i] = ThemeColor{names[i], rgba};
            ++i;
        };
        for (const Family& family : families) {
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
        for (const Named& named : textAndBackground) {
            add(QString::fromUtf16(named.name), named.rgba);
        }
    }
};

const Table& table()
{
    static const Table instance;
    return instance;
}

// "var(--name)", spaces allowed inside and around; colours are resolved on
// every repaint, so this is plain parsing rather than a regular expression.
std::optional<QStringView> variableName(QStringView text)
{
    QStringView rest = text.trimmed();
    if (!rest.startsWith(u"var(") || !rest.endsWith(u')')) {
        return std::nullopt;
    }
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

std::optional<Rgba> parseHex(QStringView digits)
{
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok) {
        return std::nullopt;
    }
    switch (digits.size()) {
    case 3:
        return Rgba{int((value >> 8) & 0xf) * 17, int((value >> 4) & 0xf) * 17,
                    int(value & 0xf) * 17, 1.0};
    case 6:
        return hex(value);
    case 8:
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
    const QList<QStringView> parts = text.mid(open + 1, text.size() - open - 2).split(u',');
    if (parts.size() != (withAlpha ? 4 : 3)) {
        return std::nullopt;
    }
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        channels[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || channels[i] < 0 || channels[i] > 255) {
            return std::nullopt;
        }
    }
    const std::optional<double> alpha = withAlpha ? checked::real(parts[3], 0.0, 1.0) : 1.0;
    if (!alpha) {
        return std::nullopt;
    }
    return Rgba{channels[0], channels[1], channels[2], *alpha};
}

} // namespace

std::span<const ThemeColor> colors()
{
    return table().colors;
}

std::optional<Rgba> color(QStringView name)
{
    for (const ThemeColor& entry : table().colors) {
        if (entry.name == name) {
            return entry.rgba;
        }
    }
    return std::nullopt;
}

std::optional<Rgba> resolveColor(QStringView text)
{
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
        if (*name == u"--bar-length") {
            return double(barLengthPx);
        }
        return std::nullopt;
    }
    QStringView trimmed = text.trimmed();
    if (trimmed.endsWith(u"px")) {
        trimmed.chop(2);
    }
    return checked::real(trimmed, 0, maxLengthPx);
}

} // namespace hourbloom::theme
