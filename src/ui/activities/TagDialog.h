#pragma once

#include <QDialog>

namespace hourbloom {
class TagStore;
}

namespace hourbloom::ui {

class TagManager;

// The modal card that manages one row's tags: it starts with the row's tags
// selected and ends with the ones newly selected.
class TagDialog final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int cardWidth = 420;

    TagDialog(TagStore& tags, const QList<qint64>& current, QWidget* parent = nullptr);

    // The tags selected here that the row did not have.
    QList<qint64> added() const;

private:
    QList<qint64> m_current;
    TagManager* m_manager;
};

} // namespace hourbloom::ui
