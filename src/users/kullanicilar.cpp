/*
 * Shows the list of users with an editor panel beside it, and adds, changes and deletes users in a
 * manager's name. The three commands record their action and check whether the login password
 * still belongs to a manager; then they either go on at once or leave a password prompt open. The
 * AfterPassword methods run the action itself without that check. m_editedId carries the mode from
 * the opening of the panel to onSave(): set for a change, empty for a new user. After a save or a
 * delete the list is read again and the grid's recorded key cleared, so the next change needs a
 * fresh selection.
 */
#include "users/kullanicilar.h"

#include "data/database.h"
#include "data/passwords.h"
#include "data/settingskeys.h"
#include "grids/datagrid.h"
#include "keyboards/openkeyboard.h"
#include "menus/menu.h"
#include "platform/platform.h"
#include "session/focushandover.h"
#include "session/sessionmanager.h"
#include "session/sessionstate.h"
#include "session/unreadlist.h"
#include "session/windowplacement.h"
#include "session/windowregistry.h"
#include "users/passwordgate.h"
#include "users/sifresorur.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"
#include "widgets/taps.h"
#include "widgets/titledpanel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

const QString modeAdd = QStringLiteral("EKLE");
const QString modeEdit = QStringLiteral("DÜZENLE");
// Must match the number of roles the constructor puts into acilisi: showRole() removes whatever
// stands beyond this count.
constexpr int offeredRoles = 2;  // "Yönetici", "Kasiyer"
// Milliseconds between a delete made after the password prompt and the reading of the list.
constexpr int reloadDelay = 100;

// Positions in the grid. The order has to stay the same here, in setColumns() and in gridRows(),
// since currentValue() is asked by these numbers.
enum Column { IdColumn, NameColumn, RoleColumn };

GradientButton *commandButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new GradientButton(caption, parent);
    button->setObjectName(name);
    button->setFontSize(14);
    button->setMinimumSize(110, 56);
    return button;
}

// A masked box shows asterisks (character code 42) and takes no more than Passwords::typedLength
// characters. QLineEdit applies that limit to setText() as well, so text put in by
// setTypedPassword() is cut in the same way as typed text.
QLineEdit *textBox(const QString &name, QWidget *parent, bool masked)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMinimumHeight(44);
    QFont font = box->font();
    font.setPointSize(16);
    box->setFont(font);
    if (masked) {
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        box->setMaxLength(Passwords::typedLength);
    }
    return box;
}

// The code is captured by value because the tap comes long after this function has returned. The
// constructor gives the three pictures different codes, one for each box beside them.
QLabel *keyboardPicture(const QString &name, QWidget *parent, int code)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setPixmap(Pictures::keyboard(QSize(60, 44)));
    whenTapped(picture, [code] { openKeyboard(KeyboardKind::Alphanumeric, code); });
    return picture;
}

std::vector<QVariantList> gridRows(const std::vector<User> &users)
{
    // The stored password never reaches the grid.
    std::vector<QVariantList> rows;
    rows.reserve(users.size());
    // The id goes in as a double for the number column and is read back with toLongLong(). Whole
    // numbers up to 2^53 survive that unchanged.
    for (const User &user : users)
        rows.push_back({static_cast<double>(user.id), user.personeladi, user.yetki});
    return rows;
}

}  // namespace

