/*
 * Maps a notice's kind to its theme colour and its icon name, with two switches that must cover
 * the same kinds.
 */
#include "ui/kit/NoticeKind.h"

#include "ui/common/Theme.h"

namespace hourbloom::ui {

QColor noticeColor(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::Info:
        return themeColor(u"--color-blue");
    case NoticeKind::Success:
        return themeColor(u"--color-green");
    case NoticeKind::Warning:
        return themeColor(u"--color-orange");
    // Error leaves the switch for the final return, which also serves a value outside the
    // enumerators.
    case NoticeKind::Error:
        break;
    }
    return themeColor(u"--color-red");
}

QStringView noticeIcon(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::Info:
        return u"info_20_filled";
    case NoticeKind::Success:
        return u"checkmark_circle_20_filled";
    case NoticeKind::Warning:
        return u"warning_20_filled";
    case NoticeKind::Error:
        break;
    }
    return u"error_circle_20_filled";
}

} // namespace hourbloom::ui
