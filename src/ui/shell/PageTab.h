#pragma once

#include <QPushButton>

namespace hourbloom::ui {

// One of the header's page entries: it shows as checked while its page is
// open, and a screen reader finds a page tab, selected while its page is open,
// whose action opens the page as a click does.
class PageTab final : public QPushButton
{
    Q_OBJECT

public:
    explicit PageTab(const QString& label, QWidget* parent = nullptr);
};

} // namespace hourbloom::ui
