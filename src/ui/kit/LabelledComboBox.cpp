/*
 * Gives the combo box its own accessible object, whose value is the chosen item or the text in the
 * edit field. The first box constructed installs a factory with Qt, which calls it when an
 * accessible object is wanted; other classes get null from it. The object reads the box at every
 * query and keeps no copy of its state.
 */
#include "ui/kit/LabelledComboBox.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace hourbloom::ui {

namespace {

// Child 0 is the list view and child 1 the edit field, present while the box is editable.
// childCount, child and indexOfChild share this numbering and have to change together.
class ComboAccessible final : public QAccessibleWidget
{
public:
    explicit ComboAccessible(LabelledComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) {
            return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        }
        return QAccessibleWidget::text(kind);
    }
    // The list it drops down, and the field where one can type.
    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(box()->view());
        }
        if (index == 1 && box()->isEditable()) {
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        }
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child) {
            return -1;
        }
        if (child->object() == box()->view()) {
            return 0;
        }
        // The condition covers the whole `&&`, so an edit field gives 1 and an unknown object
        // gives -1.
        return box()->isEditable() && child->object() == box()->lineEdit() ? 1 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QStringList actionNames() const override
    {
        QStringList names{showMenuAction(), pressAction()};
        names << QAccessibleWidget::actionNames();
        return names;
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            // Both actions toggle: an open list is closed, a closed one opened.
            if (box()->view()->isVisible()) {
                box()->hidePopup();
            } else {
                box()->showPopup();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override
    {
        return action == showMenuAction() ? QStringList{QStringLiteral("Alt+Down")}
                                          : QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    // The cast needs no check, because the constructor accepts nothing but a LabelledComboBox.
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* comboFactory(const QString&, QObject* object)
{
    auto* box = qobject_cast<LabelledComboBox*>(object);
    // Null tells Qt to go on looking for another factory.
    return box ? new ComboAccessible(box) : nullptr;
}

} // namespace

LabelledComboBox::LabelledComboBox(QWidget* parent) : QComboBox(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(&comboFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace hourbloom::ui
