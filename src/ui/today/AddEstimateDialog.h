#pragma once

#include <QDialog>

class QSpinBox;

namespace hourbloom::ui {

// "新增番茄钟估计": how many more pomodoros a todo needs, 1 to 5.
class AddEstimateDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit AddEstimateDialog(QWidget* parent = nullptr);

    int pomodoros() const;
    QSpinBox& field() const { return *m_field; }

private:
    QSpinBox* m_field;
};

} // namespace hourbloom::ui
