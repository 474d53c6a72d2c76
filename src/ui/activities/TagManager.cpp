/*
 * Lets the user search, create, rename, recolour, delete and select tags. The single field at the
 * top is both the search term and the name for a new tag. Edits go to the tag store, and the
 * store's changed signal leads back to relist, which builds all chips anew from the store and the
 * current selection. The selection is kept here as a list of ids, so it outlives the chips, which
 * last only until the next relist.
 */
#include "ui/activities/TagManager.h"

#include "core/activities/TagPicker.h"
#include "core/activities/TagStore.h"
#include "ui/activities/ChipFlow.h"
#include "ui/activities/ManagedTagChip.h"
#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitStyle.h"

#include <QAction>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace hourbloom::ui {

namespace {

constexpr int mostUsedShown = 20;

// An empty cell: a short list keeps the panel's shape.
QWidget* placeholder()
{
    auto* cell = new QWidget;
    cell->setObjectName(QStringLiteral("emptyCell"));
    cell->setFixedSize(72, ManagedTagChip::chipHeight + 2);
    return cell;
}

} // namespace

TagManager::TagManager(TagStore& tags, QList<qint64> selected, QWidget* parent)
    : QWidget(parent), m_tags(tags), m_selected(std::move(selected))
{
    setObjectName(QStringLiteral("tagManager"));
    setFixedWidth(panelWidth);
    setMinimumHeight(220);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("tagSearch"));
    m_search->setPlaceholderText(tr("搜索或新建标签"));
    m_search->setAccessibleName(tr("搜索或新建标签"));
    addClearButton(*m_search);
    m_search->setFixedHeight(30);
    m_search->addAction(fluentIcon(u"tag_search_20_filled", themeColor(u"--color-text-secondary")),
                        QLineEdit::LeadingPosition);
    m_search->setStyleSheet(fieldStyleSheet());
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("addTag"));
    m_add->setText(tr("增加标签"));
    m_add->setIcon(fluentIcon(u"add_20_filled", themeColor(u"--color-text-primary")));
    m_add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_add->setAutoRaise(true);
    m_add->setCursor(Qt::PointingHandCursor);
    m_flow = new ChipFlow(8, this);
    m_flow->setObjectName(QStringLiteral("tagCells"));

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    top->addWidget(m_search, 1);
    top->addWidget(m_add);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(15, 10, 15, 10);
    column->setSpacing(12);
    column->addLayout(top);
    column->addWidget(m_flow);
    column->addStretch(1);

    connect(m_search, &QLineEdit::textChanged, this, [this] {
        // A blank field offers nothing to create. This runs only on a change of text, so the
        // constructor sets the button's first state and makes the first listing itself.
        m_add->setEnabled(!m_search->text().trimmed().isEmpty());
        relist();
    });
    connect(m_search, &QLineEdit::returnPressed, this, &TagManager::create);
    connect(m_add, &QToolButton::clicked, this, &TagManager::create);
    connect(&m_tags, &TagStore::changed, this, &TagManager::relist);
    m_add->setEnabled(false);
    relist();
}

// Drops outer spaces and all leading hash signs: "##work" gives "work", while "#" alone gives an
// empty name, which create and rename refuse.
QString TagManager::newTagName(const QString& text)
{
    QString name = text.trimmed();
    while (name.startsWith(u'#')) {
        name.remove(0, 1);
    }
    return name;
}

void TagManager::relist()
{
    const QString term = m_search->text().trimmed();
    const QList<Tag> listed = term.isEmpty() ? TagPicker::mostUsed(m_tags.tags(), mostUsedShown)
                                             : m_tags.findByName(term);
    QList<QWidget*> items;
    for (const Tag& tag : listed) {
        auto* chip = new ManagedTagChip(tag, m_selected.contains(tag.id));
        // The handlers capture the id and not the tag, since the listed copies end with this call;
        // each handler looks the tag up again or works by id alone.
        const qint64 id = tag.id;
        connect(chip, &ManagedTagChip::clicked, this, [this, id] { select(id); });
        connect(chip, &ManagedTagChip::renamed, this,
                [this, id](const QString& text) { rename(id, text); });
        connect(chip, &ManagedTagChip::recolor, this,
                [this, id](bool background) { recolor(id, background); });
        connect(chip, &ManagedTagChip::removeRequested, this, [this, id] { confirmRemove(id); });
        items.append(chip);
    }
    while (items.size() < minCells) {
        items.append(placeholder());
    }
    // The flow hides the old chips and deletes them later, which lets relist run from within a
    // signal of one of them.
    m_flow->setItems(items);
}

