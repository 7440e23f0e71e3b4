#pragma once

class QDialog;

// Qt's ready-made dialogs (printer choice, colour) at the size of the message boxes: their type
// as large as the sales screen's command buttons and every button, list and box a finger can
// hit, on the screen the dialog opens on.
void makeTouchSized(QDialog &dialog);
