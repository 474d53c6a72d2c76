#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>

class QApplication;
class QLineEdit;

namespace hourbloom::ui {

// A theme colour as a style-sheet colour: "rgba(214, 72, 100, 1)".
QString cssColor(QStringView themeName);
QString cssColor(const QColor& color);

// The kit's one-line text field: a thin border that turns blue with the focus.
QString fieldStyleSheet();
// Gives the field Qt's clear button, named "清除" (Qt's own has no name a
// screen reader could read).
void addClearButton(QLineEdit& field);

// A font of `family` where the machine has it, and the kit's own family
// otherwise, so a missing face costs no second font file.
QFont preferredFont(const QString& family, int pixelSize);

// The kit's look for the whole application: text and page colours, thin scroll
// bars, dark tooltips.
void applyKitStyle(QApplication& app);
// Whether the platform's own palette is a dark one (a desktop theme that
// colours Qt programs); read before applyKitStyle replaces it.
bool platformPrefersDark();

} // namespace hourbloom::ui
