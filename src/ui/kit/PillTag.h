#pragma once

#include <QWidget>

namespace hourbloom::ui {

// The kit's round tag: text on a light pill of its kind's colour.
class PillTag final : public QWidget
{
    Q_OBJECT

public:
    enum class Kind
    {
        Default,
        Info,
        Warning,
    };

    explicit PillTag(Kind kind, QWidget* parent = nullptr);

    void setKind(Kind kind);
    Kind kind() const { return m_kind; }
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Kind m_kind;
    QString m_text;
};

} // namespace hourbloom::ui
