/*
 * Builds accessible objects for widgets that paint their content instead of using child widgets. A
 * factory, installed once, wraps such a widget in a PaintedAccessible, which hands out a
 * PartAccessible for a painted part by its index. Both ask the widget for its parts at each query,
 * so there is no list to keep in step. A press goes the other way, from the part's object to the
 * widget's pressPart.
 */
#include "ui/kit/PaintedParts.h"

#include "ui/kit/AccessibleChildren.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace hourbloom::ui {

namespace {

// PaintedParts is no QObject, so qobject_cast cannot find it; dynamic_cast crosses from the widget
// to its other base. It yields null for widgets without that base.
PaintedParts* partsOf(QObject* object)
{
    return object && object->isWidgetType() ? dynamic_cast<PaintedParts*>(object) : nullptr;
}

// A part, read from its widget each time, so it never holds stale data.
class PartAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PartAccessible(QWidget* widget, qsizetype index) : m_widget(widget), m_index(index) {}

    // The index is a position, not an identity. If the list shrinks from 5 parts to 3, the objects
    // for 3 and 4 turn invalid, while 0 to 2 describe whatever now stands there.
    bool isValid() const override { return m_widget && m_index < parts().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_widget ? m_widget->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_widget.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid()) {
            return {};
        }
        const PaintedPart part = parts().at(m_index);
        switch (kind) {
        case QAccessible::Name:
            return part.name;
        case QAccessible::Description:
            return part.description;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) {
            return {};
        }
        const QRect local = parts().at(m_index).rect;
        // Parts give widget coordinates, but accessibility wants screen ones; the size carries
        // over unchanged.
        return QRect(m_widget->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        return isValid() ? parts().at(m_index).role : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const PaintedPart part = parts().at(m_index);
        state.disabled = !m_widget->isEnabled();
        state.invisible = !m_widget->isVisible();
        // An unset `checked` means the part cannot be ticked; one set to false means it can but is
        // not.
        if (part.checked) {
            state.checkable = true;
            state.checked = *part.checked;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed because the action interface is a second base, at another address
        // than the object's start.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && isValid()) {
            // partsOf cannot give null here: without an owner the list is empty and isValid has
            // already failed.
            partsOf(m_widget)->pressPart(m_index);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QList<PaintedPart> parts() const
    {
        const PaintedParts* owner = partsOf(m_widget);
        return owner ? owner->accessibleParts() : QList<PaintedPart>();
    }

    // Turns null when the widget is destroyed, so an object that outlives it reports itself
    // invalid.
    QPointer<QWidget> m_widget;
    qsizetype m_index;
};

class PaintedAccessible final : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    // The widget must implement PaintedParts, which paintedFactory checks first. The role is read
    // once, here.
    explicit PaintedAccessible(QWidget* widget)
        : QAccessibleWidget(widget, partsOf(widget)->partsRole())
    {
    }

    int childCount() const override { return int(parts().size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Looks for a kept object before making a new one. The range check comes first, so an
        // index past the present end gives null even if an object was kept for it.
        if (QAccessibleInterface* kept = m_children.find(index)) {
            return kept;
        }
        return m_children.keep(index, new PartAccessible(widget(), index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return m_children.indexOf(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        const QList<PaintedPart> all = parts();
        // Where parts overlap, the first in the list wins.
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].rect.contains(local)) {
                return child(i);
            }
        }
        return nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The value interface is offered only while the widget has a value, so a plain list is not
        // announced with a value of 0.
        if (type == QAccessible::ValueInterface && value()) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return value().value_or(0); }
    void setCurrentValue(const QVariant&) override {} // shown, not set
    QVariant maximumValue() const override { return 100.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 1.0; }

private:
    // Nothing while the widget is being built or taken down: it is only a
    // QWidget then.
    QList<PaintedPart> parts() const
    {
        const PaintedParts* owner = partsOf(widget());
        return owner ? owner->accessibleParts() : QList<PaintedPart>();
    }
    std::optional<double> value() const
    {
        const PaintedParts* owner = partsOf(widget());
        return owner ? owner->partsValue() : std::nullopt;
    }

    // Mutable because child() is const yet adds objects on demand.
    mutable AccessibleChildren m_children;
};

QAccessibleInterface* paintedFactory(const QString&, QObject* object)
{
    return partsOf(object) ? new PaintedAccessible(static_cast<QWidget*>(object)) : nullptr;
}

} // namespace

void PaintedParts::enableAccessibleParts()
{
    static const bool installed = [] {
        QAccessible::installFactory(&paintedFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace hourbloom::ui
