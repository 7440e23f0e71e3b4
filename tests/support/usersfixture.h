#pragma once

#include "data/records.h"
#include "testenvironment.h"

#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class QLineEdit;
class kullanicilar;
class sifresorur;

// The users window on the offscreen platform over a real database file, used as a manager does.
class UsersFixture {
public:
    explicit UsersFixture(TestEnvironment &env);

    // Stores a user; returns its id (0 when it could not be stored).
    qint64 addUser(const QString &name, const QString &password, const QString &role);
    // What a manager's login leaves in the session.
    void logInAsManager(qint64 id, const QString &password);

    // Opens the users window in front, as the main menu does.
    kullanicilar &open();
    QWidget *control(const QString &name) const;
    QLineEdit *box(const QString &name) const;
    [[nodiscard]] bool tapButton(const QString &name);
    // Taps the grid row that shows `name`.
    [[nodiscard]] bool tapUser(const QString &name);
    // Gives the box the focus and types `text` after what it holds.
    [[nodiscard]] bool typeInto(const QString &name, const QString &text);
    // Picks an entry of the role list as a finger does.
    [[nodiscard]] bool chooseRole(const QString &role);
    // The names the grid shows, top to bottom.
    QStringList shownNames() const;
    // The add and edit panel: whether it is on screen, and its title ("EKLE" or "DÜZENLE").
    bool panelShown() const;
    QString panelTitle() const;

    // The password prompt when it is on screen.
    sifresorur *prompt() const;
    QWidget *promptControl(const QString &name) const;
    // Types `password` into the prompt and taps "Tamam".
    [[nodiscard]] bool confirmPrompt(const QString &password);

    std::vector<User> storedUsers() const;
    std::optional<User> storedUser(const QString &name) const;

    TestEnvironment &env;
    QPointer<kullanicilar> window;
};