// Members are initialised in the order the class declares them, not in the order written here.
// frame has to be declared before the grid and the command buttons, and kisiekle before its boxes,
// because each is passed on as a parent. The parents also delete them, so there is no destructor
// work for these widgets.
kullanicilar::kullanicilar(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      frame(new TitledPanel(QStringLiteral("KULLANICI YETKİLERİ"), this)),
      userGrid(new DataGrid(frame)),
      kisiekleme3(commandButton(QStringLiteral("kisiekleme3"), QStringLiteral("EKLE"), frame)),
      duzenle3(commandButton(QStringLiteral("duzenle3"), QStringLiteral("DÜZENLE"), frame)),
      kisisil3(commandButton(QStringLiteral("kisisil3"), QStringLiteral("SİL"), frame)),
      kapat(commandButton(QStringLiteral("kapat"), QStringLiteral("Kapat"), frame)),
      kisiekle(new TitledPanel(modeAdd, frame)),
      personeladi(textBox(QStringLiteral("personeladi"), kisiekle, false)),
      sifre(textBox(QStringLiteral("sifre"), kisiekle, true)),
      sifre1(textBox(QStringLiteral("sifre1"), kisiekle, true)),
      acilisi(new QComboBox(kisiekle)),
      nameKeyboardPicture(keyboardPicture(QStringLiteral("Image1"), kisiekle, 7)),
      passwordKeyboardPicture(keyboardPicture(QStringLiteral("Image2"), kisiekle, 8)),
      repeatKeyboardPicture(keyboardPicture(QStringLiteral("Image3"), kisiekle, 9)),
      doNotAskCheckBox(new QCheckBox(QStringLiteral("Açılırken şifre sormasın"), kisiekle)),
      vazgec(commandButton(QStringLiteral("vazgec"), QStringLiteral("VAZGEÇ"), kisiekle)),
      kaydet(commandButton(QStringLiteral("kaydet"), QStringLiteral("KAYDET "), kisiekle)),
      yenile(new QTimer(this))
{
    setObjectName(QStringLiteral("kullanicilar"));
    setWindowTitle(QStringLiteral("KULLANICILAR"));
    frame->setObjectName(QStringLiteral("frame"));
    userGrid->setObjectName(QStringLiteral("TDBGrid1"));
    kisiekle->setObjectName(QStringLiteral("kisiekle"));
    acilisi->setObjectName(QStringLiteral("acilisi"));
    doNotAskCheckBox->setObjectName(QStringLiteral("Check1"));
    yenile->setObjectName(QStringLiteral("yenile"));
    QFont titleFont = frame->font();
    titleFont.setPointSize(14);
    frame->setFont(titleFont);
    kisiekle->setFont(titleFont);

    // The id column is hidden but still filled: it is the key of a row, and editing and deleting
    // read the user's id from it.
    userGrid->setColumns({
        DataGridColumn::number(QStringLiteral("no"), QStringLiteral("id"), 50).hiddenColumn(),
        DataGridColumn::text(QStringLiteral("KULANICI ADI"), QStringLiteral("personeladi"), 300),
        DataGridColumn::text(QStringLiteral("YETKİSİ"), QStringLiteral("yetki"), 160),
    });
    userGrid->setKeyColumn(IdColumn);
    userGrid->setFilterRowShown(false);
    userGrid->setMinimumSize(480, 380);

    acilisi->addItems({roleManager, roleCashier});
    acilisi->setEditable(false);
    acilisi->setMinimumHeight(44);
    QFont listFont = acilisi->font();
    listFont.setPointSize(16);
    acilisi->setFont(listFont);
    QFont checkFont = doNotAskCheckBox->font();
    checkFont.setPointSize(12);
    doNotAskCheckBox->setFont(checkFont);
    yenile->setSingleShot(true);
    yenile->setInterval(reloadDelay);

    // Editor panel.
    auto *form = new QGridLayout(kisiekle);
    form->setVerticalSpacing(10);
    const auto label = [this](const QString &text) { return new QLabel(text, kisiekle); };
    form->addWidget(label(QStringLiteral("Kullanıcı adı")), 0, 0, 1, 2);
    form->addWidget(personeladi, 1, 0);
    form->addWidget(nameKeyboardPicture, 1, 1);
    form->addWidget(label(QStringLiteral("Şifre")), 2, 0, 1, 2);
    form->addWidget(sifre, 3, 0);
    form->addWidget(passwordKeyboardPicture, 3, 1);
    form->addWidget(label(QStringLiteral("Şifre Tekrar")), 4, 0, 1, 2);
    form->addWidget(sifre1, 5, 0);
    form->addWidget(repeatKeyboardPicture, 5, 1);
    form->addWidget(label(QStringLiteral("Yetkisi")), 6, 0, 1, 2);
    form->addWidget(acilisi, 7, 0);
    form->addWidget(doNotAskCheckBox, 8, 0, 1, 2);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addWidget(vazgec);
    panelButtons->addWidget(kaydet);
    form->addLayout(panelButtons, 9, 0, 1, 2);
    form->setRowStretch(10, 1);
    kisiekle->setMinimumWidth(360);
    QSizePolicy keepsPlace = kisiekle->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);  // the dialog keeps its size
    kisiekle->setSizePolicy(keepsPlace);
    kisiekle->hide();

    // Window.
    auto *commands = new QHBoxLayout;
    for (GradientButton *button : {kisiekleme3, duzenle3, kisisil3, kapat})
        commands->addWidget(button);
    auto *listSide = new QVBoxLayout;
    listSide->addWidget(userGrid, 1);
    listSide->addLayout(commands);
    auto *inside = new QHBoxLayout(frame);
    inside->addLayout(listSide, 1);
    inside->addWidget(kisiekle);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // The window takes the size its layout asks for and cannot be resized by hand. This is why the
    // hidden editor panel has to keep its place: without that, the window would grow and shrink
    // each time the panel opens or closes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // These five make up the Enter chain in eventFilter(). A new field in the form needs an entry
    // both here and there.
    for (QWidget *field : {static_cast<QWidget *>(personeladi), static_cast<QWidget *>(sifre),
                           static_cast<QWidget *>(sifre1), static_cast<QWidget *>(acilisi),
                           static_cast<QWidget *>(kaydet)})
        field->installEventFilter(this);
    connect(kisiekleme3, &GradientButton::clicked, this, &kullanicilar::onAdd);
    connect(duzenle3, &GradientButton::clicked, this, &kullanicilar::onEdit);
    connect(kisisil3, &GradientButton::clicked, this, &kullanicilar::onDelete);
    connect(kapat, &GradientButton::clicked, this, &kullanicilar::onClose);
    connect(kaydet, &GradientButton::clicked, this, &kullanicilar::onSave);
    connect(vazgec, &GradientButton::clicked, this, &kullanicilar::onCancel);
    connect(doNotAskCheckBox, &QCheckBox::toggled, this, &kullanicilar::onDoNotAskToggled);
    connect(yenile, &QTimer::timeout, this, &kullanicilar::reload);

    // Runs after the connections are made, so a change that setUpCheckBox() makes to the box
    // already reaches onDoNotAskToggled().
    load();
    centreOnScreen(*this);
}

