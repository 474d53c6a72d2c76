#pragma once

#include <QObject>
#include <QStackedWidget>
#include <QString>

// An object below root, found by its type and object name as a user's view of
// the window would be; a missing one ends the test naming what was looked for,
// where a null pointer would only crash it.
template <typename T> T& child(const QObject& root, const QString& name = QString())
{
    T* found = root.findChild<T*>(name);
    if (!found) {
        qFatal("No %s named \"%s\" below \"%s\"", T::staticMetaObject.className(), qPrintable(name),
               qPrintable(root.objectName()));
    }
    return *found;
}

// The page the window shows now.
inline QWidget* shownPage(const QObject& layout)
{
    return child<QStackedWidget>(layout, QStringLiteral("pages")).currentWidget();
}
