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

public:
    enum class State
    {
        Idle,
        Editing,
        Adding,
    };

    explicit TemplateDialog(WritingTemplates& templates, QWidget* parent = nullptr);

    State state() const { return m_state; }
    QListWidget& list() const { return *m_list; }
    QLineEdit& titleField() const { return *m_title; }
    QPlainTextEdit& contentField() const { return *m_content; }
    QPushButton& addButton() const { return *m_add; }
    QPushButton& confirmButton() const { return *m_confirm; }
    QPushButton& deleteButton() const { return *m_delete; }

protected:
    void done(int result) override;

private:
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
