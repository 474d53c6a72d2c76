#pragma once

#include <QLabel>

namespace hourbloom {
class StoreHealth;
}

namespace hourbloom::ui {

// A bar across the top of the window, shown once the saved data could not be
// read: the plan below is then not the user's, and nothing overwrites it.
class StoreAlert final : public QLabel
{
    Q_OBJECT

public:
    explicit StoreAlert(StoreHealth& health, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFailure(const QString& error);
};

} // namespace hourbloom::ui
