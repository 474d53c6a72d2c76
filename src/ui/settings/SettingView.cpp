/*
 * Builds the settings page as a scrolling column of cards and keeps it in step with the settings
 * store. Each edit goes straight to the store; there is no save button. The store's two change
 * signals both lead to refresh, which copies every setting back into the controls and the debug
 * card. That makes a loop, so it is broken control by control: by listening to signals that only
 * the user causes, by comparing with the stored value, or by blocking signals during the update.
 * Resets also go to the store alone and come back through refresh.
 */
#include "ui/settings/SettingView.h"

#include "core/common/CheckedNumber.h"
#include "core/common/LanguageChoice.h"
#include "core/common/SchemeChoice.h"
#include "core/store/SettingsStore.h"
#include "ui/common/Theme.h"
#include "ui/kit/Card.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/KitSwitch.h"
#include "ui/kit/LabelledComboBox.h"
#include "ui/kit/RoundButton.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace hourbloom::ui {

Q_LOGGING_CATEGORY(lcSettingView, "hourbloom.ui.settings")

namespace {

// Reads text as a number within 0 and the longest duration allowed. Both typedMinutes and refresh
// use it, so the field's text is judged by the same rule when it is stored and when it is compared
// with the store.
std::optional<double> typedNumber(const QString& text)
{
    return checked::real(QStringView(text), 0, Settings::maxDurationMinutes);
}

// Minutes typed into the work field; none when empty or not a whole number.
std::optional<int> typedMinutes(const QString& text)
{
    const std::optional<double> value = typedNumber(text);
    // 25 equals its floor and passes; 25.5 has the floor 25 and is turned away instead of being
    // rounded. The range check in typedNumber comes first, which bounds the value converted to int
    // below.
    if (!value || *value != std::floor(*value)) {
        return std::nullopt;
    }
    return int(*value);
}

// JSON indented by two spaces, as the page shows it.
QString prettyJson(const QJsonObject& object)
{
    // Qt indents by four spaces a level, so halving the leading spaces gives two: 8 become 4. Only
    // the run at the start of a line is touched. Line breaks inside JSON strings are written as
    // escapes, so splitting at real ones cannot cut a string in two.
    const QString fourSpaces =
        QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    QStringList lines = fourSpaces.split(u'\n');
    for (QString& line : lines) {
        qsizetype indent = 0;
        while (indent < line.size() && line[indent] == u' ') {
            ++indent;
        }
        line = line.mid(indent / 2);
    }
    // Trimming removes the line break Qt puts after the closing brace.
    return lines.join(u'\n').trimmed();
}

// A whole number has no decimals here: 25.0 gives "25" and 0.5 gives "0.5". No value gives an
// empty string, which empties the field.
QString numberText(std::optional<double> value)
{
    return value ? QString::number(*value) : QString();
}

// Writes a colour as the settings store it. Alpha runs from 0 to 1 with three significant digits:
// opaque red is "rgba(255, 0, 0, 1)", and an alpha of 128 out of 255 becomes 0.502.
QString colorText(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'g', 3));
}

} // namespace

