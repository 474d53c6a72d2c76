#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QSlider;

namespace hourbloom::ui {

// The energy or the reward of the moment: a value from 1 to 10 (kept between
// openings) and a short note (cleared whenever the dialog closes).
class RatingDialog final : public QDialog
{
    Q_OBJECT

public:
    enum class Kind
    {
        Energy,
        Reward,
    };
    static constexpr int maxNoteLength = 40;

    RatingDialog(Kind kind, QWidget* parent = nullptr);

Q_SIGNALS:
    void confirmed(int value, const QString& description);

protected:
    void done(int result) override;

private:
    // The help dialog's lines.
    static QStringList helpLines(Kind kind);

    Kind m_kind;
    QSlider* m_slider;
    QLabel* m_current;
    QLineEdit* m_note;
};

} // namespace hourbloom::ui
