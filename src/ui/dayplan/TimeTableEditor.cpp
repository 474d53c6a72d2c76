/*
 * Edits a timetable as rows of one combo box and two time fields, working on a copy of the blocks
 * in m_rows. A widget's signal first has a timetable:: function change m_rows; store() then passes
 * the whole list to Timetables and brings the widgets in line with it. Entry r of the three widget
 * lists belongs to m_rows[r], so a changed row count goes through rebuild(), while other edits
 * only refill the widgets with show().
 */
#include "ui/dayplan/TimeTableEditor.h"

#include "core/dayplan/TimetableTemplates.h"
#include "core/dayplan/Timetables.h"
#include "ui/common/Theme.h"
#include "ui/kit/LabelledComboBox.h"
#include "ui/kit/RoundButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace hourbloom::ui {

namespace {

// "24:00" ends the day; the picker shows it as 00:00.
QTime clockTime(const QString& text)
{
    // QTime ends at 23:59, so parsing this text would give an invalid time, which setTime()
    // ignores.
    if (text == u"24:00") {
        return QTime(0, 0);
    }
    return QTime::fromString(text, QStringLiteral("HH:mm"));
}

} // namespace

TimeTableEditor::TimeTableEditor(Timetables& timetables, QWidget* parent)
    : QWidget(parent), m_timetables(timetables)
{
    setObjectName(QStringLiteral("timeTableEditor"));
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(2);
    m_grid->setVerticalSpacing(2);
    const QStringList headers{tr("分类"), tr("开始"), tr("结束")};
    for (int c = 0; c < headers.size(); ++c) {
        auto* header = new QLabel(headers[c], this);
        header->setAlignment(Qt::AlignCenter);
        m_grid->addWidget(header, 0, c);
    }

    m_add = new RoundButton(QString(), RoundButton::Kind::Success, this);
    m_add->setFluentIcon(QStringLiteral("add_circle_24_regular"), tr("新增最后一行"));
    m_add->setObjectName(QStringLiteral("addRow"));
    m_delete = new RoundButton(QString(), RoundButton::Kind::Error, this);
    m_delete->setObjectName(QStringLiteral("deleteRow"));
    m_delete->setFluentIcon(QStringLiteral("delete_24_regular"), tr("删除最后一行"));
    for (RoundButton* button : {m_add, m_delete}) {
        button->setFixedSize(26, 26);
    }
    m_full = new QLabel(tr("24小时添加完毕"), this);
    QPalette grey = m_full->palette();
    grey.setColor(QPalette::WindowText, themeColor(u"--color-text-secondary"));
    m_full->setPalette(grey);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 10, 0, 10);
    buttons->setSpacing(16);
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_full);
    buttons->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_grid);
    column->addLayout(buttons);
    column->addStretch();

    connect(m_add, &RoundButton::clicked, this, [this] {
        if (timetable::addRow(m_rows)) {
            store();
        }
    });
    connect(m_delete, &RoundButton::clicked, this, [this] {
        if (timetable::deleteRow(m_rows)) {
            store();
        }
    });
    reload();
}

void TimeTableEditor::reload()
{
    m_rows = m_timetables.blocks();
    rebuild();
}

