#pragma once

#include "users/passwordgate.h"

#include <QWidget>
#include <optional>

class DataGrid;
class GradientButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class TitledPanel;

// The users window: the people who may log in, with their roles, and the editor panel that adds
// and changes them. Adding, changing and deleting pass the manager password gate. The last
// manager can be neither deleted nor given another role.
class kullanicilar : public QWidget, public GatedActions {
    Q_OBJECT
public:
    explicit kullanicilar(QWidget *parent = nullptr);

    // The protected actions, run here or by the password prompt.
    void kullaniciekle();
    // Opens the panel on the grid's current user; false when there is none.
    bool kullaniciduzenle();
    enum class Deletion { Refused, Declined, Deleted, Failed };
    enum class Reload { Now, Later };
    // Deletes the grid's current user after asking `question`; the last manager is refused.
    Deletion kullaniciyisil(const QString &question, Reload reload);

    // Texts from an on-screen keyboard.
    void setTypedName(const QString &text);
    void setTypedPassword(const QString &text);
    void setTypedPasswordRepeat(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The actions the password prompt runs once the right password is typed.
    bool addAfterPassword() override;
    bool editAfterPassword() override;
    bool deleteAfterPassword() override;

    void load();
    void reload();
    void setUpCheckBox();
    // Whether a manager still has the login password (read from the stored users, which another
    // till may have changed).
    bool managerCheck();
    // Opens the password prompt when the action needs it: always when no manager holds the
    // login password, otherwise as the users' flag says. False: the action runs at once.
    bool askedForAManager(bool managerFound);
    bool nothingSelected() const;
    void showRole(const QString &role);
    void showPanel(const QString &mode);
    bool refusesLastManagersRole(qint64 id, const QString &role);
    void reportFailedWrite();

    // Handlers.
    void onAdd();
    void onEdit();
    void onDelete();
    void onSave();
    void onCancel();
    void onDoNotAskToggled(bool checked);
    void onClose();

    TitledPanel *frame;
    DataGrid *userGrid;
    GradientButton *kisiekleme3;
    GradientButton *duzenle3;
    GradientButton *kisisil3;
    GradientButton *kapat;

    TitledPanel *kisiekle;  // the editor panel; its title is the mode
    QLineEdit *personeladi;
    QLineEdit *sifre;
    QLineEdit *sifre1;
    QComboBox *acilisi;
    QLabel *nameKeyboardPicture;
    QLabel *passwordKeyboardPicture;
    QLabel *repeatKeyboardPicture;
    QCheckBox *doNotAskCheckBox;
    GradientButton *vazgec;
    GradientButton *kaydet;
    QTimer *yenile;

    // The user being changed: set only together with the "DÜZENLE" mode, by kullaniciduzenle.
    std::optional<qint64> m_editedId;
};
