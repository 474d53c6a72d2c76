/*
 * Builds the calendar card: a list of subscriptions, a form to add one, a refresh button and the
 * path today's plan is written to. User actions go to the calendar store or the settings store,
 * and the list is rebuilt by showCalendars when the calendar store signals a change. Store calls
 * that can fail hand back an error text, and a single label, m_error, shows it for the form, the
 * rows and the colour dialog; the path field uses the same label for its own check. A failed
 * refresh of one calendar is shown in that calendar's row instead.
 */
#include "ui/settings/CalendarSettings.h"

#include "core/calendar/CalendarStore.h"
#include "core/store/SettingsStore.h"
#include "ui/common/Theme.h"
#include "ui/kit/Card.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitSwitch.h"
#include "ui/kit/RoundButton.h"

#include <QColorDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace hourbloom::ui {

namespace {

// A round swatch of the calendar's colour, for the button that changes it.
QIcon swatch(const QColor& color)
{
    // The pixmap has 24 by 24 real pixels but a ratio of 2, so the painter works in 12 by 12
    // logical units and the circle stays sharp on dense screens.
    QPixmap pixmap(QSize(12, 12) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, 12, 12));
    return QIcon(pixmap);
}

} // namespace

CalendarSettings::CalendarSettings(CalendarStore& calendars, SettingsStore& settings,
                                   QWidget* parent)
    : QWidget(parent), m_calendars(calendars), m_settings(settings)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(tr("日历"), this);
    card->setFixedWidth(300);
    outer->addWidget(card);

    auto* listHolder = new QWidget(card);
    m_list = new QVBoxLayout(listHolder);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    card->body().addWidget(listHolder);
    card->body().addSpacing(8);

    m_source = new QLineEdit(card);
    m_source->setObjectName(QStringLiteral("calendarSource"));
    m_source->setPlaceholderText(tr("https:// 地址或 .ics 文件路径"));
    m_source->setAccessibleName(tr("日历地址"));
    m_name = new QLineEdit(card);
    m_name->setObjectName(QStringLiteral("calendarName"));
    m_name->setPlaceholderText(tr("名称"));
    m_name->setAccessibleName(tr("日历名称"));
    m_error = new QLabel(card);
    m_error->setObjectName(QStringLiteral("calendarError"));
    m_error->setWordWrap(true);
    // Hidden until something fails, so the empty label takes no room in the card.
    m_error->setVisible(false);
    QPalette warning = m_error->palette();
    warning.setColor(QPalette::WindowText, themeColor(u"--color-red"));
    m_error->setPalette(warning);
    m_add = new RoundButton(tr("添加日历"), RoundButton::Kind::Info, card);
    m_add->setObjectName(QStringLiteral("addCalendar"));
    m_add->setFixedHeight(30);
    m_refresh = new RoundButton(tr("立即刷新"), RoundButton::Kind::Secondary, card);
    m_refresh->setObjectName(QStringLiteral("refreshCalendars"));
    m_refresh->setFixedHeight(30);
    card->body().addWidget(m_source);
    card->body().addWidget(m_name);
    card->body().addWidget(m_error);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addStretch();
    buttons->addWidget(m_refresh);
    card->body().addLayout(buttons);

    card->body().addSpacing(12);
    auto* planLabel = new QLabel(tr("把今天的计划写入这个 .ics 文件（留空则不写）"), card);
    planLabel->setWordWrap(true);
    m_planFile = new QLineEdit(card);
    m_planFile->setObjectName(QStringLiteral("planExportPath"));
    m_planFile->setPlaceholderText(tr("文件的完整路径"));
    m_planFile->setAccessibleName(planLabel->text());
    m_planFile->setText(settings.settings().planExportPath());
    planLabel->setBuddy(m_planFile);
    card->body().addWidget(planLabel);
    card->body().addWidget(m_planFile);
    // Runs on Enter or when the field loses focus, not at each key, so half-typed paths are never
    // stored.
    connect(m_planFile, &QLineEdit::editingFinished, this, [this] {
        const QString path = m_planFile->text().trimmed();
        // Only a full path: a relative one would land wherever the program started.
        if (!path.isEmpty() && !QDir::isAbsolutePath(path)) {
            m_error->setText(tr("请填写文件的完整路径"));
            m_error->setVisible(true);
            return;
        }
        m_error->setVisible(false);
        // Leaving the field without an edit also ends up here, so an unchanged path is not saved
        // again.
        if (path != m_settings.settings().planExportPath()) {
            m_settings.set(&Settings::setPlanExportPath, path);
        }
    });

    connect(m_add, &QPushButton::clicked, this, &CalendarSettings::add);
    // Enter in the name field, the last of the form, does the same as the add button.
    connect(m_name, &QLineEdit::returnPressed, this, &CalendarSettings::add);
    connect(m_refresh, &QPushButton::clicked, &m_calendars, &CalendarStore::requestRefresh);
    connect(&m_calendars, &CalendarStore::changed, this, &CalendarSettings::showCalendars);
    showCalendars();
}

