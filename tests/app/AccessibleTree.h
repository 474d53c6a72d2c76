#pragma once

#include <QAccessible>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>

// Walking the accessibility tree as a screen reader does: from a window down
// through each node's children, never through the widgets' own parents.
namespace accessibletree {

using namespace Qt::StringLiterals;

inline void walk(QAccessibleInterface* node,
                 const std::function<void(QAccessibleInterface&)>& visit, int depth = 0)
{
    if (!node || depth > 60) {
        return;
    }
    visit(*node);
    for (int i = 0; i < node->childCount(); ++i) {
        walk(node->child(i), visit, depth + 1);
    }
}

// Where a node sits, by the classes of the widgets above it.
inline QString describe(const QAccessibleInterface& node)
{
    QString path;
    for (const QAccessibleInterface* at = &node; at; at = at->parent()) {
        const QObject* object = at->object();
        path.prepend(u'/' + (object ? QString::fromLatin1(object->metaObject()->className())
                                    : u"role %1"_s.arg(int(at->role()))));
        if (object && object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow()) {
            break;
        }
    }
    return path;
}

// Something a user can act on, shown.
inline bool operable(const QAccessibleInterface& node)
{
    const QAccessible::State state = node.state();
    if (state.invisible || state.offscreen) {
        return false;
    }
    switch (node.role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return state.focusable;
    }
}

// A table's cells and a list's rows are named by what they hold.
inline bool isItem(QAccessible::Role role)
{
    return role == QAccessible::Cell || role == QAccessible::ListItem ||
           role == QAccessible::ColumnHeader || role == QAccessible::RowHeader ||
           role == QAccessible::TreeItem;
}

// A name that gives a value where the control's purpose belongs: the control's
// own value, a number, a mark without a word, a style variable.
inline bool nameIsAValue(QAccessibleInterface& node)
{
    const QString name = node.text(QAccessible::Name).trimmed();
    if (name.isEmpty()) {
        return false;
    }
    switch (node.role()) {
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::ProgressBar:
        if (name == node.text(QAccessible::Value).trimmed()) {
            return true;
        }
        break;
    default: // Qt gives some others their name as their value
        break;
    }
    if (QAccessibleValueInterface* value = node.valueInterface();
        value && value->currentValue().toString() == name) {
        return true;
    }
    if (name.startsWith(u"var(--")) {
        return true;
    }
    for (const char32_t c : name.toUcs4()) {
        if (QChar::isLetter(c)) {
            return false;
        }
    }
    return true;
}

// What a screen reader finds wrong below `root`: controls without a name, and
// controls named by their value.
struct Findings
{
    QStringList nameless;
    QStringList namedByValue;

    QString report() const
    {
        QString text;
        if (!nameless.isEmpty()) {
            text += u"Controls without a name:\n"_s + nameless.join(u'\n') + u'\n';
        }
        if (!namedByValue.isEmpty()) {
            text += u"Controls named by their value:\n"_s + namedByValue.join(u'\n') + u'\n';
        }
        return text;
    }
};

inline Findings inspect(QAccessibleInterface* root)
{
    Findings found;
    walk(root, [&](QAccessibleInterface& node) {
        if (!operable(node)) {
            return;
        }
        const QString name = node.text(QAccessible::Name).trimmed();
        if (name.isEmpty()) {
            found.nameless << describe(node);
        } else if (!isItem(node.role()) && nameIsAValue(node)) {
            found.namedByValue << describe(node) + u": \""_s + name + u'"';
        }
    });
    found.nameless.removeDuplicates();
    found.namedByValue.removeDuplicates();
    return found;
}

// Shown widgets of the window that take the keyboard focus, yet are met
// nowhere on the way down from the window: an open editor left out, say.
inline QStringList outOfTheTree(QWidget& window)
{
    QSet<const QObject*> met;
    walk(QAccessible::queryAccessibleInterface(&window), [&](QAccessibleInterface& node) {
        if (node.object()) {
            met.insert(node.object());
        }
    });
    QStringList missing;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->window() != &window || !widget->isVisible() ||
            widget->focusPolicy() == Qt::NoFocus || widget->focusProxy() || met.contains(widget)) {
            continue;
        }
        missing << describe(*QAccessible::queryAccessibleInterface(widget)) + u" \""_s +
                       widget->objectName() + u'"';
    }
    return missing;
}

} // namespace accessibletree