// A failed read empties the grid instead of leaving old rows in it, and is reported as an unread
// list, so that an empty grid is not mistaken for there being no users.
void kullanicilar::load()
{
    setUpCheckBox();
    DbResult<std::vector<User>> users = baglanti().userList();
    userGrid->setRows(users.ok ? gridRows(users.value) : std::vector<QVariantList>());
    if (!users.ok)
        sayListUnread(*this, baglanti(), QStringLiteral("Kullanıcı listesi"));
}

void kullanicilar::reload()
{
    load();
    // Comes after the rows are set. Until a key is recorded again, nothingSelected() is true and
    // onEdit() and onDelete() ask for a selection.
    userGrid->clearRecordedKey();
}

void kullanicilar::setUpCheckBox()
{
    if (session().girissifresi.isEmpty()) {
        // Nobody could be asked for an empty password.
        doNotAskCheckBox->setChecked(true);
        doNotAskCheckBox->setEnabled(false);
        doNotAskCheckBox->setToolTip(QStringLiteral("Şifresiz kullanıcıyla giriş yapıldı"));
    }
    // The stored setting has the last word on the tick. If this changes the box, toggled fires and
    // the same value is written back, which does no harm.
    doNotAskCheckBox->setChecked(PasswordGate::doNotAsk(SettingKeys::sifresor1k));
}

void kullanicilar::onDoNotAskToggled(bool checked)
{
    PasswordGate::setDoNotAsk(SettingKeys::sifresor1k, checked);
}

// Tells whether the password typed at login still opens the account of at least one current
// manager. The users are read afresh on each call, because another till may have changed them
// since.
bool kullanicilar::managerCheck()
{
    const DbResult<std::vector<User>> users = baglanti().userList();
    if (!users.ok)
        return true;  // unknown: the gate decides, as it would for a manager found
    const ManagerPassword &password = session().girissifresi;
    std::vector<User> managers = users.value;
    std::erase_if(managers, [](const User &user) { return user.yetki != roleManager; });
    // The manager who logged in most likely still has the password: checked first.
    std::stable_partition(managers.begin(), managers.end(), [&password](const User &user) {
        // any_of stops at the first match, so the usual case costs one password check. With
        // managers 3, 5 and 8 and a login by 5, the order becomes 5, 3, 8; the others keep their
        // order. If that user is no longer a manager, nothing is moved.
        return user.id == password.loginManagerId();
    });
    return password.handTo([&managers](QByteArrayView typed) {
        return std::any_of(managers.begin(), managers.end(), [typed](const User &manager) {
            return baglanti().checkUserPassword(manager.id, manager.sifre, typed);
        });
    });
}