void CalendarSettings::showCalendars()
{
    // A row may be the one whose switch or button asked for this: it goes
    // once that is over.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<CalendarSubscription>& subscriptions = m_calendars.subscriptions();
    // With no subscriptions there is nothing to refresh. This is set before the early return
    // below, so the button is right in both cases.
    m_refresh->setEnabled(!subscriptions.isEmpty());
    if (subscriptions.isEmpty()) {
        auto* none = new QLabel(tr("还没有日历。添加后，日历中的会议会出现在今天的日程里。"), this);
        none->setWordWrap(true);
        m_list->addWidget(none);
        return;
    }
    for (const CalendarSubscription& subscription : subscriptions) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("calendar-%1").arg(subscription.name));
        auto* lines = new QVBoxLayout(row);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        auto* top = new QHBoxLayout;
        top->setSpacing(6);
        auto* color = new QToolButton(row);
        color->setObjectName(QStringLiteral("calendarColor"));
        color->setIcon(swatch(QColor(subscription.color)));
        color->setIconSize(QSize(12, 12));
        color->setAutoRaise(true);
        color->setToolTip(tr("日历「%1」的颜色").arg(subscription.name));
        color->setAccessibleName(color->toolTip());
        top->addWidget(color);
        auto* name = new QLabel(subscription.name, row);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        top->addWidget(name, 1);
        auto* on = new KitSwitch(row);
        on->setObjectName(QStringLiteral("calendarOn"));
        on->setAccessibleName(tr("显示日历「%1」").arg(subscription.name));
        // Set before toggled is connected further down, so building a row does not write the
        // switch's state back to the store.
        on->setChecked(subscription.enabled);
        top->addWidget(on);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removeCalendar"));
        remove->setIcon(fluentIcon(u"delete_24_regular", themeColor(u"--color-text-secondary")));
        remove->setAutoRaise(true);
        remove->setToolTip(tr("移除日历「%1」").arg(subscription.name));
        remove->setAccessibleName(remove->toolTip());
        top->addWidget(remove);
        lines->addLayout(top);

        auto* source = new QLabel(row);
        // The source is text from the user; as plain text, markup in it is shown rather than
        // rendered.
        source->setTextFormat(Qt::PlainText);
        source->setText(
            source->fontMetrics().elidedText(subscription.source, Qt::ElideMiddle, 270));
        source->setToolTip(subscription.source);
        QPalette quiet = source->palette();
        quiet.setColor(QPalette::WindowText, themeColor(u"--color-text-secondary"));
        source->setPalette(quiet);
        lines->addWidget(source);
        // An empty string means the calendar has no failure to report, and the row then gets no
        // third line.
        if (const QString failure = m_calendars.failureOf(subscription.id); !failure.isEmpty()) {
            auto* failed = new QLabel(failure, row);
            failed->setObjectName(QStringLiteral("calendarFailure"));
            failed->setTextFormat(Qt::PlainText);
            failed->setWordWrap(true);
            QPalette warning = failed->palette();
            warning.setColor(QPalette::WindowText, themeColor(u"--color-red"));
            failed->setPalette(warning);
            lines->addWidget(failed);
        }
        m_list->addWidget(row);

        // The handlers keep their own copies of the id and name: the loop's reference points into
        // the store's list and does not outlive this call's use of it.
        const qint64 id = subscription.id;
        const QString calendarName = subscription.name;
        connect(on, &QAbstractButton::toggled, this, [this, id](bool checked) {
            QString error;
            if (!m_calendars.setEnabled(id, checked, &error)) {
                m_error->setText(error);
                m_error->setVisible(true);
            }
        });
        connect(color, &QToolButton::clicked, this,
                [this, id, current = QColor(subscription.color)] { chooseColor(id, current); });
        // Removal is by name, whereas the switch and the colour go by id. On success nothing is
        // done here; the row disappears when the store's changed signal rebuilds the list.
        connect(remove, &QToolButton::clicked, this, [this, calendarName] {
            QString error;
            if (!m_calendars.remove(calendarName, &error)) {
                m_error->setText(error);
                m_error->setVisible(true);
            }
        });
    }
}

// Opens the dialog without waiting for it: open returns at once and the dialog deletes itself when
// closed. The calendar is remembered by id, because the rows can be rebuilt while the dialog is
// still up. colorSelected comes only when a colour is accepted, so cancelling changes nothing.
void CalendarSettings::chooseColor(qint64 id, const QColor& current)
{
    auto* dialog = new QColorDialog(current, this);
    dialog->setObjectName(QStringLiteral("calendarColorDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QColorDialog::colorSelected, this, [this, id](const QColor& chosen) {
        QString error;
        // QColor::name gives the form "#rrggbb", so pure red is stored as "#ff0000", without any
        // alpha.
        if (!m_calendars.setColor(id, chosen.name(), &error)) {
            m_error->setText(error);
            m_error->setVisible(true);
        }
    });
    dialog->open();
}

// Passes both fields to the store as typed. On failure they keep their text, so the user can
// correct it and try again. On success an old message is hidden, the fields are emptied for the
// next calendar, and a refresh is requested so the new calendar's events are asked for without
// waiting.
void CalendarSettings::add()
{
    QString error;
    if (!m_calendars.add(m_source->text(), m_name->text(), &error)) {
        m_error->setText(error);
        m_error->setVisible(true);
        return;
    }
    m_error->setVisible(false);
    m_source->clear();
    m_name->clear();
    m_calendars.requestRefresh();
}

} // namespace hourbloom::ui
