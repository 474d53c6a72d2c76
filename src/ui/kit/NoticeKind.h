#pragma once

#include <QColor>
#include <QStringView>

namespace hourbloom::ui {

// The look of a notice, dialog or tag by its kind.
enum class NoticeKind
{
    Info,
    Success,
    Warning,
    Error,
};

QColor noticeColor(NoticeKind kind);
QStringView noticeIcon(NoticeKind kind);

} // namespace hourbloom::ui
