/*
 * Builds one dialog of the update flow and reports its outcome at most once. Both buttons, Escape
 * and the window's close all end in finish(), which sets m_told, emits answered() or dismissed()
 * and then closes the dialog. closeQuietly() sets the same flag first, so a dialog taken down by
 * the flow emits nothing. The dialog deletes itself on closing, so whoever keeps a pointer to it
 * needs a guarded one.
 */
#include "ui/shell/UpdateDialogBox.h"

#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"
#include "ui/kit/RoundButton.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace hourbloom::ui {

namespace {

// finish() takes these as an int, because the header declares it without knowing this enum.
enum How
{
    Positive,
    Negative,
    Dismissed,
};

} // namespace

// Warning leaves the switch by break, so the last return serves it and also a value outside the
// enumerators.
NoticeKind noticeKindOf(UpdateNotice::Type type)
{
    switch (type) {
    case UpdateNotice::Type::Info:
        return NoticeKind::Info;
    case UpdateNotice::Type::Success:
        return NoticeKind::Success;
    case UpdateNotice::Type::Error:
        return NoticeKind::Error;
    case UpdateNotice::Type::Warning:
        break;
    }
    return NoticeKind::Warning;
}

UpdateDialogBox::UpdateDialogBox(const UpdateDialog& dialog, QWidget* parent)
    : QDialog(parent), m_id(dialog.id)
{
    QPalette white = palette();
    white.setColor(QPalette::Window, themeColor(u"--color-background"));
    setPalette(white);
    setAutoFillBackground(true);
    setWindowTitle(dialog.title);
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(420);
    // done() and close() both delete the dialog through this attribute, so no caller has to.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(14);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    const NoticeKind kind = noticeKindOf(dialog.type);
    auto* icon = new QLabel(this);
    icon->setPixmap(fluentIcon(noticeIcon(kind), noticeColor(kind)).pixmap(22, 22));
    head->addWidget(icon);
    auto* title = new QLabel(dialog.title, this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::Medium);
    title->setFont(titleFont);
    head->addWidget(title, 1);
    column->addLayout(head);

    auto* content = new QLabel(this);
    content->setTextFormat(Qt::RichText);
    content->setText(dialog.content); // made from escaped parts
    content->setWordWrap(true);
    content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(content);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // An empty negative text gives a dialog with one button, and m_negative stays null.
    if (!dialog.negative.isEmpty()) {
        m_negative = new RoundButton(dialog.negative, RoundButton::Kind::Default, this);
        m_negative->setObjectName(QStringLiteral("negativeButton"));
        buttons->addWidget(m_negative);
        connect(m_negative, &QPushButton::clicked, this, [this] { finish(Negative); });
    }
    // Info and Warning share the Info button; only Error and Success get their own kind.
    const RoundButton::Kind positiveKind = kind == NoticeKind::Error ? RoundButton::Kind::Error
                                           : kind == NoticeKind::Success
                                               ? RoundButton::Kind::Success
                                               : RoundButton::Kind::Info;
    m_positive = new RoundButton(dialog.positive, positiveKind, this);
    m_positive->setObjectName(QStringLiteral("positiveButton"));
    m_positive->setDefault(true);
    buttons->addWidget(m_positive);
    connect(m_positive, &QPushButton::clicked, this, [this] { finish(Positive); });
    column->addLayout(buttons);
}

void UpdateDialogBox::finish(int how)
{
    // The flag is set before the signal goes out, so a slot that closes this dialog again cannot
    // cause a second signal.
    if (std::exchange(m_told, true)) {
        return;
    }
    if (how == Dismissed) {
        Q_EMIT dismissed();
    } else {
        Q_EMIT answered(how == Positive);
    }
    QDialog::done(how == Positive ? Accepted : Rejected);
}

void UpdateDialogBox::closeQuietly()
{
    m_told = true;
    QDialog::done(Rejected);
}

void UpdateDialogBox::reject()
{
    finish(Dismissed);
}

void UpdateDialogBox::closeEvent(QCloseEvent* event)
{
    // After a button or closeQuietly() the flag is already set, and the close reports no
    // dismissal.
    if (!m_told) {
        finish(Dismissed);
    }
    event->accept();
}

} // namespace hourbloom::ui
