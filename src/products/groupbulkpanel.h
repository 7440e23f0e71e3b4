#pragma once

#include "products/shownproductspanel.h"

#include <QStringList>

class GroupChoice;

// "REYON" inside the product list: the group every product the list shows is to get, typed or
// picked from the shop's groups. UYGULA hands the group to the list, which asks and writes (an
// empty box takes the products out of their groups); VAZGEÇ closes.
class GroupBulkPanel : public ShownProductsPanel {
    Q_OBJECT
public:
    // The on-screen keyboards' target code of the group box.
    static constexpr int keyboardCode = 50;

    explicit GroupBulkPanel(QWidget *parent = nullptr);

    // Shown for `shownProducts` products with the box empty and `groups` offered.
    void openFor(int shownProducts, const QStringList &groups);
    // Text from the on-screen keyboard for the group box.
    void setTypedGroup(const QString &text);

Q_SIGNALS:
    // `group` in its stored form; empty for none.
    void applyChosen(const QString &group);

private:
    GroupBulkPanel(GroupChoice *choice, QWidget *parent);

    GroupChoice *m_choice;
};