void TimeTableEditor::rebuild()
{
    // A row more or less: the rows are made again, as the stored ones are.
    qDeleteAll(m_categories);
    qDeleteAll(m_starts);
    qDeleteAll(m_ends);
    // Deleting the widgets takes them out of the grid and drops their connections, so no lambda
    // with an old row number remains; the lists must not keep the dangling pointers.
    m_categories.clear();
    m_starts.clear();
    m_ends.clear();
    const QList<timetable::CategoryLook> looks = timetable::categories();
    for (int r = 0; r < m_rows.size(); ++r) {
        auto* category = new LabelledComboBox(this);
        for (const timetable::CategoryLook& look : looks) {
            // The label is what the user reads; the category goes along as item data, where show()
            // looks it up and the handler below reads it.
            category->addItem(look.label, look.category);
        }
        category->setAccessibleName(tr("分类"));
        category->setMinimumWidth(54);
        auto* start = new QTimeEdit(this);
        auto* end = new QTimeEdit(this);
        category->setObjectName(QStringLiteral("category%1").arg(r));
        start->setObjectName(QStringLiteral("start%1").arg(r));
        end->setObjectName(QStringLiteral("end%1").arg(r));
        for (QTimeEdit* time : {start, end}) {
            time->setDisplayFormat(QStringLiteral("HH:mm"));
            time->setButtonSymbols(QAbstractSpinBox::NoButtons);
            time->setAlignment(Qt::AlignCenter);
            // Otherwise timeChanged would come while digits are still being typed, and a
            // half-typed time would run the row rules and be stored.
            time->setKeyboardTracking(false);
            time->setMinimumWidth(54);
        }
        start->setAccessibleName(tr("开始"));
        end->setAccessibleName(tr("结束"));
        m_grid->addWidget(category, r + 1, 0);
        m_grid->addWidget(start, r + 1, 1);
        m_grid->addWidget(end, r + 1, 2);
        m_categories.append(category);
        m_starts.append(start);
        m_ends.append(end);
        // show() finds the widgets through the lists, so it has to follow the appends.
        show(r);
        // activated comes only from a user's choice. The captured r stays right because a changed
        // row count makes the rows anew.
        connect(category, &QComboBox::activated, this, [this, r, category] {
            timetable::changeCategory(m_rows, r, category->currentData().toString());
            store();
        });
        connect(start, &QTimeEdit::timeChanged, this, [this, r](QTime time) {
            timetable::changeStart(m_rows, r, time.toString(QStringLiteral("HH:mm")));
            store();
        });
        connect(end, &QTimeEdit::timeChanged, this, [this, r](QTime time) {
            // 00:00 typed at the end of a row is the end of the day.
            const QString text = time == QTime(0, 0) ? QStringLiteral("24:00")
                                                     : time.toString(QStringLiteral("HH:mm"));
            // A picked 00:00 thus reaches the rules as "24:00", and clockTime() turns it back into
            // 00:00 when the row is shown.
            timetable::changeEnd(m_rows, r, text);
            store();
        });
    }
    followButtons();
}

void TimeTableEditor::show(int r)
{
    const TimetableBlock& block = m_rows[r];
    // setTime() emits timeChanged, which would run the row rules and store() again from inside a
    // refill; the blockers hold until the function returns.
    const QSignalBlocker a(m_categories[r]);
    const QSignalBlocker b(m_starts[r]);
    const QSignalBlocker c(m_ends[r]);
    // A category not among the items gives -1, which leaves the box with nothing selected.
    m_categories[r]->setCurrentIndex(m_categories[r]->findData(block.category));
    m_starts[r]->setTime(clockTime(block.start));
    m_ends[r]->setTime(clockTime(block.end));
}

void TimeTableEditor::store()
{
    // The widget lists still count the rows as last built: 4 boxes against 5 blocks after an add
    // means a rebuild.
    const bool rebuildRows = m_rows.size() != m_categories.size();
    m_timetables.updateBlocks(m_rows);
    if (rebuildRows) {
        rebuild();
        return;
    }
    // The rules may have moved other rows: they show what they now hold.
    for (int r = 0; r < m_rows.size(); ++r) {
        show(r);
    }
    followButtons();
}

void TimeTableEditor::followButtons()
{
    m_add->setEnabled(timetable::canAddRow(m_rows));
    m_delete->setEnabled(!m_rows.isEmpty());
    // last() needs a non-empty list, so the emptiness test comes first. The label shows once the
    // last row reaches the end of the day.
    m_full->setVisible(!m_rows.isEmpty() && m_rows.last().end == u"24:00");
}

} // namespace hourbloom::ui
