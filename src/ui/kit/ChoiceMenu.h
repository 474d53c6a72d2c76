#pragma once

#include <QFrame>
#include <QStringList>

namespace hourbloom::ui {

// A small drop-down of choices laid out in columns; closes on a choice or a click outside.
class ChoiceMenu final : public QFrame
{
    Q_OBJECT

public:
    ChoiceMenu(const QStringList& choices, int columns, QWidget* parent = nullptr);

    // Opens with its bottom edge just above `anchor`, centred on it.
    void popUpAbove(const QWidget& anchor);

Q_SIGNALS:
    void chosen(const QString& choice);

private:
    void choose(const QString& choice);
};

} // namespace hourbloom::ui
