#pragma once

// Notes written to make rendering slow: the tests and the benchmark show
// each of them. `small` gives the same shapes a hundredth of the size.

#include <QList>
#include <QString>
#include <QStringList>

struct HostileNote
{
    const char* key;
    const char* name;
    QString text;
};

// Line `i` of a long diary: every kind of line the task panel draws, in turn.
inline QString diaryLine(int i)
{
    static const QStringList kinds{
        QStringLiteral("## 第 %1 节"),
        QStringLiteral(
            "今天读完 **第三节**，==关键结论== 在 `softmax(QK^T)` 里，见 https://example.org"),
        QStringLiteral("- [x] 读摘要 %1"),
        QStringLiteral("- [ ] 整理笔记，~~旧的想法~~"),
        QStringLiteral("1. 第一条 %1"),
        QStringLiteral("> 注意力就是一切"),
        QStringLiteral("| 模型 | 分数 |"),
        QStringLiteral("|---|---|"),
        QStringLiteral("| A%1 | 1 |"),
        QString(),
    };
    const QString& line = kinds[i % kinds.size()];
    return line.contains(u"%1") ? line.arg(i) : line;
}

inline QList<HostileNote> hostileNotes(int scale = 1)
{
    const int columns = 5000 / scale;
    const QString table = u'|' + QStringLiteral("c|").repeated(columns) + u'\n' + u'|' +
                          QStringLiteral("-|").repeated(columns) + u'\n' + u'|' +
                          QStringLiteral("1|").repeated(columns);
    QString tasks;
    for (int i = 0; i < 20'000 / scale; ++i) {
        tasks += QStringLiteral("- [ ] task %1\n").arg(i);
    }
    QString diary;
    for (int i = 0; diary.size() < (1 << 20) / scale; ++i) {
        diary += diaryLine(i) + u'\n';
    }
    return {
        {"lists", "10,000 nested list markers",
         QStringLiteral("- ").repeated(10'000 / scale) + u'x'},
        {"word", "a 1 MB word", QString((1 << 20) / scale, u'w')},
        {"table", "a 5,000-column table", table},
        {"quotes", "10,000 nested quotes", QStringLiteral("> ").repeated(10'000 / scale) + u'x'},
        {"tasks", "20,000 task lines", tasks},
        {"diary", "a 1 MB diary", diary},
    };
}
