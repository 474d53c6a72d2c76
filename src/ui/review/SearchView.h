#pragma once

#include "core/review/SearchIndex.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace hourbloom {
class KeyValueStore;
}

namespace hourbloom::ui {

class RoundButton;
class SearchCard;

// The search page: a field and "搜索" over the cards of the todos and
// schedules whose titles or task notes hold the word. Cards come a few at a
// time, so typing never waits for them.
class SearchView final : public QWidget
{
    Q_OBJECT
    // Cards are still being made for the shown search.
    Q_PROPERTY(bool filling READ isFilling)
    // Times the store was read: only a search after a change reads it again.
    Q_PROPERTY(int storeReads READ storeReads)

public:
    // Cards shown before "显示更多结果".
    static constexpr int pageSize = 20;
    // Cards made in one turn of the event loop.
    static constexpr int batchSize = 2;

    explicit SearchView(const KeyValueStore& store, QWidget* parent = nullptr);

    QLineEdit& field() const { return *m_field; }
    void focusField();

Q_SIGNALS:
    void linkRequested(const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isFilling() const { return m_fill.isActive(); }
    int storeReads() const { return m_index.reads(); }
    QList<SearchCard*> cards() const;
    void performSearch();
    void clearCards();
    void addCards();
    QString cardHtml(qsizetype hit) const;
    QString notesHtml(qint64 sourceId) const;

    SearchIndex m_index;
    QLineEdit* m_field;
    RoundButton* m_button;
    QWidget* m_results;
    QVBoxLayout* m_column;
    QLabel* m_status;
    RoundButton* m_more;
    QString m_shownQuery;
    bool m_searched = false;
    bool m_warmed = false;
    SearchIndex::Hits m_hits;
    qsizetype m_made = 0;   // cards made of the hits
    qsizetype m_target = 0; // cards to make
    QTimer m_fill;
    mutable QHash<const SearchNote*, QString> m_renderedNotes;
    int m_indexReads = 0;
};

} // namespace hourbloom::ui
