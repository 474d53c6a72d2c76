#pragma once

#include <QLabel>

namespace hourbloom {
class StoreHealth;
}

namespace hourbloom::ui {

// A bar across the top of the window, shown while the saved data could not be
// read (the plan below is then not the user's, and nothing overwrites it) and
// while changes cannot be saved.
class StoreAlert final : public QLabel
{
    Q_OBJECT

public:
    explicit StoreAlert(StoreHealth& health, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showState(const StoreHealth& health);
};

} // namespace hourbloom::ui
