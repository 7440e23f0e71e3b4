#include "salesfixture.h"

#include "data/programfolder.h"
#include "platform/cartgrid.h"
#include "platform/displaybutton.h"
#include "platform/gradientbutton.h"
#include "sales/satisekrani.h"
#include "session/windowregistry.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTest>

SalesFixture::SalesFixture(TestEnvironment &environment, int screenWidth)
    : env(environment), data(QStringLiteral("fixture"), ProgramFolder::databaseFile())
{
    env.platform.setScreenWidth(screenWidth);
    screen = &windows().get<satisekrani>();
    screen->setWindowState(Qt::WindowNoState);
    screen->resize(1024, 768);
    screen->show();
    QApplication::setActiveWindow(screen);
    if (!QTest::qWaitForWindowActive(screen))
        qWarning("sales screen did not become active");
}

SalesFixture::~SalesFixture() = default;

void SalesFixture::addProduct(const QString &barkod, const QString &urun, double satis,
                              double alis, double stok)
{
    Product product;
    product.barkod = barkod;
    product.urun = urun;
    product.satis = satis;
    product.alis = alis;
    product.stok = stok;
    QVERIFY(data.insertProduct(product));
}

void SalesFixture::scan(const QString &barcode)
{
    QLineEdit *barkod = edit(QStringLiteral("barkod"));
    QVERIFY(barkod->hasFocus());
    QTest::keyClicks(barkod, barcode);
    QTest::keyClick(barkod, Qt::Key_Return);
}

void SalesFixture::pressInBarcode(Qt::Key key)
{
    QTest::keyClick(edit(QStringLiteral("barkod")), key);
}

void SalesFixture::tap(QWidget *target)
{
    touch(target, 0);
}

void SalesFixture::hold(const QString &name, int milliseconds)
{
    touch(widget(name), milliseconds);
}

void SalesFixture::touch(QWidget *target, int heldMilliseconds)
{
    QVERIFY2(target, "nothing to tap");
    QVERIFY2(target->isVisible(), qPrintable(target->objectName() + " is not visible"));
    QVERIFY2(target->isEnabled(), qPrintable(target->objectName() + " is not enabled"));
    const QPoint centre = target->rect().center();
    QWidget *window = target->window();
    QWidget *hit = window->childAt(target->mapTo(window, centre));
    QVERIFY2(hit == target || target->isAncestorOf(hit),
             qPrintable(target->objectName() + " is covered by "
                        + (hit ? hit->objectName() : QStringLiteral("nothing"))));
    const QPoint at = hit->mapFrom(window, target->mapTo(window, centre));
    QTest::mousePress(hit, Qt::LeftButton, {}, at);
    if (heldMilliseconds > 0)
        QTest::qWait(heldMilliseconds);
    QTest::mouseRelease(hit, Qt::LeftButton, {}, at);
}

void SalesFixture::tap(const QString &name)
{
    tap(widget(name));
}

void SalesFixture::tapCell(int row, int column)
{
    CartGrid *cart = grid();
    const QModelIndex index = cart->model()->index(row - 1, column);
    QVERIFY(index.isValid());
    const QPoint inViewport = cart->visualRect(index).center();
    QWidget *window = cart->window();
    const QPoint inWindow = cart->viewport()->mapTo(window, inViewport);
    QWidget *hit = window->childAt(inWindow);
    QVERIFY(hit);
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, inWindow));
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
    return grid()->currentIndex().row() + 1;
}

int SalesFixture::currentColumn() const
{
    return grid()->currentIndex().column();
}

QString SalesFixture::caption(const QString &name) const
{
    auto *button = screen->findChild<GradientButton *>(name);
    return button ? button->caption() : QStringLiteral("<no %1>").arg(name);
}

QLineEdit *SalesFixture::edit(const QString &name) const
{
    return screen->findChild<QLineEdit *>(name);
}

QWidget *SalesFixture::widget(const QString &name) const
{
    return screen->findChild<QWidget *>(name);
}

CartGrid *SalesFixture::grid() const
{
    return screen->findChild<CartGrid *>(QStringLiteral("satisekrani1"));
}

DisplayButton *SalesFixture::display(const QString &name) const
{
    return screen->findChild<DisplayButton *>(name);
}

bool SalesFixture::barcodeHasFocus() const
{
    return QApplication::focusWidget() == edit(QStringLiteral("barkod"));
}

int SalesFixture::saleRowCount()
{
    QSqlQuery query(data.sql());
    query.exec(QStringLiteral("SELECT COUNT(*) FROM satislar"));
    return query.next() ? query.value(0).toInt() : -1;
}

double SalesFixture::stockOf(const QString &barkod)
{
    const auto found = data.productByBarcode(barkod);
    return found.ok && found.value ? found.value->stok : -99999;
}
