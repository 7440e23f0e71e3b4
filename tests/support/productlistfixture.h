#pragma once

#include "salesfixture.h"

#include <QString>
#include <memory>

class DataGrid;
class urunler;

// The product list opened from the sales screen by a manager, on a real database file, with
// helpers to use it as a manager does (its grid's filter cells and headers through gridfinger.h).
// Products added before open() are on the list it shows.
class ProductListFixture {
public:
    explicit ProductListFixture(TestEnvironment &env);

    // Each action returns whether a finger could do it; the test checks it (QVERIFY).
    // Taps "ÜRÜNLER" on the sales screen and waits for the list.
    [[nodiscard]] bool open();
    [[nodiscard]] bool tap(const QString &name);
    [[nodiscard]] bool tapRow(int shownRow);
    // Taps a box of the editor and types into it (Turkish letters too).
    [[nodiscard]] bool typeInto(const QString &box, const QString &text);
    // Enter on whatever has the focus in the list window.
    void pressEnter();

    // The `no` of every shown row, top to bottom.
    QString shownNumbers() const;
    QLineEdit *box(const QString &name) const;
    QWidget *widget(const QString &name) const;
    DataGrid *grid() const;
    QString editorMode() const;  // the editor's title
    bool editorShown() const;
    QString focusName() const;  // objectName of the focused widget

    // Through the test's own connection, key order.
    std::vector<Product> products();

    SalesFixture sales;
    urunler *list = nullptr;
    bool openedMaximised = false;
};