bool kullanicilar::nothingSelected() const
{
    return !userGrid->recordedKey().isValid();
}

// True means that a prompt has been opened and the caller must stop there; false means that it may
// act at once. A lost login password asks regardless of the settings, while a held one asks only
// where PasswordGate applies to users.
bool kullanicilar::askedForAManager(bool managerFound)
{
    // No manager holds the login password any more (changed, deleted or made a cashier, here
    // or at another till): only a current manager's password lets the action on.
    if (!managerFound) {
        windows().get<sifresorur>().openForUsers(*this, *this, SessionPassword::Lost);
        return true;
    }
    if (PasswordGate::appliesToUsers()) {
        windows().get<sifresorur>().openForUsers(*this, *this, SessionPassword::Held);
        return true;
    }
    return false;
}

void kullanicilar::onAdd()
{
    // Recorded before the prompt can open, so the pending action is already known by then.
    // onEdit() and onDelete() keep the same order.
    PasswordGate::recordUserAction(PendingAction::Add);
    if (!askedForAManager(managerCheck()))
        kullaniciekle();
}

void kullanicilar::onEdit()
{
    PasswordGate::recordUserAction(PendingAction::Edit);
    const bool managerFound = managerCheck();
    // Tests the recorded key, whereas kullaniciduzenle() tests the current row. The two can
    // differ: after reload() the key is cleared even if the grid still has a current row.
    if (nothingSelected()) {
        platform().information(QStringLiteral("Listeden bir kullanıcı seçin"));
        activateWindow();
        return;
    }
    if (userGrid->shownRowCount() == 0) {
        platform().information(QStringLiteral("Listede  kullanıcı bulunmamaktadır"));
        activateWindow();
        return;
    }
    if (!askedForAManager(managerFound))
        kullaniciduzenle();
}

void kullanicilar::onDelete()
{
    PasswordGate::recordUserAction(PendingAction::Delete);
    const bool managerFound = managerCheck();
    if (nothingSelected()) {
        platform().information(QStringLiteral("Silmek istediğiniz kullanıcıyı seçin"));
        activateWindow();
        return;
    }
    // Asking for a password comes after the selection test, so nobody types one only to learn that
    // no user was chosen.
    if (!askedForAManager(managerFound))
        kullaniciyisil(QStringLiteral("KULLANICI SİLİNSİNMİ ?  "), Reload::Now);
}

void kullanicilar::showPanel(const QString &mode)
{
    kisiekle->setCaption(mode);
    kisiekle->show();
}

// Selects the role, adding it first if the list lacks it. For "Depo sevk" the list grows from two
// entries to three and index 2 is chosen; the next call removes that entry again before searching.
// findText() compares exactly, so a role that differs only in case also becomes a third entry.
void kullanicilar::showRole(const QString &role)
{
    // A role other than the two offered (an older file's "Depo sevk") is shown as a third entry
    // while its user is being changed, so that saving keeps it.
    while (acilisi->count() > offeredRoles)
        acilisi->removeItem(acilisi->count() - 1);
    int index = acilisi->findText(role);
    if (index < 0) {
        acilisi->addItem(role);
        index = acilisi->count() - 1;
    }
    acilisi->setCurrentIndex(index);
}

bool kullanicilar::addAfterPassword()
{
    kullaniciekle();
    return true;
}

bool kullanicilar::editAfterPassword()
{
    kullaniciduzenle();
    activateWindow();
    return true;
}

// Returns false where the user was not deleted by rule or by choice: no current row, the last
// manager, or a No to the question. A failed delete returns true like a successful one, since
// kullaniciyisil() has already reported it.
bool kullanicilar::deleteAfterPassword()
{
    switch (kullaniciyisil(QStringLiteral("KULLANICI SİLİNSİNMİ  ?  "), Reload::Later)) {
    case Deletion::Refused:
    case Deletion::Declined:
        return false;
    case Deletion::Deleted:
    case Deletion::Failed:
        return true;
    }
    return true;
}

