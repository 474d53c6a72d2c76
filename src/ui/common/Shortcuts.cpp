#include "Shortcuts.h"

#include <QCoreApplication>
#include <array>

namespace hourbloom::ui::shortcuts {

namespace {

#define SHORTCUT_TEXT(text) QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", text)

constexpr std::array entries{
    Entry{Action::StartOrSquash, Qt::CTRL | Qt::Key_Space, SHORTCUT_TEXT("开始或结束番茄钟")},
    Entry{Action::Break, Qt::CTRL | Qt::Key_B, SHORTCUT_TEXT("开始休息")},
    Entry{Action::Stop, Qt::CTRL | Qt::Key_Period, SHORTCUT_TEXT("停止计时")},
    Entry{Action::PreviousDay, Qt::ALT | Qt::Key_Left, SHORTCUT_TEXT("上一天")},
    Entry{Action::NextDay, Qt::ALT | Qt::Key_Right, SHORTCUT_TEXT("下一天")},
    Entry{Action::Today, Qt::ALT | Qt::Key_Home, SHORTCUT_TEXT("回到今天")},
    Entry{Action::NewTodo, Qt::CTRL | Qt::Key_N, SHORTCUT_TEXT("添加任务")},
    Entry{Action::NewAppointment, Qt::CTRL | Qt::SHIFT | Qt::Key_N, SHORTCUT_TEXT("添加预约")},
    Entry{Action::Search, Qt::CTRL | Qt::Key_F, SHORTCUT_TEXT("搜索")},
    Entry{Action::ToggleSchedule, Qt::CTRL | Qt::Key_1, SHORTCUT_TEXT("切换日程视图")},
    Entry{Action::ToggleToday, Qt::CTRL | Qt::Key_2, SHORTCUT_TEXT("切换今日视图")},
    Entry{Action::ToggleTask, Qt::CTRL | Qt::Key_3, SHORTCUT_TEXT("切换执行视图")},
    Entry{Action::ToggleActivity, Qt::CTRL | Qt::Key_4, SHORTCUT_TEXT("切换活动视图")},
    Entry{Action::MiniMode, Qt::CTRL | Qt::Key_M, SHORTCUT_TEXT("迷你模式")},
    Entry{Action::AlwaysOnTop, Qt::CTRL | Qt::Key_T, SHORTCUT_TEXT("窗口置顶")},
};

#undef SHORTCUT_TEXT

} // namespace

std::span<const Entry> all()
{
    return entries;
}

QKeySequence keys(Action action)
{
    for (const Entry& entry : entries) {
        if (entry.action == action) {
            return QKeySequence(entry.keys);
        }
    }
    return {};
}

QString withKeys(const QString& tip, Action action)
{
    return QStringLiteral("%1 (%2)").arg(tip, keys(action).toString(QKeySequence::NativeText));
}

} // namespace hourbloom::ui::shortcuts