SettingView::SettingView(SettingsStore& settings, QWidget* parent)
    : QWidget(parent), m_settings(settings)
{
    // The cards keep their natural heights; the page scrolls when the window is short.
    auto* pageScroll = new QScrollArea(this);
    pageScroll->setAccessibleName(tr("设置"));
    // Lets the page grow to the width of the view; the stretches on both sides of the column then
    // keep the cards centred.
    pageScroll->setWidgetResizable(true);
    pageScroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(pageScroll);
    pageScroll->setWidget(page);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(pageScroll);
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(0, 24, 0, 24);
    auto* column = new QVBoxLayout;
    column->setSpacing(24);
    // Kept so that insertCard can place further cards in this column later.
    m_cards = column;
    outer->addStretch();
    outer->addLayout(column);
    outer->addStretch();

    auto* durationCard = new Card(tr("设置番茄时长"), page);
    durationCard->setFixedWidth(300);
    auto* durationForm = new QFormLayout;
    durationForm->setRowWrapPolicy(QFormLayout::WrapAllRows);
    m_work = new QLineEdit(durationCard);
    m_work->setObjectName(QStringLiteral("workDuration"));
    // An empty field is only intermediate to the validator, not invalid, so it can still be typed
    // and reaches the textEdited handler, which stores it as no number.
    m_work->setValidator(new QIntValidator(1, 60, m_work));
    m_work->setFixedWidth(250);
    durationForm->addRow(tr("工作时长（分钟）"), m_work);
    m_break = new LabelledComboBox(durationCard);
    m_break->setObjectName(QStringLiteral("breakDuration"));
    for (int minutes : {2, 5, 15, 30}) {
        // The minutes are also the item's data. The handler stores that data and refresh looks the
        // item up by it, so the shown text is never parsed.
        m_break->addItem(QString::number(minutes), minutes);
    }
    m_break->setFixedWidth(250);
    m_break->setAccessibleName(tr("休息时长（分钟）"));
    durationForm->addRow(m_break->accessibleName(), m_break);
    durationCard->body().addLayout(durationForm);
    durationCard->body().addSpacing(12);
    m_resetDurations = new RoundButton(tr("恢复默认时长"), RoundButton::Kind::Error, durationCard);
    m_resetDurations->setObjectName(QStringLiteral("resetDurations"));
    m_resetDurations->setFixedSize(QSize(110, 30));
    durationCard->body().addWidget(m_resetDurations);
    column->addWidget(durationCard);

    auto* noticeCard = new Card(tr("提醒"), page);
    noticeCard->setFixedWidth(300);
    // A switch with its words before it, named by them.
    const auto switchRow = [noticeCard](const QString& text, const char* name) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(text, noticeCard);
        label->setWordWrap(true);
        auto* on = new KitSwitch(noticeCard);
        on->setObjectName(QString::fromLatin1(name));
        on->setAccessibleName(text);
        label->setBuddy(on);
        row->addWidget(label, 1);
        row->addWidget(on);
        noticeCard->body().addLayout(row);
        return on;
    };
    m_desktopNotices = switchRow(tr("时段结束时发送桌面通知"), "desktopNotices");
    m_tickOffer = switchRow(tr("番茄钟结束时提示给待办打勾"), "tickOffer");
    {
        // Minutes away during a work period before the return asks what they were.
        auto* row = new QHBoxLayout;
        const QString text = tr("离开多久后询问（分钟）");
        auto* label = new QLabel(text, noticeCard);
        label->setWordWrap(true);
        m_awayMinutes = new QSpinBox(noticeCard);
        m_awayMinutes->setObjectName(QStringLiteral("awayMinutes"));
        m_awayMinutes->setRange(0, int(Settings::maxAwayMinutes));
        m_awayMinutes->setAccessibleName(text);
        // 0 asks never, and says so.
        m_awayMinutes->setSpecialValueText(tr("不询问"));
        m_awayMinutes->setFixedWidth(80);
        label->setBuddy(m_awayMinutes);
        row->addWidget(label, 1);
        row->addWidget(m_awayMinutes);
        noticeCard->body().addLayout(row);
    }
    column->addWidget(noticeCard);

    auto* lookCard = new Card(tr("界面"), page);
    lookCard->setFixedWidth(300);
    auto* lookForm = new QFormLayout;
    lookForm->setRowWrapPolicy(QFormLayout::WrapAllRows);
    m_language = new LabelledComboBox(lookCard);
    m_language->setObjectName(QStringLiteral("language"));
    // The data is the value stored, the text only what is shown. It is a QString because refresh
    // searches for it with the QString from the settings.
    m_language->addItem(tr("跟随系统"), QString(language::followSystem));
    // Each language is named in itself, so it can be found without reading the other.
    m_language->addItem(QStringLiteral("中文"), QString(language::chinese));
    m_language->addItem(QStringLiteral("English"), QString(language::english));
    m_language->setFixedWidth(250);
    m_language->setAccessibleName(tr("语言（重新启动后生效）"));
    lookForm->addRow(m_language->accessibleName(), m_language);
    m_scheme = new LabelledComboBox(lookCard);
    m_scheme->setObjectName(QStringLiteral("scheme"));
    m_scheme->addItem(tr("跟随系统"), QString(theme::followSystem));
    m_scheme->addItem(tr("浅色"), QString(theme::lightChoice));
    m_scheme->addItem(tr("深色"), QString(theme::darkChoice));
    m_scheme->setFixedWidth(250);
    m_scheme->setAccessibleName(tr("主题（重新启动后生效）"));
    lookForm->addRow(m_scheme->accessibleName(), m_scheme);
    lookCard->body().addLayout(lookForm);
    column->addWidget(lookCard);

    auto* styleCard = new Card(tr("设置样式"), page);
    styleCard->setFixedWidth(300);
    auto* styleForm = new QFormLayout;
    styleForm->setRowWrapPolicy(QFormLayout::WrapAllRows);
    m_barLength = new QLineEdit(styleCard);
    m_barLength->setObjectName(QStringLiteral("barLength"));
    styleForm->addRow(tr("进度条长度"), m_barLength);
    m_redColor = new QPushButton(styleCard);
    m_redColor->setObjectName(QStringLiteral("redBarColor"));
    m_blueColor = new QPushButton(styleCard);
    m_blueColor->setObjectName(QStringLiteral("blueBarColor"));
    // Named by what they set; the colour they show is read as their description.
    m_redColor->setAccessibleName(tr("红色条颜色"));
    m_blueColor->setAccessibleName(tr("蓝色条颜色"));
    styleForm->addRow(m_redColor->accessibleName(), m_redColor);
    styleForm->addRow(m_blueColor->accessibleName(), m_blueColor);
    styleCard->body().addLayout(styleForm);
    styleCard->body().addSpacing(12);
    m_resetStyle = new RoundButton(tr("恢复默认样式"), RoundButton::Kind::Error, styleCard);
    m_resetStyle->setObjectName(QStringLiteral("resetStyle"));
    m_resetStyle->setFixedSize(QSize(110, 30));
    styleCard->body().addWidget(m_resetStyle);
    column->addWidget(styleCard);

    auto* statisticsCard = new Card(tr("统计"), page);
    statisticsCard->setFixedWidth(300);
    auto* statisticsNote = new QLabel(tr("计时器按钮的每一次点击，按时间列出"), statisticsCard);
    statisticsNote->setWordWrap(true);
    statisticsCard->body().addWidget(statisticsNote);
    statisticsCard->body().addSpacing(8);
    auto* statistics = new RoundButton(tr("查看统计"), RoundButton::Kind::Info, statisticsCard);
    statistics->setObjectName(QStringLiteral("openStatistics"));
    // Shaped like the cards' other buttons, wider only for a longer word.
    statistics->setFixedHeight(30);
    statistics->setMinimumWidth(110);
    statisticsCard->body().addWidget(statistics, 0, Qt::AlignLeft);
    column->addWidget(statisticsCard);
    // The page does not open the statistics itself; it passes the click on as its own signal.
    connect(statistics, &QPushButton::clicked, this, &SettingView::statisticsRequested);

    auto* debugCard = new Card(tr("调试信息"), page);
    debugCard->setFixedWidth(300);
    auto* scroll = new QScrollArea(debugCard);
    scroll->setAccessibleName(tr("调试信息"));
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(300);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    m_debug = new QLabel(scroll);
    m_debug->setObjectName(QStringLiteral("debugInfo"));
    m_debug->setTextFormat(Qt::RichText);
    m_debug->setWordWrap(true);
    m_debug->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(m_debug);
    debugCard->body().addWidget(scroll);
    column->addWidget(debugCard);
    column->addStretch();

    // textEdited comes from typing and not from setText, so refresh can rewrite the field without
    // storing anything. The bar length below relies on the same.
    connect(m_work, &QLineEdit::textEdited, this, [this](const QString& text) {
        // An emptied field leaves the setting without a number.
        const std::optional<int> minutes = typedMinutes(text);
        m_settings.set(&Settings::setWorkDuration, minutes);
        qCInfo(lcSettingView).noquote()
            << "workDuration 更新为:" << (minutes ? text : QStringLiteral("null"));
    });
    // activated is sent when the user picks an item, not by setCurrentIndex, so refresh cannot set
    // this off. The language and scheme boxes work the same way.
    connect(m_break, &QComboBox::activated, this, [this](int index) {
        m_settings.set(&Settings::setBreakDuration, m_break->itemData(index).toInt());
    });
    connect(m_barLength, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_settings.set(&Settings::setBarLength, text); });
    connect(m_redColor, &QPushButton::clicked, this, [this] { openColorDialog(Bar::Red); });
    connect(m_blueColor, &QPushButton::clicked, this, [this] { openColorDialog(Bar::Blue); });
    connect(m_resetDurations, &QPushButton::clicked, &m_settings, &SettingsStore::resetDurations);
    connect(m_resetStyle, &QPushButton::clicked, &m_settings, &SettingsStore::resetStyle);
    // toggled also fires when code changes the switch, unlike the signals above. Comparing with
    // the store first means a switch that merely shows the stored state saves nothing; the next
    // two handlers do the same.
    connect(m_desktopNotices, &QAbstractButton::toggled, this, [this](bool on) {
        if (on != m_settings.settings().desktopNotifications()) {
            m_settings.set(&Settings::setDesktopNotifications, on);
        }
    });
    connect(m_tickOffer, &QAbstractButton::toggled, this, [this](bool on) {
        if (on != m_settings.settings().tickOffer()) {
            m_settings.set(&Settings::setTickOffer, on);
        }
    });
    connect(m_awayMinutes, &QSpinBox::valueChanged, this, [this](int minutes) {
        if (minutes != m_settings.settings().awayMinutes()) {
            m_settings.set(&Settings::setAwayMinutes, qint64(minutes));
        }
    });
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        m_settings.set(&Settings::setLanguage, m_language->itemData(index).toString());
    });
    connect(m_scheme, &QComboBox::activated, this, [this](int index) {
        m_settings.set(&Settings::setTheme, m_scheme->itemData(index).toString());
    });
    // The page shows the timer's fields and the general ones.
    connect(&m_settings, &SettingsStore::timerChanged, this, &SettingView::refresh);
    connect(&m_settings, &SettingsStore::generalChanged, this, &SettingView::refresh);
    refresh();
}

