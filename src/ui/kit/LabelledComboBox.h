#pragma once

#include <QComboBox>

namespace hourbloom::ui {

// A drop-down that a screen reader names by its purpose (its accessible name,
// or the label whose buddy it is), with the chosen item as its value: Qt's own
// names a combo box by its chosen item on Linux, so two boxes showing
// "跟随系统" could not be told apart.
class LabelledComboBox final : public QComboBox
{
    Q_OBJECT

public:
    explicit LabelledComboBox(QWidget* parent = nullptr);
};

} // namespace hourbloom::ui
