#pragma once

#include <QAccessible>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace hourbloom::ui {

// One thing a widget draws that a screen reader should find on its own: a
// tile, a box, a segment of a timeline.
struct PaintedPart
{
    QString name;
    QString description;
    QRect rect; // in the widget's coordinates
    QAccessible::Role role = QAccessible::StaticText;
    std::optional<bool> checked; // set for a part that can be ticked
};

// Implemented by widgets that paint their content: the parts become children
// of the widget's accessible object, with their names, places and states.
class PaintedParts
{
public:
    virtual ~PaintedParts() = default;

    virtual QList<PaintedPart> accessibleParts() const = 0;
    // A screen reader's "press" on a part; false when the part does nothing.
    virtual bool pressPart(qsizetype index)
    {
        Q_UNUSED(index);
        return false;
    }
    // The widget's own role, and its value where it shows one (0 to 100).
    virtual QAccessible::Role partsRole() const { return QAccessible::List; }
    virtual std::optional<double> partsValue() const { return std::nullopt; }

protected:
    // Each painted widget calls this once it exists; the first call puts the
    // accessible objects of such widgets in place for the whole program.
    static void enableAccessibleParts();
};

} // namespace hourbloom::ui