// Takes a card made elsewhere onto the page. The index is the position the card gets, so it equals
// the number of cards left above it: 1 puts it between the durations and the notices. The last
// item in the column is a stretch, and a negative index would land below that.
void SettingView::insertCard(QWidget* card, int after)
{
    card->setParent(m_cards->parentWidget());
    m_cards->insertWidget(after, card);
}

// Stores the chosen colour for one bar. An invalid colour is what the dialog returns when
// cancelled, and it leaves the setting as it was.
void SettingView::pickColor(Bar bar, const QColor& color)
{
    if (color.isValid()) {
        m_settings.set(bar == Bar::Red ? &Settings::setRedBarColor : &Settings::setBlueBarColor,
                       colorText(color));
    }
}

void SettingView::openColorDialog(Bar bar)
{
    // Works from a copy of the settings, taken before the dialog runs its own event loop and
    // blocks this method until it closes.
    const Settings settings = m_settings.settings();
    const QString current = bar == Bar::Red ? settings.redBarColor() : settings.blueBarColor();
    const auto rgba = theme::resolveColor(current);
    // Stored text that does not resolve to a colour starts the dialog from an invalid QColor. The
    // alpha channel is offered because colorText stores it.
    const QColor picked = QColorDialog::getColor(rgba ? toQColor(*rgba) : QColor(), this, QString(),
                                                 QColorDialog::ShowAlphaChannel);
    pickColor(bar, picked);
}

