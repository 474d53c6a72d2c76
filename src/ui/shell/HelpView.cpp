/*
 * Builds the help page as one scrolling card and keeps its version tags and update switch in step
 * with the settings and the last answer about releases. The card is built once in the constructor;
 * afterwards refresh() alone rewrites the changing parts from the members. Showing the page, or
 * switching the check on while it is visible, asks the update host for the latest release, and the
 * answer is stored before the next refresh. Link clicks are only passed on as a signal, so the
 * receiver decides how to open them.
 */
#include "ui/shell/HelpView.h"

#include "core/common/AppIdentity.h"
#include "core/shell/UpdateHost.h"
#include "core/store/SettingsStore.h"
#include "core/today/Markdown.h"
#include "ui/common/Shortcuts.h"
#include "ui/common/Theme.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/KitSwitch.h"
#include "ui/kit/PillTag.h"
#include "ui/kit/SoftShadow.h"
#include "ui/shell/HelpLinkButton.h"
#include "ui/today/MarkdownBrowser.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace hourbloom::ui {

Q_LOGGING_CATEGORY(lcHelp, "hourbloom.help")

namespace {

constexpr int cardMaxWidth = 600;
constexpr int cardRadius = 12;

// One row of the feature list. The title and description are kept as source text and translated
// only when the row is written.
struct Feature
{
    const char* emoji;
    const char* title;
    const char* description;
};

// The card: white, rounded, with a soft shadow ("0 4px 12px #0000001a").
class HelpCard final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The space left free holds the shadow, with more below because it falls downwards.
        // buildCard() adds the same 12, 8, 12 and 16 to its margins, so both must change together.
        const QRectF card = QRectF(rect()).adjusted(12, 8, -12, -16);
        // "0 4px 12px #0000001a"
        paintSoftShadow(painter, card, cardRadius, toQColor(theme::kit().cardShadow), 12, 4,
                        theme::kit().cardShadow.alpha);
        painter.setBrush(themeColor(u"--color-background"));
        painter.drawRoundedRect(card, cardRadius, cardRadius);
    }
};

// The guide as the task panel renders notes; English where the interface is.
QString guideHtml()
{
    // The choice follows the default QLocale at the time the card is built; any language but
    // English gets the other guide.
    const bool english = QLocale().language() == QLocale::English;
    QFile file(english ? QStringLiteral(":/README.en.md") : QStringLiteral(":/README.md"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcHelp) << "The built-in guide is missing:" << file.fileName();
        // An empty text leaves the guide's label blank, and the rest of the page still works.
        return {};
    }
    // Both texts go into one arg() call, which fills the places in a single pass. With chained
    // calls a "%1" or "%2" inside the style or the guide would be replaced as well.
    return QStringLiteral("<style>%1</style>%2")
        .arg(MarkdownBrowser::markdownStyle(), markdown::toHtml(QString::fromUtf8(file.readAll())));
}

QLabel* textLabel(const QString& text, int pixelSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

} // namespace

HelpView::Links HelpView::Links::fromBuild()
{
    return {QUrl(QString::fromLatin1(identity::docsUrl)),
            QUrl(QString::fromLatin1(identity::releasesUrl)),
            QUrl(QString::fromLatin1(identity::sourceUrl))};
}

// The switch's state is taken over at construction, so that the first change of some other setting
// isn't mistaken for the check being switched on.
HelpView::HelpView(UpdateHost& updates, SettingsStore& settings, const Links& links,
                   QWidget* parent)
    : QWidget(parent), m_updates(updates), m_settings(settings), m_links(links),
      m_checkWasOn(settings.settings().checkForUpdate())
{
    // The card is centred both ways, and scrolls when the window is shorter.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setAccessibleName(tr("帮助"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Both roles are set so that the scroll area and its viewport share the page's colour.
    QPalette white = scroll->palette();
    white.setColor(QPalette::Window, themeColor(u"--color-background"));
    white.setColor(QPalette::Base, themeColor(u"--color-background"));
    scroll->setPalette(white);
    page->addWidget(scroll);
    auto* holder = new QWidget(scroll);
    scroll->setWidget(holder);
    auto* outer = new QVBoxLayout(holder);
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_card = buildCard(holder);
    // With 100 against 1 on either side the card gets nearly all the width until it reaches its
    // maximum; what remains then goes to the two stretches equally and centres it.
    row->addWidget(m_card, 100);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    connect(&m_settings, &SettingsStore::generalChanged, this, &HelpView::onSettingsChanged);
    // Gives the tags and the switch their first texts. The installed version is still empty here
    // and is read in showEvent().
    refresh();
}

