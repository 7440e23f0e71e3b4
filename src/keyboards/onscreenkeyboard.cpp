/*
 * Builds the on-screen keyboards from lists of key places and runs them from opening to closing.
 * openFor places the window, stores the target code and decides on masking; a tap goes through
 * onKey, which edits the line or ends the input. enter() delivers the line through the target
 * table before dismiss() empties it, then brings the receiving window forward and posts an Enter
 * to it. The subclasses supply the keys, and the windows are hidden rather than destroyed, so
 * dismiss() has to restore the state the next opening starts from.
 */
#include "keyboards/onscreenkeyboard.h"

#include "keyboards/keyboardtargets.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "widgets/keyboardkey.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int widestMaximisedScreen = 1280;
// The typed line's font height as a share of its own height.
constexpr qreal lineFontShare = 0.62;

constexpr ButtonColours characterColours{16777215, 14737632, 14737632, 12632256, 0};
constexpr ButtonColours editColours{16777215, 8454143, 8454143, 4259839, 0};     // light yellow
constexpr ButtonColours enterColours{16777215, 8454016, 8454016, 4259648, 0};    // light green
constexpr ButtonColours closeColours{16777215, 8421631, 8421631, 4210943, 0};    // light red

// The switch has no default, so a compiler can warn when a new action lacks a colour; the return
// after it serves a value outside the enumerators.
ButtonColours coloursOf(KeyAction action)
{
    switch (action) {
    case KeyAction::Type:
    case KeyAction::Space: return characterColours;
    case KeyAction::Backspace:
    case KeyAction::Clear: return editColours;
    case KeyAction::Enter: return enterColours;
    case KeyAction::Close: return closeColours;
    case KeyAction::LetterCase:
    case KeyAction::ShowTyped: return editColours;
    }
    return characterColours;
}

// Built once, from the caption at construction: "A" gives "tus_A" and "00" gives "tus_00". The
// keys with an action of their own have fixed names that do not depend on their caption.
QString nameOf(const KeyPlace &place)
{
    switch (place.action) {
    case KeyAction::Type: return QStringLiteral("tus_") + place.caption;
    case KeyAction::Space: return QStringLiteral("bosluk");
    case KeyAction::Backspace: return QStringLiteral("geri");
    case KeyAction::Clear: return QStringLiteral("sil");
    case KeyAction::Enter: return QStringLiteral("enter");
    case KeyAction::Close: return QStringLiteral("KAPAT");
    case KeyAction::LetterCase: return QStringLiteral("harfboyu");
    case KeyAction::ShowTyped: return QStringLiteral("yazilangoster");
    }
    return place.caption;
}

const QString backspaceCaption = QStringLiteral("<-----");
const QString clearCaption = QStringLiteral("SİL");
const QString spaceCaption = QStringLiteral("BOŞLUK");
const QString enterCaption = QStringLiteral("ENTER");
const QString smallLettersCaption = QStringLiteral("abc");
const QString capitalsCaption = QStringLiteral("ABC");
const QString showCaption = QStringLiteral("GÖSTER");
const QString hideCaption = QStringLiteral("GİZLE");
const QLocale turkish(QLocale::Turkish, QLocale::Turkey);

// A row of character keys from `column` on, one key per character.
void addRow(std::vector<KeyPlace> &keys, int row, int column, const QString &characters)
{
    // The remaining members of KeyPlace keep their defaults, so each key is one cell large and
    // types its caption.
    for (QChar character : characters)
        keys.push_back({QString(character), row, column++});
}

// The two alphanumeric keyboards: four rows of twelve keys, SİL two rows high at the start of
// the fourth, the editing keys in the fifth; a sixth row under them switches the letters to
// small ones, types the signs a product name needs that the rows above lack, and shows a
// password typed into the line.
std::vector<KeyPlace> alphanumericKeys(const QString &row1, const QString &row2,
                                       const QString &row3, const QString &row4,
                                       const QString &closeCaption, const QString &row6Signs)
{
    // The grid is twelve columns wide. SİL fills column 0 of rows 3 and 4, so row4 starts at
    // column 1 and holds eleven characters, and the editing keys below it start at column 1 too:
    // spans of 2, 5, 2 and 2 end at column 11.
    std::vector<KeyPlace> keys;
    addRow(keys, 0, 0, row1);
    addRow(keys, 1, 0, row2);
    addRow(keys, 2, 0, row3);
    keys.push_back({clearCaption, 3, 0, 2, 1, KeyAction::Clear});
    addRow(keys, 3, 1, row4);
    keys.push_back({backspaceCaption, 4, 1, 1, 2, KeyAction::Backspace});
    keys.push_back({spaceCaption, 4, 3, 1, 5, KeyAction::Space});
    keys.push_back({enterCaption, 4, 8, 1, 2, KeyAction::Enter});
    keys.push_back({closeCaption, 4, 10, 1, 2, KeyAction::Close});
    keys.push_back({smallLettersCaption, 5, 0, 1, 2, KeyAction::LetterCase});
    // Columns 2 to 9 are free between the two switching keys, so at most eight signs fit.
    addRow(keys, 5, 2, row6Signs);
    keys.push_back({showCaption, 5, 10, 1, 2, KeyAction::ShowTyped});
    return keys;
}

}  // namespace

