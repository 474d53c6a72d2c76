#pragma once

#include "core/records/Activity.h"

#include <QWidget>

class QLineEdit;

namespace hourbloom {
class Clock;
}

namespace hourbloom::ui {

struct SheetRowGeometry;

// The inputs of the focused row, laid exactly over the painted fields: title,
// location, estimate or minutes, and the date or time. Every change is sent at
// once as the activity it makes; the painted icons beside the fields stay
// clickable, as the editor covers only its inputs.
class ActivityRowEditor final : public QWidget
{
    Q_OBJECT

public:
    enum class Field
    {
        Title,
        Location,
        Number,
        Date,
    };

    explicit ActivityRowEditor(const Clock& clock, QWidget* parent = nullptr);

    // Shows the activity; a field being typed in keeps its text and cursor.
    void setActivity(const Activity& activity);
    const Activity& activity() const { return m_activity; }
    void place(const SheetRowGeometry& geometry, const QPoint& rowTopLeft);
    void focusField(Field field);
    QLineEdit& field(Field field) const;

Q_SIGNALS:
    void updateActivity(const Activity& activity);
    // Up or Down in a field: the list moves to the row above or below.
    void moveRow(int step);
    // A title that ends in "#word", or no longer does.
    void titleKey(QKeyEvent* event, bool* handled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void titleEdited(const QString& text);
    void locationEdited(const QString& text);
    void numberEdited(const QString& text);
    void dateFinished();
    void showDate();

    const Clock& m_clock;
    Activity m_activity;
    QLineEdit* m_title;
    QLineEdit* m_location;
    QLineEdit* m_number;
    QLineEdit* m_date;
};

} // namespace hourbloom::ui
