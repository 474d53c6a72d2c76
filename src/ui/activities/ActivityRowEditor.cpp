/*
 * Holds the input fields laid over one activity row. setActivity copies the activity in and fills
 * the fields, place moves them onto the painted row, and the edit handlers write what the user
 * enters into that same copy, m_activity. The title, location and number are taken over at each
 * keystroke, while the date waits until its input is finished. What the number and date fields
 * mean depends on whether the activity is an appointment, so the handlers test that again each
 * time. An event filter on the fields turns the vertical arrow keys into row moves.
 */
#include "ui/activities/ActivityRowEditor.h"

#include "core/activities/SheetRows.h"
#include "core/common/Clock.h"
#include "ui/activities/ActivityDelegate.h"
#include "ui/activities/SheetRowGeometry.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>

namespace hourbloom::ui {

namespace {

QLineEdit* input(QWidget* parent, const QString& name)
{
    // The parent owns the field, so nothing here deletes it.
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFrame(false);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The painted field shows through: border, tint and all.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
    field->setAutoFillBackground(false);
    return field;
}

} // namespace

ActivityRowEditor::ActivityRowEditor(const Clock& clock, QWidget* parent)
    : QWidget(parent), m_clock(clock)
{
    setObjectName(QStringLiteral("activityRowEditor"));
    m_title = input(this, QStringLiteral("titleField"));
    m_location = input(this, QStringLiteral("locationField"));
    m_title->setAccessibleName(tr("标题"));
    m_location->setPlaceholderText(tr("地点"));
    m_location->setAccessibleName(m_location->placeholderText());
    m_number = input(this, QStringLiteral("numberField"));
    m_number->setAlignment(Qt::AlignCenter);
    m_date = input(this, QStringLiteral("dateField"));
    m_date->setAlignment(Qt::AlignCenter);
    m_date->setClearButtonEnabled(false);
    for (QLineEdit* field : {m_title, m_location, m_number, m_date}) {
        field->installEventFilter(this);
    }
    setFocusProxy(m_title);
    // textEdited fires for typing but not for setText, so filling the fields in setActivity does
    // not come back as an edit.
    connect(m_title, &QLineEdit::textEdited, this, &ActivityRowEditor::titleEdited);
    connect(m_location, &QLineEdit::textEdited, this, &ActivityRowEditor::locationEdited);
    connect(m_number, &QLineEdit::textEdited, this, &ActivityRowEditor::numberEdited);
    // A half-typed date such as "1" has no meaning yet, so the date is read only on Enter or when
    // the field loses focus.
    connect(m_date, &QLineEdit::editingFinished, this, &ActivityRowEditor::dateFinished);
}

QLineEdit& ActivityRowEditor::field(Field which) const
{
    switch (which) {
    case Field::Title:
        return *m_title;
    case Field::Location:
        return *m_location;
    case Field::Number:
        return *m_number;
    case Field::Date:
        break;
    }
    return *m_date;
}

void ActivityRowEditor::setActivity(const Activity& activity)
{
    m_activity = activity;
    const auto show = [](QLineEdit* field, const QString& text) {
        // Equal text is skipped because setText would move the cursor to the end and drop the undo
        // history. A focused field the user has changed is left alone even when the texts differ;
        // a focused but unmodified one still takes the new text.
        if (field->text() != text && !(field->hasFocus() && field->isModified())) {
            field->setText(text);
        }
    };
    const bool appointment = SheetRowGeometry::isAppointment(activity);
    const PomoType type = activity.effectivePomoType();
    show(m_title, activity.title.valueOr(QString()));
    m_title->setPlaceholderText(ActivityDelegate::titlePlaceholder(activity));
    // place leaves hidden fields out of the mask, so it has to run after this for the mask to
    // match.
    m_location->setVisible(appointment);
    show(m_location, activity.location.valueOr(QString()));
    show(m_number, ActivityDelegate::numberText(activity));
    if (appointment) {
        m_number->setPlaceholderText(QStringLiteral("min"));
        m_number->setEnabled(true);
        QFont small = font();
        small.setPixelSize(12);
        m_number->setFont(small);
        m_date->setPlaceholderText(QStringLiteral("HH:mm"));
    } else {
        const QString typeText = recordjson::pomoTypeText(type);
        m_number->setPlaceholderText(typeText);
        // A Cherry estimate is fixed, so its field cannot be typed in, and focusField then falls
        // back to the title.
        m_number->setEnabled(type != PomoType::Cherry);
        m_number->setFont(font());
        m_date->setPlaceholderText(QStringLiteral("MM/dd"));
    }
    m_number->setToolTip(ActivityDelegate::numberTip(activity));
    m_date->setToolTip(ActivityDelegate::dateTip(activity));
    m_number->setAccessibleName(m_number->toolTip());
    m_date->setAccessibleName(m_date->toolTip());
    showDate();
}

// Typed date text is not in m_activity until dateFinished runs, so a refresh while the field has
// focus would wipe it out.
void ActivityRowEditor::showDate()
{
    if (!m_date->hasFocus()) {
        m_date->setText(ActivityDelegate::dateText(m_activity));
    }
}

void ActivityRowEditor::place(const SheetRowGeometry& g, const QPoint& origin)
{
    // The geometry and origin share one coordinate system. With the row at (0, 100), a title at
    // (40, 120) lands at (40, 20) inside the editor.
    const auto local = [&](const QRect& r) { return r.translated(-origin); };
    m_title->setGeometry(local(g.titleText));
    // The insets keep the text off the painted border: a location box of 100 by 24 gets an input
    // of 92 by 22.
    m_location->setGeometry(local(g.location.adjusted(4, 1, -4, -1)));
    m_number->setGeometry(local(g.number.adjusted(1, 1, -1, -1)));
    m_date->setGeometry(local(g.date.adjusted(2, 1, -2, -1)));
    // Clicks between the inputs reach the painted handle and tag icon below.
    QRegion inputs;
    for (QLineEdit* field : {m_title, m_location, m_number, m_date}) {
        // isHidden is true only for a field hidden itself; isVisible would also be false for all
        // four while the editor is not yet shown, leaving the mask empty.
        if (!field->isHidden()) {
            inputs += field->geometry();
        }
    }
    setMask(inputs);
}

void ActivityRowEditor::focusField(Field which)
{
    QLineEdit& target = field(which);
    if (target.isEnabled() && !target.isHidden()) {
        // With the mouse reason QLineEdit does not select its whole text, as it would for Tab, so
        // the next key does not replace it.
        target.setFocus(Qt::MouseFocusReason);
    } else {
        m_title->setFocus(Qt::MouseFocusReason);
    }
}

void ActivityRowEditor::titleEdited(const QString& text)
{
    m_activity.title.set(text);
    Q_EMIT edited(m_activity);
}

void ActivityRowEditor::locationEdited(const QString& text)
{
    m_activity.location.set(text);
    Q_EMIT edited(m_activity);
}

void ActivityRowEditor::numberEdited(const QString& text)
{
    if (SheetRowGeometry::isAppointment(m_activity)) {
        // An appointment without a range gets one that starts now; an existing range keeps its
        // start and only the duration text changes.
        DueRange range = m_activity.dueRange.valueOr(DueRange{m_clock.nowMs(), QString()});
        range.duration = text;
        m_activity.dueRange.set(range);
    } else {
        m_activity.estPomoI.set(
            m_activity.effectivePomoType() == PomoType::Cherry ? QStringLiteral("4") : text);
    }
    Q_EMIT edited(m_activity);
}

// Parses the text as a clock time for appointments and as month and day otherwise, given the old
// value and today's local date. Invalid text is replaced by the old date, and a result equal to
// the old value changes nothing. A valid but empty result clears the date: an appointment loses
// its start but keeps its duration.
void ActivityRowEditor::dateFinished()
{
    const bool appointment = SheetRowGeometry::isAppointment(m_activity);
    const std::optional<qint64> before = ActivityDelegate::dateValue(m_activity);
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).date();
    const sheetrows::TypedDate typed =
        appointment ? sheetrows::parseClockTime(m_date->text(), before, today)
                    : sheetrows::parseMonthDay(m_date->text(), before, today);
    if (!typed.valid) {
        m_date->setText(ActivityDelegate::dateText(m_activity)); // what it was
        return;
    }
    if (typed.ms == before) {
        return;
    }
    if (appointment) {
        DueRange range = m_activity.dueRange.valueOr(DueRange{std::nullopt, QString()});
        range.start = typed.ms;
        m_activity.dueRange.set(range);
    } else if (typed.ms) {
        m_activity.dueDate.set(*typed.ms);
    } else {
        m_activity.dueDate.clear();
    }
    Q_EMIT edited(m_activity);
}

bool ActivityRowEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_title) {
            bool handled = false;
            // The receiver answers through a pointer to a local variable, so it must be connected
            // directly, not queued. A handled key goes no further, which lets an open picker use
            // Up and Down before they move the row.
            Q_EMIT titleKey(key, &handled);
            if (handled) {
                return true;
            }
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            Q_EMIT moveRow(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace hourbloom::ui
