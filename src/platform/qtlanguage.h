#pragma once

class QTranslator;

// Qt's own texts in Turkish: the standard dialogs' buttons and titles (from Debian's
// qt6-translations-l10n) and the month and day names of every date and calendar (the default
// locale). Returns the translator installed on the application, or nullptr when Qt's Turkish
// texts are not on this system (the dialogs then stay English; nothing else changes).
QTranslator *speakTurkishInQt();