// Copies the store into every control. It runs after each change, including those made by the
// control being used at that moment, so it must neither disturb typing nor cause another write.
void SettingView::refresh()
{
    const Settings settings = m_settings.settings();
    const std::optional<double> workMinutes = settings.workDuration();
    const std::optional<double> breakMinutes = settings.breakDuration();
    const QString work = numberText(workMinutes);
    const QString rest = numberText(breakMinutes);
    // While the user types, the text stays if it already means the stored number: "025" reads as
    // 25 and is left alone, since setText would move the cursor to the end. If the number differs,
    // as after a reset, it is replaced even with focus. Without focus it is always rewritten, and
    // "025" becomes "25".
    if (!m_work->hasFocus() || typedNumber(m_work->text()) != workMinutes) {
        m_work->setText(work);
    }
    // No duration is looked up as -1, which no item holds. findData then returns -1 and the box
    // shows no choice, as it does for a number that is not offered, such as 7.
    m_break->setCurrentIndex(m_break->findData(int(breakMinutes.value_or(-1))));
    {
        // Blocks toggled for this scope only; the blocker restores the signals when it is
        // destroyed.
        const QSignalBlocker quiet(m_desktopNotices);
        m_desktopNotices->setChecked(settings.desktopNotifications());
    }
    {
        const QSignalBlocker quiet(m_tickOffer);
        m_tickOffer->setChecked(settings.tickOffer());
    }
    if (m_awayMinutes->value() != settings.awayMinutes()) {
        // The box clamps what it is given to its range. Unblocked, a clamped number would differ
        // from the stored one and the handler would save it over the setting.
        const QSignalBlocker quiet(m_awayMinutes);
        m_awayMinutes->setValue(int(settings.awayMinutes()));
    }
    m_language->setCurrentIndex(m_language->findData(settings.language()));
    m_scheme->setCurrentIndex(m_scheme->findData(settings.theme()));
    const QString barLength = settings.barLength();
    // Setting equal text would still send the cursor to the end in the middle of typing.
    if (m_barLength->text() != barLength) {
        m_barLength->setText(barLength);
    }
    // Shows the stored text on the button and its colour as a 16 pixel strip on the left. Text
    // that does not resolve to a colour is still shown, but its strip takes the background colour.
    const auto swatch = [](QPushButton* button, const QString& text) {
        const auto rgba = theme::resolveColor(text);
        button->setText(text);
        button->setAccessibleDescription(text);
        button->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; padding: 4px 8px; "
                           "border: 1px solid %1; border-radius: 3px; "
                           "border-left: 16px solid %2; }")
                .arg(cssColor(u"--color-background-dark"),
                     rgba ? cssColor(toQColor(*rgba)) : cssColor(u"--color-background")));
    };
    swatch(m_redColor, settings.redBarColor());
    swatch(m_blueColor, settings.blueBarColor());

    const auto line = [](const QString& label, const QString& value) {
        // The label shows rich text, so both parts are escaped: a "<" typed into the bar length
        // appears as itself. Passing both to one arg call also matters, since a "%1" or "%2"
        // inside a value is then not taken for a placeholder.
        return QStringLiteral("<b>%1</b> %2<br>").arg(label.toHtmlEscaped(), value.toHtmlEscaped());
    };
    // The figures come from the settings just read, not from the fields, so this card shows what
    // is stored. The pre blocks keep the line breaks and indentation made by prettyJson.
    m_debug->setText(line(tr("当前工作时长:"), work + tr(" 分钟")) +
                     line(tr("当前休息时长:"), rest + tr(" 分钟")) +
                     line(tr("当前进度条长度:"), barLength) +
                     line(tr("红色条颜色:"), settings.redBarColor()) +
                     line(tr("蓝色条颜色:"), settings.blueBarColor()) +
                     QStringLiteral("<hr><b>%1</b><pre>%2</pre><b>%3</b><pre>%4</pre>")
                         .arg(tr("当前Durations对象（JSON）:").toHtmlEscaped(),
                              prettyJson(settings.durationsRecord()).toHtmlEscaped(),
                              tr("当前Style对象（JSON）:").toHtmlEscaped(),
                              prettyJson(settings.styleRecord()).toHtmlEscaped()));
}

} // namespace hourbloom::ui