void TagManager::create()
{
    const QString name = newTagName(m_search->text());
    if (name.isEmpty()) {
        return;
    }
    for (const Tag& tag : m_tags.tags()) {
        // The comparison ignores case, so "Work" is not created beside "work". The text stays in
        // the field, and the search goes on showing the tag that exists.
        if (tag.name.compare(name, Qt::CaseInsensitive) == 0) {
            return;
        }
    }
    m_tags.addTag(name, QString::fromLatin1(theme::newTagColor),
                  QString::fromLatin1(theme::newTagBackground));
}

// Clicking only ever adds: a second click on a selected tag does nothing, and a tag leaves the
// selection here only by being deleted.
void TagManager::select(qint64 tagId)
{
    if (m_selected.contains(tagId)) {
        return;
    }
    m_selected.append(tagId);
    Q_EMIT selectionChanged(m_selected);
    relist();
}

void TagManager::rename(qint64 tagId, const QString& text)
{
    const QString name = newTagName(text);
    const std::optional<Tag> tag = m_tags.getTag(tagId);
    // Covers an empty name, a tag deleted in the meantime and an unchanged name. Nothing is
    // written in these cases, so no store signal can be relied on and the chips are rebuilt
    // directly.
    if (name.isEmpty() || !tag || tag->name == name) {
        relist();
        return;
    }
    TagStore::Changes changes;
    changes.name = name;
    m_tags.updateTag(tagId, changes);
}

void TagManager::recolor(qint64 tagId, bool background)
{
    const std::optional<Tag> tag = m_tags.getTag(tagId);
    if (!tag) {
        return;
    }
    // A stored colour that cannot be resolved gives no value, and the dialog then opens without a
    // preset one.
    const std::optional<Rgba> now =
        theme::resolveColor(background ? tag->backgroundColor : tag->color);
    const QColor chosen = QColorDialog::getColor(now ? toQColor(*now) : QColor(), this);
    // QColorDialog returns an invalid colour when it is cancelled.
    if (!chosen.isValid()) {
        return;
    }
    // Only the chosen one of the two colours is filled in. HexRgb writes it as #rrggbb, so a
    // picked colour is stored without transparency.
    TagStore::Changes changes;
    (background ? changes.backgroundColor : changes.color) = chosen.name(QColor::HexRgb);
    m_tags.updateTag(tagId, changes);
}

void TagManager::confirmRemove(qint64 tagId)
{
    const std::optional<Tag> tag = m_tags.getTag(tagId);
    if (!tag) {
        return;
    }
    const QString quoted = u'"' + tag->name + u'"';
    QString question;
    // The stronger wording, with the number of uses, appears only for a tag in use.
    if (tag->count > 0) {
        question = tr("此标签正被 ") + QString::number(tag->count) +
                   tr(" 个条目使用。确定要删除标签 ") + quoted + tr(" 吗？删除后引用将丢失。");
    } else {
        question = tr("确定要删除标签 ") + quoted + tr(" 吗？");
    }
    QMessageBox box(QMessageBox::Warning, tr("确认删除"), question, QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText); // the tag's name as typed
    box.setObjectName(QStringLiteral("confirmTagRemoval"));
    QPushButton* yes = box.addButton(tr("确认删除"), QMessageBox::AcceptRole);
    box.addButton(tr("取消"), QMessageBox::RejectRole);
    box.exec();
    // Testing for the very button means that closing the box or pressing Escape counts as a
    // refusal.
    if (box.clickedButton() == yes) {
        // The id leaves the selection before the store changes, so a relist set off by the removal
        // already sees the shorter list.
        m_selected.removeAll(tagId);
        m_tags.removeTag(tagId);
    }
}

} // namespace hourbloom::ui
