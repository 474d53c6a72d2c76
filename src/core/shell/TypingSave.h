#pragma once

#include <QObject>
#include <QTimer>

namespace hourbloom {

class HomeLists;

// Writes an edit typed into the sheet once the typing pauses: each keystroke
// is in the lists at once, but a sheet of thousands of activities is one
// text, written once rather than per key.
class TypingSave final : public QObject
{
    Q_OBJECT

public:
    static constexpr int saveDelayMs = 300;

    explicit TypingSave(HomeLists& lists, QObject* parent = nullptr);
    // What typing left unwritten is written as the page goes.
    ~TypingSave() override;

private:
    HomeLists& m_lists;
    QTimer m_pause;
};

} // namespace hourbloom
