/*
 * Drives the users window the way a manager would and reads back both what it shows and what the
 * database stores. The constructor opens the database connection, and open must run before the
 * calls that look up controls of the users window, because they search the window it stored. Taps
 * and typing report false when the target cannot take them, while storedUsers and storedUser read
 * the database itself.
 */
#include "usersfixture.h"

#include "finger.h"

#include "data/database.h"
#include "grids/datagrid.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "users/kullanicilar.h"
#include "users/sifresorur.h"
#include "widgets/titledpanel.h"

#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QTest>

UsersFixture::UsersFixture(TestEnvironment &environment) : env(environment)
{
    baglantiac();
}

qint64 UsersFixture::addUser(const QString &name, const QString &password, const QString &role)
{
    if (!baglanti().insertUser(name, password, role, ActingManager{}))
        return 0;
    // The new id is read from the last entry of the user list, so this relies on the list ending
    // with the user just added.
    const std::vector<User> users = storedUsers();
    return users.empty() ? 0 : users.back().id;
}

void UsersFixture::logInAsManager(qint64 id, const QString &password)
{
    session().yoneticimi = 1;
    session().girissifresi.set(password, id);
}

kullanicilar &UsersFixture::open()
{
    kullanicilar &users = windows().get<kullanicilar>();
    window = &users;
    showInFront(users);
    if (!QTest::qWaitForWindowActive(&users))
        qWarning("users window did not become active");
    return users;
}

QWidget *UsersFixture::control(const QString &name) const
{
    // The leading :: picks the free control function; without it the name would find this member.
    return ::control<QWidget>(window.data(), name);
}

QLineEdit *UsersFixture::box(const QString &name) const
{
    return ::control<QLineEdit>(window.data(), name);
}

bool UsersFixture::tapButton(const QString &name)
{
    return tap(control(name));
}

bool UsersFixture::tapUser(const QString &name)
{
    auto *grid = ::control<DataGrid>(window.data(), QStringLiteral("TDBGrid1"));
    for (int row = 0; row < grid->shownRowCount(); ++row) {
        if (grid->shownText(row, 1) != name)
            continue;
        // visualRect gives viewport coordinates, so the tap goes to the viewport, not to the grid.
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        return tapAt(grid->viewport(), cell.center());
    }
    qWarning().noquote() << "tapUser: no row shows" << name;
    return false;
}

bool UsersFixture::typeInto(const QString &name, const QString &text)
{
    QLineEdit *target = box(name);
    if (!target->isVisible() || !target->isEnabled())
        return false;
    // With the mouse as the reason QLineEdit does not select its text, so typing adds to it
    // instead of replacing it.
    target->setFocus(Qt::MouseFocusReason);
    typeText(target, text);
    return true;
}

bool UsersFixture::chooseRole(const QString &role)
{
    auto *list = ::control<QComboBox>(window.data(), QStringLiteral("acilisi"));
    const int index = list->findText(role);
    if (index < 0 || !list->isVisible() || !list->isEnabled())
        return false;
    list->setCurrentIndex(index);
    return true;
}

QStringList UsersFixture::shownNames() const
{
    auto *grid = ::control<DataGrid>(window.data(), QStringLiteral("TDBGrid1"));
    QStringList names;
    for (int row = 0; row < grid->shownRowCount(); ++row)
        names << grid->shownText(row, 1);
    return names;
}

bool UsersFixture::panelShown() const
{
    return control(QStringLiteral("kisiekle"))->isVisible();
}

QString UsersFixture::panelTitle() const
{
    return ::control<TitledPanel>(window.data(), QStringLiteral("kisiekle"))->caption();
}

sifresorur *UsersFixture::prompt() const
{
    sifresorur *found = windows().existing<sifresorur>();
    // A prompt that exists but is hidden counts as none.
    return found && found->isVisible() ? found : nullptr;
}

QWidget *UsersFixture::promptControl(const QString &name) const
{
    return ::control<QWidget>(prompt(), name);
}

bool UsersFixture::confirmPrompt(const QString &password)
{
    if (!prompt())
        return false;
    auto *text = ::control<QLineEdit>(prompt(), QStringLiteral("Text1"));
    text->setFocus(Qt::MouseFocusReason);
    typeText(text, password);
    // true means only that the button was tapped, not that the password was accepted.
    return tap(promptControl(QStringLiteral("Command1")));
}

std::vector<User> UsersFixture::storedUsers() const
{
    return baglanti().userList().value;
}

std::optional<User> UsersFixture::storedUser(const QString &name) const
{
    // The match is copied out, since the list lives only as long as the loop.
    for (const User &user : storedUsers())
        if (user.personeladi == name)
            return user;
    return std::nullopt;
}
