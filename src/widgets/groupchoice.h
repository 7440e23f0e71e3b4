#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class GradientButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollArea;

// A product's group (reyon) by touch: a box for a group's name (typed, or from the alphanumeric
// on-screen keyboard behind the picture beside it) and beside them a button for each of the
// shop's groups, in rows that scroll when there are more than the room shows. A tap on a group's button puts it in the box; the
// button of the group in the box is lit. The box is named by its owner, its keyboard picture is
// that name with "k" and the buttons stand in that name with "lar", with their group as caption.
class GroupChoice : public QWidget {
    Q_OBJECT
public:
    // `keyboardCode`: the on-screen keyboards' target code of this box (app/keyboardtable.cpp).
    GroupChoice(const QString &boxName, int keyboardCode, QWidget *parent = nullptr);

    // The groups offered as buttons, in the order given.
    void setOffered(const QStringList &groups);
    // The box's text, as a product's stored group shows it; empty for none.
    void setGroup(const QString &group);
    // The group in the box in its stored form (ProductGroup::storedForm); empty for none.
    QString group() const;
    QLineEdit *box() const { return m_box; }

    // Text from the on-screen keyboard: the box's whole text, in upper case, with the focus; a
    // text longer than a group is kept is refused with a word. Nothing happens while the choice
    // is hidden.
    void setTypedGroup(const QString &text);

private:
    void onPicked(const QString &group);
    void upperCaseTyped();
    void lightGroupInBox();

    QLineEdit *m_box;
    QLabel *m_keyboardPicture;
    QScrollArea *m_scroller;
    QWidget *m_buttonsHolder;
    QGridLayout *m_buttonsLayout;
    std::vector<GradientButton *> m_buttons;
};
