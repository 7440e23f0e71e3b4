/*
 * Drives a real sales window with synthetic key and mouse events and reads back what it shows, so
 * a test can act as a cashier. The constructor sizes, shows and activates the window; actions and
 * readings then find its controls by object name under `screen`. Products, sale counts and stock
 * go through `data`, the fixture's own database connection, not through the window. Cart rows are
 * counted from the heading, so the cell methods shift by one against the model's rows.
 */
#include "salesfixture.h"

#include "finger.h"

#include "data/programfolder.h"
#include "grids/cartgrid.h"
#include "sales/satisekrani.h"
#include "session/windowregistry.h"
#include "widgets/displaybutton.h"
#include "widgets/gradientbutton.h"

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

SalesFixture::SalesFixture(TestEnvironment &environment, int screenWidth)
    : env(environment), data(QStringLiteral("fixture"))
{
    // Set before the screen is fetched, so that code asking the platform while the screen is being
    // set up already gets this width.
    env.platform.setScreenWidth(screenWidth);
    screen = &windows().get<satisekrani>();
    screen->setWindowState(Qt::WindowNoState);
    screen->resize(1024, 768);
    screen->show();
    QApplication::setActiveWindow(screen);
    // A failed wait only warns and leaves the fixture usable; scan() checks the focus again
    // itself.
    if (!QTest::qWaitForWindowActive(screen))
        qWarning("sales screen did not become active");
}

SalesFixture::~SalesFixture() = default;

bool SalesFixture::addProduct(QAnyStringView barkod, QAnyStringView urun, double satis,
                              double alis, double stok)
{
    Product product;
    product.barkod = barkod.toString();
    product.urun = urun.toString();
    product.satis = satis;
    product.alis = alis;
    product.stok = stok;
    return data.insertProduct(product);
}

bool SalesFixture::addCatalogue(int count)
{
    // Each product costs 1, sells at 2 and has 10 in stock: a count of 3 gives 100000 to 100002,
    // named URUN 0 to URUN 2.
    QSqlQuery insert(data.sql());
    if (!insert.exec(QStringLiteral("BEGIN"))
        || !insert.prepare(QStringLiteral(
            "INSERT INTO urunler (barkod, urun, alis, satis, stok) VALUES (?, ?, 1, 2, 10)")))
        return false;
    for (int i = 0; i < count; ++i) {
        insert.addBindValue(QString::number(100000 + i));
        insert.addBindValue(QStringLiteral("URUN %1").arg(i));
        if (!insert.exec())
            return false;
    }
    return insert.exec(QStringLiteral("COMMIT"));
}

bool SalesFixture::wipeDatabaseFiles()
{
    const QString database = ProgramFolder::databaseFile();
    for (const QString &path : QStringList{database, database + QStringLiteral("-wal")}) {
        QFile file(path);
        if (!file.exists())
            continue;
        const qint64 size = file.size();
        // ReadWrite opens without truncating, so the zeros replace the content of the same file at
        // the same length, and connections that have it open meet them at their next read from
        // disk.
        if (!file.open(QIODevice::ReadWrite) || file.write(QByteArray(size, '\0')) != size)
            return false;
    }
    return true;
}

bool SalesFixture::scan(QAnyStringView barcode)
{
    QLineEdit *barkod = edit(QStringLiteral("barkod"));
    // The key events go straight to the box whatever has the focus, so without this check a scan
    // would succeed where a real scanner's keys land elsewhere.
    if (!barkod->hasFocus()) {
        qWarning().noquote() << "scan: the barcode box does not have the focus;"
                             << (QApplication::focusWidget()
                                     ? QApplication::focusWidget()->objectName()
                                     : QStringLiteral("nothing")) << "has it";
        return false;
    }
    QTest::keyClicks(barkod, barcode.toString());
    QTest::keyClick(barkod, Qt::Key_Return);
    return true;
}

void SalesFixture::pressInBarcode(Qt::Key key)
{
    QTest::keyClick(edit(QStringLiteral("barkod")), key);
}

bool SalesFixture::tap(QWidget *target)
{
    return ::tap(target);
}

bool SalesFixture::tap(QAnyStringView name)
{
    return ::tap(widget(name));
}

bool SalesFixture::hold(QAnyStringView name, int milliseconds)
{
    return ::hold(widget(name), milliseconds);
}

bool SalesFixture::tapCell(int row, int column)
{
    CartGrid *cart = grid();
    // Row 1 is the model's row 0. Row 0, the heading, becomes -1 and is refused as an invalid
    // index.
    const QModelIndex index = cart->model()->index(row - 1, column);
    if (!index.isValid()) {
        qWarning("tapCell: no cell %d, %d", row, column);
        return false;
    }
    // visualRect() answers in viewport coordinates, childAt() wants the window's and mouseClick()
    // those of the widget hit, so the point is mapped twice.
    const QPoint inViewport = cart->visualRect(index).center();
    QWidget *window = cart->window();
    const QPoint inWindow = cart->viewport()->mapTo(window, inViewport);
    QWidget *hit = window->childAt(inWindow);
    if (!hit) {
        qWarning("tapCell: cell %d, %d is not on screen", row, column);
        return false;
    }
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, inWindow));
    return true;
}

QString SalesFixture::cell(int row, int column) const
{
    const QAbstractItemModel *cart = grid()->model();
    if (row == 0)
        return cart->headerData(column, Qt::Horizontal).toString();
    return cart->index(row - 1, column).data().toString();
}

int SalesFixture::rows() const
{
    return grid()->model()->rowCount() + 1;
}

int SalesFixture::currentRow() const
{
    // Without a current cell the index has row -1, so the result is 0, the heading's number.
    return grid()->currentIndex().row() + 1;
}

int SalesFixture::currentColumn() const
{
    return grid()->currentIndex().column();
}

QString SalesFixture::caption(QAnyStringView name) const
{
    return control<GradientButton>(screen, name)->caption();
}

QLineEdit *SalesFixture::edit(QAnyStringView name) const
{
    return control<QLineEdit>(screen, name);
}

QWidget *SalesFixture::widget(QAnyStringView name) const
{
    return control(screen, name);
}

CartGrid *SalesFixture::grid() const
{
    return control<CartGrid>(screen, QStringLiteral("satisekrani1"));
}

DisplayButton *SalesFixture::display(QAnyStringView name) const
{
    return control<DisplayButton>(screen, name);
}

bool SalesFixture::barcodeHasFocus() const
{
    return QApplication::focusWidget() == edit(QStringLiteral("barkod"));
}

int SalesFixture::saleRowCount()
{
    QSqlQuery query(data.sql());
    query.exec(QStringLiteral("SELECT COUNT(*) FROM satislar"));
    // -1 means the count could not be read, which an empty table's 0 does not.
    return query.next() ? query.value(0).toInt() : -1;
}

double SalesFixture::stockOf(QAnyStringView barkod)
{
    const auto found = data.productByBarcode(barkod.toString());
    // -99999 stands both for a failed read and for a barcode that no product has.
    return found.ok && found.value ? found.value->stok : -99999;
}