// Builds the whole card from top to bottom and sets m_localTag, m_latestTag and m_switch, which
// refresh() uses without checking. It must therefore run before the first refresh.
QWidget* HelpView::buildCard(QWidget* parent)
{
    auto* card = new HelpCard(parent);
    // The maximum applies to the white area: 600 plus 12 of shadow room on each side makes 624.
    card->setMaximumWidth(cardMaxWidth + 24);
    auto* column = new QVBoxLayout(card);
    // Shadow room plus padding, which gives margins of 27, 24, 27 and 32.
    column->setContentsMargins(12 + 15, 8 + 16, 12 + 15, 16 + 16);
    column->setSpacing(8);

    auto* books = textLabel(QStringLiteral("📚"), 64, card);
    books->setAlignment(Qt::AlignCenter);
    books->setAccessibleName(tr("帮助"));
    column->addWidget(books);
    // The user guide built into the program, in the interface's language.
    auto* guide = textLabel(guideHtml(), 14, card);
    guide->setObjectName(QStringLiteral("guide"));
    guide->setAccessibleName(tr("使用指南"));
    guide->setTextFormat(Qt::RichText);
    guide->setWordWrap(true);
    guide->setTextInteractionFlags(Qt::TextSelectableByMouse);
    guide->setContentsMargins(8, 8, 8, 8);
    column->addWidget(guide);

    auto* links = new QHBoxLayout;
    links->setSpacing(0); // the buttons' own 6 px of glow on each side make the 12 px gap
    links->addStretch(1);
    const auto linkButton = [&](const QString& name, const QString& text, QStringView fill,
                                QStringView hover, const QUrl& url) {
        auto* button = new HelpLinkButton(text, themeColor(fill), themeColor(hover), card);
        button->setObjectName(name);
        // A build without the address has no use for the button.
        button->setHidden(url.isEmpty());
        button->setToolTip(url.toDisplayString());
        // The address is captured by value, as the connection outlives both this helper and its
        // arguments.
        connect(button, &QPushButton::clicked, this, [this, url] { Q_EMIT linkRequested(url); });
        links->addWidget(button);
    };
    linkButton(QStringLiteral("docsLink"), tr("🔗 打开帮助文档"), u"--color-background-dark",
               u"--color-text-secondary", m_links.docs);
    linkButton(QStringLiteral("releasesLink"), tr("🚀 下载最新版本"), u"--color-blue-light",
               u"--color-blue", m_links.releases);
    linkButton(QStringLiteral("sourceLink"), tr("📂 查看项目源码"), u"--color-red-light",
               u"--color-red", m_links.source);
    links->addStretch(1);
    column->addLayout(links);

    auto* versions = new QHBoxLayout;
    versions->setContentsMargins(20, 20, 20, 20);
    versions->setSpacing(12);
    versions->addStretch(1);
    m_localTag = new PillTag(PillTag::Kind::Info, card);
    m_localTag->setObjectName(QStringLiteral("localVersion"));
    versions->addWidget(m_localTag);
    m_latestTag = new PillTag(PillTag::Kind::Warning, card);
    m_latestTag->setObjectName(QStringLiteral("latestVersion"));
    // A long failure gives way before the version installed does.
    m_latestTag->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    versions->addWidget(m_latestTag);
    m_switch = new KitSwitch(card);
    m_switch->setObjectName(QStringLiteral("updateCheck"));
    m_switch->setRailColors(themeColor(u"--color-blue-light"), themeColor(u"--color-red-light"));
    // Only writes a value that differs from the stored one. Fetching is not started here but in
    // onSettingsChanged(), so a change made elsewhere has the same effect as a click.
    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) {
        if (on != m_settings.settings().checkForUpdate()) {
            m_settings.set(&Settings::setCheckForUpdate, on);
        }
    });
    versions->addWidget(m_switch);
    versions->addStretch(1);
    column->addLayout(versions);

    auto* heading = textLabel(tr("📋 功能一览"), 18, card);
    QFont headingFont = heading->font();
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(
        QStringLiteral("color: %1; margin: 0;").arg(cssColor(u"--color-primary")));
    column->addWidget(heading);
    // The array is static and holds untranslated text; QT_TR_NOOP marks the strings for
    // translation and the loop below looks them up with tr().
    static constexpr Feature features[] = {
        {"🍅", QT_TR_NOOP("番茄计时器"), QT_TR_NOOP("完整计时控制，自动记录，自定义专注/休息循环")},
        {"📅", QT_TR_NOOP("时间表管理"), QT_TR_NOOP("创建工作/娱乐模板，智能计算可用番茄时间")},
        {"🎯", QT_TR_NOOP("活动管理"), QT_TR_NOOP("支持任务、待办、闲暇等多类型活动创建与筛选")},
        {"📝", QT_TR_NOOP("今日管理"), QT_TR_NOOP("自动提取当日计划，支持任务流转")},
        {"📊", QT_TR_NOOP("状态追踪"),
         QT_TR_NOOP("预估与执行番茄记录，打扰事件记录，精力值和愉悦值记录")},
        {"💭", QT_TR_NOOP("任务记录"), QT_TR_NOOP("任务关联的深度思考和总结")},
        {"📈", QT_TR_NOOP("数据分析"), QT_TR_NOOP("时间分布、番茄统计、历史数据分析")},
    };
    QString list = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"8\">");
    for (const Feature& feature : features) {
        // Title and description are escaped after translation, so a "<" or "&" in a translation
        // stays text and cannot break the table.
        list += QStringLiteral("<tr><td style=\"line-height:130%\">%1 <b>%2</b> - %3</td></tr>")
                    .arg(QString::fromUtf8(feature.emoji), tr(feature.title).toHtmlEscaped(),
                         tr(feature.description).toHtmlEscaped());
    }
    list += QStringLiteral("</table>");
    auto* featureList = textLabel(list, 14, card);
    featureList->setTextFormat(Qt::RichText);
    featureList->setWordWrap(true);
    column->addWidget(featureList);

    auto* keysHeading = textLabel(tr("⌨️ 键盘快捷键"), 18, card);
    // Takes the font and style of the heading above, so a change there reaches both.
    keysHeading->setFont(headingFont);
    keysHeading->setAlignment(Qt::AlignCenter);
    keysHeading->setStyleSheet(heading->styleSheet());
    column->addWidget(keysHeading);
    QString keys = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"4\">");
    // The rows come from the shortcut table itself, so an entry added there shows up here without
    // further work.
    for (const shortcuts::Entry& entry : shortcuts::all()) {
        keys +=
            QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                .arg(QKeySequence(entry.keys).toString(QKeySequence::NativeText).toHtmlEscaped(),
                     tr(entry.what).toHtmlEscaped());
    }
    keys += QStringLiteral("</table>");
    auto* shortcutList = textLabel(keys, 14, card);
    shortcutList->setObjectName(QStringLiteral("shortcutList"));
    shortcutList->setTextFormat(Qt::RichText);
    shortcutList->setAlignment(Qt::AlignHCenter);
    column->addWidget(shortcutList);
    return card;
}

