#pragma once

#include <QFrame>

class QVBoxLayout;

namespace hourbloom::ui {

// A white card with a title over its content.
class Card final : public QFrame
{
    Q_OBJECT

public:
    explicit Card(const QString& title, QWidget* parent = nullptr);

    QVBoxLayout& body() const { return *m_body; }

private:
    QVBoxLayout* m_body;
};

} // namespace hourbloom::ui
