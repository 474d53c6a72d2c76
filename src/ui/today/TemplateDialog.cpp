/*
 * Lets the user browse, add, edit, delete and copy writing templates kept in a WritingTemplates
 * store. The state decides what the fields and buttons allow: a click on a row goes through
 * select() into Editing, the add button into Adding, and confirming, deleting or closing back to
 * Idle. Nothing is written to the store while typing, only in confirm() and on delete. The store's
 * changed signal rebuilds the list through relist(). Rows are mapped to templates by position,
 * while an edit in progress is tied to the template's id.
 */
#include "ui/today/TemplateDialog.h"

#include "core/today/WritingTemplates.h"
#include "ui/common/Theme.h"
#include "ui/kit/KitStyle.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace hourbloom::ui {

Q_LOGGING_CATEGORY(lcTemplates, "hourbloom.templates")

namespace {

// An entry whose id is absent or not a number yields 0, the value m_selectedId also has when
// nothing is selected.
qint64 idOf(const QJsonObject& object)
{
    const QJsonValue id = object.value(QStringLiteral("id"));
    return id.isDouble() ? qint64(id.toDouble()) : 0;
}

} // namespace

TemplateDialog::TemplateDialog(WritingTemplates& templates, QWidget* parent)
    : QDialog(parent), m_templates(templates)
{
    setObjectName(QStringLiteral("templateDialog"));
    setWindowTitle(tr("书写模板"));
    setModal(true);
    resize(500, 400);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("templateList"));
    m_list->setAccessibleName(tr("模板"));
    m_list->setFixedWidth(150);
    m_list->setMaximumHeight(300);
    m_list->setStyleSheet(
        QStringLiteral("QListWidget { background: %1; border: 1px solid %2; }"
                       "QListWidget::item { min-height: 22px; padding: 4px 6px; background: %3; }"
                       "QListWidget::item:selected { background: %4; color: %5; }")
            .arg(cssColor(u"--color-background-light"), cssColor(u"--color-background-dark"),
                 cssColor(u"--color-background"), cssColor(u"--color-blue-light"),
                 cssColor(u"--color-text-primary")));
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("templateTitle"));
    m_title->setAccessibleName(tr("标题"));
    m_content = new QPlainTextEdit(this);
    m_content->setObjectName(QStringLiteral("templateContent"));
    m_content->setAccessibleName(tr("内容"));
    // Room for ten lines of text in the current font, plus 12 px.
    m_content->setFixedHeight(m_content->fontMetrics().lineSpacing() * 10 + 12);

    m_add = new QPushButton(tr("新增"), this);
    m_add->setToolTip(tr("新增模板"));
    m_confirm = new QPushButton(tr("确认"), this);
    m_delete = new QPushButton(tr(" 删除 "), this);
    m_add->setObjectName(QStringLiteral("addTemplate"));
    m_confirm->setObjectName(QStringLiteral("confirmTemplate"));
    m_delete->setObjectName(QStringLiteral("deleteTemplate"));
    auto* cancel = new QPushButton(tr("取消"), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the title
    // field would then press one of them.
    m_add->setDefault(false);
    m_add->setAutoDefault(false);
    m_confirm->setAutoDefault(false);
    m_delete->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(2, 0, 2, 0);
    fields->addWidget(m_title);
    fields->addWidget(m_content);
    fields->addStretch();
    auto* panes = new QHBoxLayout;
    panes->addWidget(m_list);
    panes->addLayout(fields, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {m_add, m_confirm, m_delete, cancel}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addLayout(panes, 1);
    column->addLayout(buttons);

    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { select(m_list->row(item)); });
    // The row is selected first, so a double click leaves the template open for editing as well as
    // copied.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        select(m_list->row(item));
        copy(m_list->row(item));
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        // Cleared by hand, because setState() empties the fields and the selection only on the way
        // to Idle; otherwise the new template would start with the text of the last one selected.
        m_list->clearSelection();
        m_selectedId = 0;
        m_title->clear();
        m_content->clear();
        setState(State::Adding);
    });
    connect(m_confirm, &QPushButton::clicked, this, &TemplateDialog::confirm);
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (m_state == State::Editing) {
            m_templates.remove(m_selectedId);
            setState(State::Idle);
        }
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_templates, &WritingTemplates::changed, this, &TemplateDialog::relist);
    relist();
    setState(State::Idle);
}

