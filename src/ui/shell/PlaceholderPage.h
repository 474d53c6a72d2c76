#pragma once

#include <QWidget>

namespace hourbloom::ui {

// A calm empty page for views that are still to come.
class PlaceholderPage final : public QWidget
{
    Q_OBJECT

public:
    PlaceholderPage(const QString& title, const QString& note, QWidget* parent = nullptr);
};

} // namespace hourbloom::ui