// Creates the line, the hidden code field and one button per key place. The virtual hideSharedKey
// cannot reach a subclass from here; a subclass with shared keys calls it in its own constructor.
OnScreenKeyboard::OnScreenKeyboard(KeyboardKind kind, const QString &caption, QSize designedSize,
                                   const std::vector<KeyPlace> &keys)
    : QWidget(nullptr, Qt::Window),
      m_kind(kind),
      m_designedSize(designedSize),
      yazilan(new QLineEdit(this)),
      nereye(new QLineEdit(QStringLiteral("1"), this))
{
    setWindowTitle(caption);
    yazilan->setObjectName(QStringLiteral("yazilan"));
    nereye->setObjectName(QStringLiteral("nereye"));
    nereye->hide();
    yazilan->setFrame(false);
    // With the Ignored policy the layout's stretch alone sets the line's height. Otherwise the
    // large font from resizeEvent would raise the line's minimum height and push the keys out of
    // proportion.
    yazilan->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    yazilan->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // Return on a physical keyboard takes the same path as the ENTER key.
    connect(yazilan, &QLineEdit::returnPressed, this, &OnScreenKeyboard::enter);

    auto *grid = new QGridLayout;
    grid->setSpacing(5);
    int rows = 0;
    int columns = 0;
    for (const KeyPlace &place : keys) {
        auto *button = new KeyboardKey(nameOf(place), place.caption, coloursOf(place.action), this);
        grid->addWidget(button, place.row, place.column, place.rowSpan, place.columnSpan);
        // `place` is captured by value, because the list of keys may be a temporary that is gone
        // after construction. The button is captured as well, since its caption can change later.
        connect(button, &KeyboardKey::clicked, this, [this, place, button] { onKey(place, button); });
        m_keys.push_back(button);
        // Both pointers stay null on a keyboard without these keys, such as the numeric one, so
        // their users test them first.
        if (place.action == KeyAction::LetterCase)
            m_letterCaseKey = button;
        else if (place.action == KeyAction::ShowTyped)
            m_showTypedKey = button;
        // The far edge of each key counts, not its start: SİL at row 3 with a span of 2 reaches 5,
        // and a key at column 10 with a span of 2 gives 12 columns.
        rows = qMax(rows, place.row + place.rowSpan);
        columns = qMax(columns, place.column + place.columnSpan);
    }
    for (int row = 0; row < rows; ++row)
        grid->setRowStretch(row, 1);
    for (int column = 0; column < columns; ++column)
        grid->setColumnStretch(column, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);
    // The line is as high as a row of keys, so the typed text is large on every screen.
    layout->addWidget(yazilan, 1);
    // With six rows the line gets one part of the height and the grid six, so the line takes about
    // a seventh.
    layout->addLayout(grid, rows);

    // Loading a keyboard on a screen up to 1280 pixels wide makes all three open maximised.
    if (session().ekrangenisligi && *session().ekrangenisligi <= widestMaximisedScreen)
        session().keyboardsMaximised = true;
}