// Each showing reads the installed version again and, if the check is on, asks for the latest
// release again. The refresh at the end draws what is known now; the answer brings its own.
void HelpView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_localVersion = m_updates.appVersion();
    const bool on = m_settings.settings().checkForUpdate();
    if (on) {
        fetchLatest();
    } else {
        qCInfo(lcHelp) << "禁止更新" << on;
    }
    refresh();
}

// Reacts to the step from off to on, not to the state: off then on fetches, while on then on,
// caused by another general setting, does not. When the page is hidden the fetch is left to
// showEvent(). m_checkWasOn is updated either way, or a later change would look like a new
// switch-on.
void HelpView::onSettingsChanged()
{
    const bool on = m_settings.settings().checkForUpdate();
    const bool switchedOn = on && !m_checkWasOn;
    m_checkWasOn = on;
    if (switchedOn && isVisible()) {
        fetchLatest();
    }
    refresh();
}

void HelpView::fetchLatest()
{
    m_updates.fetchLatestRelease(this, [this](const ReleaseAnswer& answer) {
        if (answer.ok()) {
            // A successful answer may come without a tag, and then a placeholder stands in for the
            // version.
            m_latestVersion = answer.tag.value_or(tr("(未知)"));
            m_fetched = true;
            m_error.clear();
        } else {
            // The earlier version stays in m_latestVersion but is no longer shown, since refresh()
            // looks at m_fetched first.
            m_fetched = false;
            m_error = answer.error;
        }
        refresh();
    });
}

// Writes the members' state into the widgets and changes none of it, so it can be called after any
// change and as often as needed.
void HelpView::refresh()
{
    m_localTag->setText(tr("本地版本：v") + m_localVersion);
    if (m_fetched) {
        m_latestTag->setKind(PillTag::Kind::Default);
        m_latestTag->setText(tr("🌐最新版本：") + m_latestVersion);
    } else {
        m_latestTag->setKind(PillTag::Kind::Warning);
        m_latestTag->setText(m_error.isEmpty()
                                 ? tr("🚫获取失败")
                                 : tr("🚫获取失败") + QStringLiteral("(%1)").arg(m_error));
    }
    const bool on = m_settings.settings().checkForUpdate();
    // setChecked() emits toggled when the state changes, which would lead back into the handler
    // that writes the setting. The blocker lasts to the end of the method.
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(on);
    // The title names what a click will do, not the present state, and so reads "关闭更新" while the
    // check is on.
    const QString title = on ? tr("关闭更新") : tr("启动更新");
    m_switch->setToolTip(title);
    m_switch->setAccessibleName(title);
}

void HelpView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), themeColor(u"--color-background"));
}

} // namespace hourbloom::ui
