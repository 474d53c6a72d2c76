#pragma once

#include <QWidget>

namespace hourbloom::ui {

// "🍅day/all" on a rounded background. Painted from plain runs of text: a rich
// text label lays out a whole document several times before its first frame.
class PomoBadge final : public QWidget
{
    Q_OBJECT

public:
    explicit PomoBadge(QWidget* parent = nullptr);

    void setCounts(qint64 day, qint64 all);
    QString text() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString head() const;
    // Measured when first asked: the font is set after construction.
    void measure() const;

    qint64 m_day = 0;
    qint64 m_all = 0;
    mutable bool m_measured = false;
    mutable int m_headWidth = 0;
    mutable int m_slashWidth = 0;
    mutable int m_tailWidth = 0;
};

} // namespace hourbloom::ui
