#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class GradientButton;
class QLabel;
class QLineEdit;

// The KDV rate chosen by touch: a button for each rate offered (0, 1, 10 and 20 %) and a box for
// another whole percent (0 to 99). One button is lit at a time; a number in the box stands in
// for the buttons while it is there. The buttons are named "kdv0", "kdv1", "kdv10", "kdv20", the
// box "kdvdiger". The keyboard picture beside the box ("kdvdigerk") opens the numeric on-screen
// keyboard for it, in whichever window the choice stands.
class KdvRateChoice : public QWidget {
    Q_OBJECT
public:
    explicit KdvRateChoice(QWidget *parent = nullptr);

    // An offered rate lights its button and empties the box; another goes into the box.
    void setRate(int rate);
    // Nothing chosen: no button lit, the box empty.
    void clear();
    // Nothing when no button is lit and the box is empty.
    std::optional<int> rate() const;
    QLineEdit *box() const { return m_box; }

    // The on-screen keyboards' code of the box. One code serves every window's choice: the text
    // goes to the choice whose keyboard picture was tapped last.
    static constexpr int keyboardCode = 45;
    // That choice, while it exists.
    static KdvRateChoice *askingForKeyboard();
    // Text from the on-screen keyboard: the box's whole text, as if typed there, with the focus;
    // a text that is no whole percent from 0 to 99 is refused with a word and changes nothing.
    void setTypedRate(const QString &text);

Q_SIGNALS:
    // The manager tapped a rate or typed into the box.
    void rateChosen();

private:
    void light(std::optional<int> rate);
    void onButton(int rate);
    void onTyped();
    void onKeyboardPicture();

    std::vector<std::pair<int, GradientButton *>> m_buttons;
    QLineEdit *m_box;
    QLabel *m_keyboardPicture;

    static QPointer<KdvRateChoice> s_askingForKeyboard;
};
