/*
 * Presents a checkable push button to assistive technology as a page tab. Building the first
 * button registers a factory with Qt, which wraps these buttons on request and declines other
 * objects. The wrapper keeps no state of its own: label, checked and enabled state are read from
 * the button at each query.
 */
#include "ui/shell/PageTab.h"

#include <QAccessibleWidget>

namespace hourbloom::ui {

namespace {

class PageTabAccessible final : public QAccessibleWidget
{
public:
    explicit PageTabAccessible(PageTab* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}

    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        // An accessible name set on the button wins; the visible label fills in only when there is
        // none.
        return kind == QAccessible::Name && own.isEmpty() ? tab()->text() : own;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = tab()->isChecked();
        return state;
    }
    // A press opens the page; there is no toggle that would leave it shut.
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (tab()->isEnabled()) {
            names.prepend(pressAction());
        }
        return names;
    }
    void doAction(const QString& action) override
    {
        // A press on a disabled tab ends here without effect and is not passed on to the base
        // class.
        if (action == pressAction()) {
            if (tab()->isEnabled()) {
                tab()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override
    {
        return action == pressAction() ? QStringList{QStringLiteral("Space")}
                                       : QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    // The cast holds because the constructor accepts nothing but a PageTab.
    PageTab* tab() const { return static_cast<PageTab*>(widget()); }
};

QAccessibleInterface* pageTabFactory(const QString&, QObject* object)
{
    auto* tab = qobject_cast<PageTab*>(object);
    // Qt asks about objects of other classes too; null lets it look elsewhere.
    return tab ? new PageTabAccessible(tab) : nullptr;
}

} // namespace

PageTab::PageTab(const QString& label, QWidget* parent) : QPushButton(label, parent)
{
    static const bool installed = [] {
        // The static initialiser runs this once, before the first tab can be asked for its
        // interface.
        QAccessible::installFactory(&pageTabFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setCheckable(true);
}

} // namespace hourbloom::ui
