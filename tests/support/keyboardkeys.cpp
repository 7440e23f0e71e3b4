/*
 * Goes from the visible keyboard to the visible key with the wanted caption and taps it through
 * tap(), which refuses a null key. A missing keyboard or key is therefore passed on as null and
 * ends as false.
 */
#include "keyboardkeys.h"

#include "finger.h"

#include "session/windowregistry.h"

OnScreenKeyboard *keyboardOnScreen()
{
    for (OnScreenKeyboard *keyboard :
         {static_cast<OnScreenKeyboard *>(windows().existing<klavyesayi>()),
          static_cast<OnScreenKeyboard *>(windows().existing<klavyeyeni>()),
          static_cast<OnScreenKeyboard *>(windows().existing<klavyeyeni2>())})
        if (keyboard && keyboard->isVisible())
            return keyboard;
    return nullptr;
}

KeyboardKey *keyOf(const QWidget *keyboard, const QString &caption)
{
    if (!keyboard)
        return nullptr;
    for (KeyboardKey *key : keyboard->findChildren<KeyboardKey *>())
        if (key->caption() == caption && key->isVisible())
            return key;
    return nullptr;
}

KeyboardKey *visibleKey(const QString &caption)
{
    return keyOf(keyboardOnScreen(), caption);
}

bool tapKey(const QString &caption)
{
    return tap(visibleKey(caption));
}

// Keyboard and key are looked up afresh for each caption, so a tap that changes the captions or
// the keyboard is taken into account. Keys before a missing one have already been tapped.
bool tapKeys(const QStringList &captions)
{
    for (const QString &caption : captions)
        if (!tapKey(caption))
            return false;
    return true;
}
