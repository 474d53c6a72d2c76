#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

class QApplication;

namespace hourbloom::ui {

// A theme colour as a style-sheet colour: "rgba(214, 72, 100, 1)".
QString cssColor(QStringView themeName);
QString cssColor(const QColor& color);

// The kit's look for the whole application: text and page colours, thin scroll bars.
void applyKitStyle(QApplication& app);
QString kitStyleSheet();

} // namespace hourbloom::ui
