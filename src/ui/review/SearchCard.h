#pragma once

#include <QFrame>

namespace hourbloom::ui {

class MarkdownBrowser;

// One hit of the search page: its title, its dates or place, and the notes of
// its task records, with the searched word marked. At most 500 px high; it
// scrolls inside beyond that.
class SearchCard final : public QFrame
{
    Q_OBJECT

public:
    static constexpr int cardWidth = 600;
    static constexpr int maxHeight = 500;

    // `html` is the card's rich text, made from escaped parts and rendered notes.
    SearchCard(const QString& html, const QString& query, QWidget* parent = nullptr);

Q_SIGNALS:
    void linkRequested(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void mark(const QString& query);

    MarkdownBrowser* m_browser;
};

} // namespace hourbloom::ui