void kullanicilar::kullaniciekle()
{
    // Without an id, onSave() inserts. A value left from an earlier edit would turn the new user
    // into a change of the old one.
    m_editedId.reset();
    personeladi->clear();
    sifre->clear();
    sifre1->clear();
    showRole(roleManager);
    showPanel(modeAdd);
    personeladi->setFocus(Qt::OtherFocusReason);
}

// Returns false and leaves the panel as it is when the grid has no current row. Otherwise the
// panel is filled from the grid, not from a new read.
bool kullanicilar::kullaniciduzenle()
{
    if (!userGrid->hasCurrentRow())
        return false;
    m_editedId = userGrid->currentValue(IdColumn).toLongLong();
    personeladi->setText(userGrid->currentValue(NameColumn).toString());
    showRole(userGrid->currentValue(RoleColumn).toString());
    // The grid holds no password to show. Boxes left empty mean that no new password is given.
    sifre->clear();
    sifre1->clear();
    showPanel(modeEdit);
    return true;
}

// Goes through the last-manager test, the question, the delete and the refresh, in that order. The
// caller chooses the wording and whether the list is read at once or after the short delay.
kullanicilar::Deletion kullanicilar::kullaniciyisil(const QString &question, Reload reload)
{
    if (!userGrid->hasCurrentRow())
        return Deletion::Refused;
    // Taken before any message box opens, so the user deleted is the one asked about, even if the
    // grid's current row changes meanwhile.
    const qint64 id = userGrid->currentValue(IdColumn).toLongLong();
    const DbResult<bool> lastManager = baglanti().isLastManager(id);
    // If it cannot be known whether this is the last manager, nothing is deleted.
    if (!lastManager.ok) {
        platform().information(QStringLiteral("Kullanıcı silinemedi."), Platform::defaultTitle(),
                               Platform::Icon::Critical);
        return Deletion::Failed;
    }
    if (lastManager.value) {
        platform().information(QStringLiteral("Son Yönetici Silemezsiniz"));
        activateWindow();
        return Deletion::Refused;
    }
    // No is the default button, so a stray Enter does not delete.
    if (!platform().askYesNo(question, QStringLiteral("Silme onayı"), Platform::Icon::Warning,
                             Platform::Button::No))
        return Deletion::Declined;
    activateWindow();
    const bool deleted =
        asSessionManager([id](const ActingManager &by) { return baglanti().deleteUser(id, by); });
    // Done before the result is looked at: after a failed delete, too, the list shows what the
    // database holds now.
    if (reload == Reload::Now) {
        this->reload();
    } else {
        // The key is dropped at once and not with the delayed reload; otherwise the deleted user
        // would still count as selected until the timer fires.
        userGrid->clearRecordedKey();
        yenile->start();
    }
    if (!deleted) {
        platform().information(QStringLiteral("Kullanıcı silinemedi."), Platform::defaultTitle(),
                               Platform::Icon::Critical);
        return Deletion::Failed;
    }
    return Deletion::Deleted;
}

// Only a move away from the manager role needs the database. A last manager who stays manager can
// still change name and password.
bool kullanicilar::refusesLastManagersRole(qint64 id, const QString &role)
{
    if (role == roleManager)
        return false;
    const DbResult<bool> lastManager = baglanti().isLastManager(id);
    if (!lastManager.ok || !lastManager.value)
        return false;  // a failed read: the update itself fails and says so
    platform().information(QStringLiteral("Son Yöneticinin Yetkisini Değiştiremezsiniz"));
    acilisi->setFocus(Qt::OtherFocusReason);
    return true;
}

void kullanicilar::reportFailedWrite()
{
    platform().information(QStringLiteral("Kullanıcı kaydedilemedi."), Platform::defaultTitle(),
                           Platform::Icon::Critical);
}