// Rebuilds the rows in the order of templates(), which select() and copy() rely on when they use a
// row number as an index. During an edit the highlight is restored by id, since the template may
// now be in another row. The title and content fields are not touched, so unsaved typing survives
// a change of the store.
void TemplateDialog::relist()
{
    m_list->clear();
    for (const QJsonObject& entry : m_templates.templates()) {
        auto* item = new QListWidgetItem(entry.value(QStringLiteral("title")).toString(), m_list);
        item->setToolTip(tr("双击复制模板"));
        item->setData(Qt::UserRole, idOf(entry));
        if (m_state == State::Editing && idOf(entry) == m_selectedId) {
            item->setSelected(true);
        }
    }
}

void TemplateDialog::select(int row)
{
    const QList<QJsonObject>& all = m_templates.templates();
    // Also covers row -1, which QListWidget gives for an item it does not hold.
    if (row < 0 || row >= all.size()) {
        return;
    }
    m_selectedId = idOf(all[row]);
    m_list->setCurrentRow(row);
    m_title->setText(all[row].value(QStringLiteral("title")).toString());
    m_content->setPlainText(all[row].value(QStringLiteral("content")).toString());
    setState(State::Editing);
}

// The one place where m_state changes after construction. Going to Idle also forgets the selected
// id and empties both fields, so a caller that still needs these values must copy them first.
// Editing and Adding leave the contents as they are and differ in the hints shown and in the
// delete button, which works only for an existing template.
void TemplateDialog::setState(State state)
{
    m_state = state;
    if (state == State::Idle) {
        m_selectedId = 0;
        m_list->clearSelection();
        m_title->clear();
        m_content->clear();
    }
    const bool open = state != State::Idle;
    m_title->setEnabled(open);
    m_content->setEnabled(open);
    const QString placeholder = state == State::Adding ? tr("输入新模板内容") : tr("选择模板");
    m_title->setPlaceholderText(placeholder);
    m_content->setPlaceholderText(placeholder);
    m_title->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; }")
            .arg(cssColor(open ? u"--color-blue-light" : u"--color-background")));
    m_content->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: %1; }")
            .arg(cssColor(open ? u"--color-background" : u"--color-background-light")));
    m_confirm->setEnabled(open);
    m_confirm->setToolTip(state == State::Adding ? tr("确认新增模版") : tr("确认编辑模版"));
    m_delete->setEnabled(state == State::Editing);
}

void TemplateDialog::confirm()
{
    // Both texts are read before setState(State::Idle) below empties the fields.
    const QString title = m_title->text().trimmed();
    const QString content = m_content->toPlainText().trimmed();
    if (m_state == State::Adding) {
        // A new template without a title is not stored; the dialog stays in Adding with the text
        // kept.
        if (title.isEmpty()) {
            return;
        }
        // Any id the list does not hold: the store gives the new template its own.
        qint64 unused = 1;
        for (const QJsonObject& entry : m_templates.templates()) {
            // Ends one above the highest id: with ids 3 and 7 it goes from 1 to 4 to 8, and with
            // no templates it stays 1.
            unused = std::max(unused, idOf(entry) + 1);
        }
        // Idle comes before the store is called, so a rebuild of the list caused by the change
        // finds no edit in progress and highlights nothing.
        setState(State::Idle);
        m_templates.confirm({unused, title, content});
        return;
    }
    if (m_state == State::Editing) {
        // Copied because going to Idle resets m_selectedId to 0.
        const qint64 id = m_selectedId;
        setState(State::Idle);
        m_templates.confirm({id, title, content});
    }
}

void TemplateDialog::copy(int row)
{
    const QList<QJsonObject>& all = m_templates.templates();
    if (row < 0 || row >= all.size()) {
        return;
    }
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard) {
        qCWarning(lcTemplates).noquote() << "复制失败:"
                                         << "no clipboard";
        return;
    }
    clipboard->setText(all[row].value(QStringLiteral("content")).toString());
    qCInfo(lcTemplates).noquote() << "模板内容已复制到剪贴板";
}

// QDialog's accept() and reject() both end here, so closing by the cancel button or Escape drops
// unsaved text, and the dialog opens in Idle next time.
void TemplateDialog::done(int result)
{
    setState(State::Idle);
    QDialog::done(result);
}

} // namespace hourbloom::ui
