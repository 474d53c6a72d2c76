#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace hourbloom {
class WritingTemplates;
}

namespace hourbloom::ui {

// The writing templates: a list of titles beside the selected one's fields.
// Idle (nothing selected), editing (one selected) or adding (a new one); a
// double click copies a template's text for pasting into a description.
class TemplateDialog final : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(State state READ state)

public:
    enum class State
    {
        Idle,
        Editing,
        Adding,
    };
    Q_ENUM(State)

    explicit TemplateDialog(WritingTemplates& templates, QWidget* parent = nullptr);

protected:
    void done(int result) override;

private:
    State state() const { return m_state; }
    void relist();
    void select(int row);
    void setState(State state);
    void confirm();
    void copy(int row);

    WritingTemplates& m_templates;
    State m_state = State::Idle;
    qint64 m_selectedId = 0;
    QListWidget* m_list;
    QLineEdit* m_title;
    QPlainTextEdit* m_content;
    QPushButton* m_add;
    QPushButton* m_confirm;
    QPushButton* m_delete;
};

} // namespace hourbloom::ui