void kullanicilar::onSave()
{
    const QString name = personeladi->text();
    // The trim serves this test only: a name of blanks is refused, any other is passed on as
    // typed.
    if (name.trimmed().isEmpty()) {
        platform().information(QStringLiteral("Kullanıcı adı boş olamaz"));
        personeladi->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (sifre->text() != sifre1->text()) {
        platform().information(QStringLiteral("Lütfen şifre ve şifre tekrarını aynı yapınız"));
        sifre1->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString password = sifre->text().left(Passwords::typedLength);
    const QString role = acilisi->currentText();
    // From here the two modes part. In both, a failed write returns with the panel open and its
    // boxes filled, so the user can try again without typing everything anew.
    if (m_editedId) {
        if (refusesLastManagersRole(*m_editedId, role))
            return;
        // nullopt says that no new password was given, which is not the same as a new password
        // that is empty. The loginPassword step below depends on the difference too.
        const std::optional<QString> newPassword =
            password.isEmpty() ? std::nullopt : std::optional<QString>(password);
        const qint64 id = *m_editedId;
        if (!asSessionManager([&](const ActingManager &by) {
                return baglanti().updateUser(id, name, newPassword, role, by);
            })) {
            reportFailedWrite();
            return;
        }
        // The manager who logged in changed their own password: the prompts ask for the new one.
        ManagerPassword &loginPassword = session().girissifresi;
        // Without this, managerCheck() would go on comparing the old password, find no match, and
        // the next command would open the prompt for a lost password. A manager who becomes a
        // cashier is left out, because a cashier's password must not count as a manager's.
        if (newPassword && role == roleManager && *m_editedId == loginPassword.loginManagerId())
            loginPassword.set(*newPassword, *m_editedId);
        platform().information(QStringLiteral("Düzenlendi"));
    } else {
        // A user without a password is allowed, but only after a clear Yes; No is the default and
        // leads back to the repeat box.
        if (password.isEmpty()
            && !platform().askYesNo(QStringLiteral("Şifre koymak istemediğinize eminmisiniz"),
                                    Platform::defaultTitle(), Platform::Icon::None,
                                    Platform::Button::No)) {
            sifre1->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!asSessionManager([&](const ActingManager &by) {
                return baglanti().insertUser(name, password, role, by);
            })) {
            reportFailedWrite();
            return;
        }
        platform().information(QStringLiteral("Eklendi"));
    }
    // Empties and hides the panel after a success as well. It resets m_editedId, so it has to stay
    // behind the last use of that id above.
    onCancel();
    reload();
}

// Leaves the panel as for a new user, with the manager role chosen. Passwords are cleared here and
// not at the next opening, so they do not linger in the hidden boxes.
void kullanicilar::onCancel()
{
    m_editedId.reset();
    kisiekle->setCaption(modeAdd);
    personeladi->clear();
    sifre->clear();
    sifre1->clear();
    showRole(roleManager);
    kisiekle->hide();
}

void kullanicilar::setTypedName(const QString &text)
{
    personeladi->setText(text);
    personeladi->setFocus(Qt::OtherFocusReason);
}

// Replaces the whole text and does not append to it; the focus goes to the box, so Enter carries
// on from there to the repeat.
void kullanicilar::setTypedPassword(const QString &text)
{
    sifre->setText(text);
    sifre->setFocus(Qt::OtherFocusReason);
}

void kullanicilar::setTypedPasswordRepeat(const QString &text)
{
    sifre1->setText(text);
    sifre1->setFocus(Qt::OtherFocusReason);
}

// Enter walks through the form: name, password, repeat, role, save button, and there it presses
// the button. Both the main Enter key and the one on the number pad count.
bool kullanicilar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget *next = nullptr;
            if (watched == personeladi)
                next = sifre;
            else if (watched == sifre)
                next = sifre1;
            else if (watched == sifre1)
                next = acilisi;
            else if (watched == acilisi)
                next = kaydet;
            if (watched == kaydet) {
                kaydet->click();
                return true;
            }
            if (next) {
                next->setFocus(Qt::TabFocusReason);
                // True ends the event here, so the field left behind does not act on the same key
                // press. Other keys go on to the base class.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void kullanicilar::onClose()
{
    close();
}

void kullanicilar::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The menu is looked up without being created. If there is none, or it is hidden, the focus
    // goes to the barcode box of the sales window, so that scanning can go on.
    if (menu *mainMenu = windows().existing<menu>(); mainMenu && mainMenu->isVisible()) {
        mainMenu->activateWindow();
        return;
    }
    focusSalesBarcode();
}