void OnScreenKeyboard::openFor(int code, HiddenKey hidden)
{
    // The designed size first: also what a maximised keyboard returns to when restored.
    if (!isVisible())
        placeAtDesignedSize();
    if (session().keyboardsMaximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    // The shared key, the code and the masking are set on each opening, as the window may last
    // have served another field.
    showInFront(*this);
    hideSharedKey(hidden);
    nereye->setText(QString::number(code));
    const KeyboardTarget *target = findKeyboardTarget(m_kind, code);
    // An unknown code counts as no password. This is set before setTypedShown, which reads it for
    // the masking and for showing GÖSTER.
    m_password = target && target->password;
    setTypedShown(false);
    yazilan->setFocus(Qt::OtherFocusReason);
}

void OnScreenKeyboard::placeAtDesignedSize()
{
    // At the bottom of the screen, so that the caller's fields above stay in sight.
    const QRect free = screen()->availableGeometry();
    // A screen smaller than the design shrinks the keyboard: 1010 x 700 on a free area of 1024 x
    // 600 becomes 1010 x 600, with 7 pixels left free on either side.
    resize(m_designedSize.boundedTo(free.size()));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to make the window end
    // flush with the free area. The actual width() and height() are used, as the layout's minimum
    // may exceed the size asked for.
    move(free.left() + (free.width() - width()) / 2, free.bottom() + 1 - height());
}

// Compares with the caption shown now, so a letter key is found under its current case only. The
// callers ask for captions that setSmallLetters leaves alone.
KeyboardKey *OnScreenKeyboard::key(const QString &caption) const
{
    for (KeyboardKey *button : m_keys)
        if (button->caption() == caption)
            return button;
    return nullptr;
}

void OnScreenKeyboard::onKey(const KeyPlace &place, KeyboardKey *pressed)
{
    // The tap must not take the focus from the line, so that a physical keyboard can go on typing
    // into it. ENTER is left out because enter() hides this window and passes the focus to the
    // receiver.
    if (place.action != KeyAction::Enter)
        yazilan->setFocus(Qt::OtherFocusReason);
    switch (place.action) {
    // The button's caption, not place.caption: `place` still holds the capital from construction,
    // while the button may show the small letter.
    case KeyAction::Type: append(pressed->caption()); break;
    case KeyAction::LetterCase: setSmallLetters(!m_smallLetters); break;
    // The echo mode is the state of the switch: a masked line is shown, a readable one is masked
    // again.
    case KeyAction::ShowTyped: setTypedShown(yazilan->echoMode() == QLineEdit::Password); break;
    case KeyAction::Space: append(QStringLiteral(" ")); break;
    case KeyAction::Backspace: backspace(); break;
    case KeyAction::Clear: yazilan->clear(); break;
    case KeyAction::Enter: enter(); break;
    case KeyAction::Close: dismiss(); break;
    }
}

// Adds at the end wherever the cursor stands.
void OnScreenKeyboard::append(const QString &text)
{
    yazilan->setText(yazilan->text() + text);
    yazilan->end(false);
}

void OnScreenKeyboard::backspace()
{
    QString text = yazilan->text();
    // Takes the last character, not the one before the cursor; on an empty line nothing happens.
    text.chop(1);
    yazilan->setText(text);
    yazilan->end(false);
}

void OnScreenKeyboard::setSmallLetters(bool small)
{
    // Letters in the Turkish way: I and ı, İ and i are pairs of their own.
    m_smallLetters = small;
    for (KeyboardKey *button : m_keys) {
        // Digits and signs fail the letter test, and longer captions such as "00", "SİL" or "abc"
        // fail the length test, so they keep their text.
        const QString letter = button->caption();
        if (letter.size() != 1 || !letter.front().isLetter())
            continue;
        button->setCaption(small ? turkish.toLower(letter) : turkish.toUpper(letter));
    }
    // The caption names what the next tap brings, so it reads "ABC" while the small letters are
    // on.
    if (m_letterCaseKey)
        m_letterCaseKey->setCaption(small ? capitalsCaption : smallLettersCaption);
}

void OnScreenKeyboard::setTypedShown(bool shown)
{
    // Masked in one case only: a password target whose text is not to be shown. For other targets
    // the key is hidden as well, as there is nothing to unmask.
    yazilan->setEchoMode(m_password && !shown ? QLineEdit::Password : QLineEdit::Normal);
    if (m_showTypedKey) {
        m_showTypedKey->setCaption(shown ? hideCaption : showCaption);
        m_showTypedKey->setVisible(m_password);
    }
}

// The common end of KAPAT, ENTER and the window's close button. The line is emptied here, so a
// typed password does not wait in the hidden window for the next caller.
void OnScreenKeyboard::dismiss()
{
    yazilan->clear();
    hideSharedKey(HiddenKey::None);
    // The next opening starts with capitals, as the keys are labelled by default.
    setSmallLetters(false);
    hide();
}

void OnScreenKeyboard::closeEvent(QCloseEvent *event)
{
    // The window manager's close button closes like KAPAT; the window stays for the next opening.
    event->ignore();
    dismiss();
}

void OnScreenKeyboard::enter()
{
    // The text is taken before dismiss(), which clears the line.
    const QString typed = yazilan->text();
    // Delivery comes first because the receiving field gets the focus in it, which focusWidget()
    // then reports. The QPointers turn null if a widget is deleted before it is used below.
    const QPointer<QWidget> caller = deliverTyped(m_kind, nereye->text().toInt(), typed);
    // The Enter goes to the control that took the text, in its own window: whatever window the
    // window manager activates once this one closes must not receive it.
    const QPointer<QWidget> receiver = caller ? caller->focusWidget() : nullptr;
    dismiss();
    // Nothing was delivered, as the code is unknown or its window is gone or hidden: the keyboard
    // has closed and the text is dropped.
    if (!caller)
        return;
    showInFront(*caller);
    // The event queue takes ownership of the event, so it must come from new. Posted rather than
    // sent, it is handled after this function has returned to the event loop.
    if (receiver)
        QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return,
                                                            Qt::NoModifier, QStringLiteral("\r")));
}

