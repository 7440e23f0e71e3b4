/*
 * Drives the product list window with simulated taps and keys. The constructor makes the session a
 * manager's before the sales screen is built, open() taps through to the list and keeps the window
 * in `list`, and the helpers then find that window's controls by object name. `list` is null until
 * open() has found the window, so those helpers need a successful open() first; products() reads
 * through the sales fixture instead.
 */
#include "productlistfixture.h"

#include "finger.h"
#include "grids/datagrid.h"
#include "products/urunler.h"
#include "session/sessionstate.h"
#include "widgets/titledpanel.h"

#include <QApplication>
#include <QTest>

namespace {
// A manager logged in: only a manager may open the list.
TestEnvironment &managerLoggedIn(TestEnvironment &env)
{
    session().yoneticimi = 1;
    return env;
}
}  // namespace

// The session is changed inside the initialiser of `sales`, so it is set before the SalesFixture
// constructor runs; the constructor body would come after it.
ProductListFixture::ProductListFixture(TestEnvironment &env) : sales(managerLoggedIn(env)) {}

bool ProductListFixture::open()
{
    if (!sales.tap(QStringLiteral("vkCommand3")))
        return false;
    list = windows().existing<urunler>();
    if (!list || !list->isVisible())
        return false;
    // Read before the state is reset below, which would wipe out whether the window was opened
    // maximised.
    openedMaximised = list->windowState().testFlag(Qt::WindowMaximized);
    // The offscreen platform does not maximise; the test sizes the window as a screen would.
    list->setWindowState(Qt::WindowNoState);
    list->resize(1024, 768);
    QApplication::setActiveWindow(list);
    return QTest::qWaitForWindowActive(list);
}

bool ProductListFixture::tap(const QString &name)
{
    return ::tap(widget(name));
}

bool ProductListFixture::tapRow(int shownRow)
{
    const QRect cell = grid()->visualRect(grid()->model()->index(shownRow, 2));
    return cell.isValid() && tapAt(grid()->viewport(), cell.center());
}

bool ProductListFixture::typeInto(const QString &name, const QString &text)
{
    QLineEdit *edit = box(name);
    // A tap that leaves the focus elsewhere counts as a failure too, and then nothing is typed.
    if (!::tap(edit) || !edit->hasFocus())
        return false;
    typeText(edit, text);
    return true;
}

void ProductListFixture::pressEnter()
{
    QWidget *focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : list, Qt::Key_Return);
}

QString ProductListFixture::shownNumbers() const
{
    QStringList numbers;
    // Joins column 0 of the shown rows: rows 3 and 1 give "3,1", and no rows give an empty string.
    for (int row = 0; row < grid()->shownRowCount(); ++row)
        numbers.append(grid()->shownText(row, 0));
    return numbers.join(QLatin1Char(','));
}

QLineEdit *ProductListFixture::box(const QString &name) const
{
    return control<QLineEdit>(list, name);
}

QWidget *ProductListFixture::widget(const QString &name) const
{
    return control(list, name);
}

DataGrid *ProductListFixture::grid() const
{
    return control<DataGrid>(list, QStringLiteral("TDBGrid1"));
}

QString ProductListFixture::editorMode() const
{
    return control<TitledPanel>(list, QStringLiteral("kisiekle2"))->caption();
}

bool ProductListFixture::editorShown() const
{
    return control<TitledPanel>(list, QStringLiteral("kisiekle2"))->isVisible();
}

QString ProductListFixture::focusName() const
{
    QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

std::vector<Product> ProductListFixture::products()
{
    return sales.data.productList().value;
}
