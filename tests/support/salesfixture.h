#pragma once

#include "data/database.h"
#include "finger.h"
#include "testenvironment.h"

#include <QLineEdit>
#include <QString>

class CartGrid;
class DisplayButton;
class GradientButton;
class satisekrani;

// A sales screen on the offscreen platform over the database Tavo.dll names (kelo.db unless the
// test points it at a server), with a few helpers to use it as a cashier does.
class SalesFixture {
public:
    explicit SalesFixture(TestEnvironment &env, int screenWidth = 1920);
    ~SalesFixture();

    // Each action returns whether it could be done; the test checks it (QVERIFY).
    [[nodiscard]] bool addProduct(QAnyStringView barkod, QAnyStringView urun, double satis,
                                  double alis = 0, double stok = 10);
    // Types a barcode into the barcode box and presses Enter, as a scanner does; refused while
    // the barcode box does not have the focus.
    [[nodiscard]] bool scan(QAnyStringView barcode);
    void pressInBarcode(Qt::Key key);
    // Taps what a user would hit at the centre of `widget` (see tap() in finger.h).
    [[nodiscard]] bool tap(QWidget *widget);
    [[nodiscard]] bool tap(QAnyStringView name);
    // Holds a finger on `name` for `milliseconds` before lifting it.
    [[nodiscard]] bool hold(QAnyStringView name, int milliseconds);
    // The cart counted as the cashier sees it: row 0 is the heading, then the lines, then the
    // empty entry row.
    // Taps a cart cell where it is on screen (shields over it take the tap instead).
    [[nodiscard]] bool tapCell(int row, int column);

    QString cell(int row, int column) const;
    int rows() const;
    int currentRow() const;
    int currentColumn() const;
    QString caption(QAnyStringView displayOrButton) const;
    QLineEdit *edit(QAnyStringView name) const;
    QWidget *widget(QAnyStringView name) const;
    CartGrid *grid() const;
    DisplayButton *display(QAnyStringView name) const;
    bool barcodeHasFocus() const;

    // `count` products with the barcodes 100000, 100001, ... in one transaction.
    [[nodiscard]] bool addCatalogue(int count);
    // Wipes the database files in place while every connection stays open, as a failing disk
    // does: what a connection has not read yet cannot be read any more.
    [[nodiscard]] bool wipeDatabaseFiles();

    // Rows of satislar and the stock of a product, read through a separate connection.
    int saleRowCount();
    double stockOf(QAnyStringView barkod);

    TestEnvironment &env;
    Database data;
    satisekrani *screen = nullptr;

private:
    // Puts a finger on what is on top at the centre of `target`, which must be visible, enabled
    // and not covered, and lifts it after `heldMilliseconds`.
};
