/*
 * Keeps the window's shortcuts in one constant table and answers from it. all() gives the table
 * itself, keys() searches it by action, and withKeys() builds on keys(), so the help list and the
 * tooltips name the same keys.
 */
#include "ui/common/Shortcuts.h"

#include <QCoreApplication>
#include <array>

namespace hourbloom::ui::shortcuts {

namespace {

// The texts are marked for translation here but stored untranslated, under the HelpView context.
// An action without a row still compiles, and keys() then gives an empty sequence.
constexpr std::array entries{
    Entry{Action::StartOrSquash, Qt::CTRL | Qt::Key_Space,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "开始或结束番茄钟")},
    Entry{Action::Break, Qt::CTRL | Qt::Key_B,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "开始休息")},
    Entry{Action::Stop, Qt::CTRL | Qt::Key_Period,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "停止计时")},
    Entry{Action::PreviousDay, Qt::ALT | Qt::Key_Left,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "上一天")},
    Entry{Action::NextDay, Qt::ALT | Qt::Key_Right,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "下一天")},
    Entry{Action::Today, Qt::ALT | Qt::Key_Home,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "回到今天")},
    Entry{Action::NewTodo, Qt::CTRL | Qt::Key_N,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "添加任务")},
    Entry{Action::NewAppointment, Qt::CTRL | Qt::SHIFT | Qt::Key_N,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "添加预约")},
    Entry{Action::Search, Qt::CTRL | Qt::Key_F,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "搜索")},
    Entry{Action::ToggleSchedule, Qt::CTRL | Qt::Key_1,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "切换日程视图")},
    Entry{Action::ToggleToday, Qt::CTRL | Qt::Key_2,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "切换今日视图")},
    Entry{Action::ToggleTask, Qt::CTRL | Qt::Key_3,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "切换执行视图")},
    Entry{Action::ToggleActivity, Qt::CTRL | Qt::Key_4,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "切换活动视图")},
    Entry{Action::MiniMode, Qt::CTRL | Qt::Key_M,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "迷你模式")},
    Entry{Action::AlwaysOnTop, Qt::CTRL | Qt::Key_T,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "窗口置顶")},
    Entry{Action::Settings, Qt::CTRL | Qt::Key_Comma,
          QT_TRANSLATE_NOOP("hourbloom::ui::HelpView", "设置")},
};

} // namespace

// The table has static storage, so the span stays valid for the whole run.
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
    // Both texts go in through one arg() call, so a "%2" inside the tip is left as it stands.
    // NativeText writes the keys the way the platform does.
    return QStringLiteral("%1 (%2)").arg(tip, keys(action).toString(QKeySequence::NativeText));
}

} // namespace hourbloom::ui::shortcuts
