#pragma once

#include "keyboards/openkeyboard.h"
#include "widgets/touchcolours.h"

#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

class KeyboardKey;
class QGridLayout;
class QLineEdit;

// What a key of an on-screen keyboard does.
enum class KeyAction { Type, Space, Backspace, Clear, Enter, Close, LetterCase, ShowTyped };

// One key and its place in the keyboard's grid of keys.
struct KeyPlace {
    QString caption;
    int row;
    int column;
    int rowSpan = 1;
    int columnSpan = 1;
    KeyAction action = KeyAction::Type;
};

// An on-screen keyboard window: the typed line `yazilan` across the top, the hidden target code
// `nereye` and a grid of touch keys. ENTER hands the line to the receiving field of the target
// code and sends Enter to the caller's window; KAPAT closes without handing anything over.
// Closing empties the line and shows every key again: the window stays for the next opening.
// The alphanumeric keyboards also switch their letters between capitals and small letters (a
// password may hold either) and show a password typed into their line on request.
class OnScreenKeyboard : public QWidget {
    Q_OBJECT
public:
    // Shows the keyboard in front (maximised when the keyboards are), with `hidden` hidden and
    // `code` as its target.
    void openFor(int code, HiddenKey hidden);

protected:
    OnScreenKeyboard(KeyboardKind kind, const QString &caption, QSize designedSize,
                     const std::vector<KeyPlace> &keys);
    // Hides one of the keys that share a place (the numeric keyboard's "00" and ",").
    virtual void hideSharedKey(HiddenKey) {}
    KeyboardKey *key(const QString &caption) const;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void dismiss();
    void onKey(const KeyPlace &place, KeyboardKey *pressed);
    void setSmallLetters(bool small);
    void setTypedShown(bool shown);
    void append(const QString &text);
    void backspace();
    void enter();
    void placeAtDesignedSize();

    KeyboardKind m_kind;
    QSize m_designedSize;
    QLineEdit *yazilan;
    QLineEdit *nereye;
    std::vector<KeyboardKey *> m_keys;
    KeyboardKey *m_letterCaseKey = nullptr;
    KeyboardKey *m_showTypedKey = nullptr;
    bool m_smallLetters = false;
    bool m_password = false;  // the target is a password: the line is masked unless shown
};

// The numeric keyboard "Sayılar".
class klavyesayi : public OnScreenKeyboard {
    Q_OBJECT
public:
    klavyesayi();

protected:
    void hideSharedKey(HiddenKey hidden) override;
};

// The alphanumeric keyboard for screens wider than 1024 pixels.
class klavyeyeni : public OnScreenKeyboard {
    Q_OBJECT
public:
    klavyeyeni();
};

// The alphanumeric keyboard with larger keys for screens up to 1024 pixels; Escape closes it.
class klavyeyeni2 : public OnScreenKeyboard {
    Q_OBJECT
public:
    klavyeyeni2();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