void OnScreenKeyboard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QFont large = yazilan->font();
    large.setBold(true);
    large.setPixelSize(qMax(12, static_cast<int>(yazilan->height() * lineFontShare)));
    yazilan->setFont(large);
}

// "00" and "," are given the same cell, row 3 and column 2; hideSharedKey decides which of them
// can be tapped.
klavyesayi::klavyesayi()
    : OnScreenKeyboard(KeyboardKind::Numeric, QStringLiteral("Sayılar"), QSize(420, 600),
                       {
                           {QStringLiteral("1"), 0, 0}, {QStringLiteral("2"), 0, 1}, {QStringLiteral("3"), 0, 2},
                           {QStringLiteral("4"), 1, 0}, {QStringLiteral("5"), 1, 1}, {QStringLiteral("6"), 1, 2},
                           {QStringLiteral("7"), 2, 0}, {QStringLiteral("8"), 2, 1}, {QStringLiteral("9"), 2, 2},
                           {clearCaption, 3, 0, 1, 1, KeyAction::Clear},
                           {QStringLiteral("0"), 3, 1},
                           {QStringLiteral("00"), 3, 2},
                           {QStringLiteral(","), 3, 2},
                           {enterCaption, 4, 0, 1, 3, KeyAction::Enter},
                           {backspaceCaption, 5, 0, 1, 2, KeyAction::Backspace},
                           {QStringLiteral("KAPAT"), 5, 2, 1, 1, KeyAction::Close},
                       })
{
    setObjectName(QStringLiteral("klavyesayi"));
    hideSharedKey(HiddenKey::None);
}

void klavyesayi::hideSharedKey(HiddenKey hidden)
{
    KeyboardKey *doubleZero = key(QStringLiteral("00"));
    KeyboardKey *comma = key(QStringLiteral(","));
    doubleZero->setVisible(hidden != HiddenKey::DoubleZero);
    comma->setVisible(hidden != HiddenKey::Comma);
    // Keeps the comma on top, so that with HiddenKey::None it covers "00".
    comma->raise();
}

klavyeyeni::klavyeyeni()
    : OnScreenKeyboard(KeyboardKind::Alphanumeric, QStringLiteral("Klavye"), QSize(1000, 560),
                       alphanumericKeys(QStringLiteral("1234567890,."),
                                        QStringLiteral("QWERTYUIOPĞ/"),
                                        QStringLiteral("@ASDFGHJLKŞİ"),
                                        QStringLiteral("ZXCVBNMÖÇÜ*"),
                                        QStringLiteral("KAPAT"), QStringLiteral("-%&+()")))
{
    setObjectName(QStringLiteral("klavyeyeni"));
}

klavyeyeni2::klavyeyeni2()
    : OnScreenKeyboard(KeyboardKind::Alphanumeric, QStringLiteral("Klavye"), QSize(1010, 700),
                       alphanumericKeys(QStringLiteral("1234567890'/"),
                                        QStringLiteral("QWERTYUIOPĞÜ"),
                                        QStringLiteral("@ASDFGHJKLŞİ"),
                                        QStringLiteral("ZXCVBNMÖÇ.,"),
                                        QStringLiteral("Kapat"), QStringLiteral("-%&+*()")))
{
    setObjectName(QStringLiteral("klavyeyeni2"));
}

void klavyeyeni2::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Clicking the key closes by the same path as a tap. The caption must stay the same as the
        // one the constructor passes, since key() finds it by exact text.
        key(QStringLiteral("Kapat"))->click();
        return;
    }
    OnScreenKeyboard::keyPressEvent(event);
}
