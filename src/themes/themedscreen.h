#pragma once

class QString;
class QWidget;

// The screen the themes recolour: the sales screen, known here only as a widget whose controls
// carry the objectNames of the colour tables. It is handed over when it is created, and the
// themes windows paint it while it lives.
namespace ThemedScreen {

void setCurrent(QWidget &screen);
// Null when no sales screen exists (before the login, or after it was closed).
QWidget *current();
// The control coloured under `objectName`; null when the screen has none.
QWidget *control(const QWidget &screen, const QString &objectName);

}  // namespace ThemedScreen
