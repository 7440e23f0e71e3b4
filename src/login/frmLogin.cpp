/*
 * Logs a user in and opens the sales screen with the rights of that user's role. The constructor
 * lays out the window, then adapts it to the screen, prepares the sales screen, opens the database
 * and fills the user list. When a server cannot be reached, the users come from the till's own
 * copy, and userSource() hides that choice from the rest. With no users at all a panel creates the
 * first manager. m_loggedIn marks the one way out: until onOk sets it, closing the window asks
 * about ending the program instead.
 */
#include "login/frmLogin.h"

#include "data/database.h"
#include "data/passwords.h"
#include "data/programfolder.h"
#include "data/settingsfile.h"
#include "data/tillcopy.h"
#include "keyboards/openkeyboard.h"
#include "login/uyari.h"
#include "menus/menu.h"
#include "platform/platform.h"
#include "sales/satisekrani.h"
#include "sales/totalfont.h"
#include "session/programbackups.h"
#include "session/programend.h"
#include "session/sessionstate.h"
#include "session/windowplacement.h"
#include "session/windowregistry.h"
#include "themes/storedthemes.h"
#include "utility/displaylist.h"
#include "widgets/displaybutton.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"
#include "widgets/taps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These two captions are also the state of the button: onShowHidePassword compares the current one
// with showCaption.
const QString showCaption = QStringLiteral("ŞİFRE GÖSTER");
const QString hideCaption = QStringLiteral("ŞİFRE GİZLE");
constexpr qint64 nearWhite = 16514043;
constexpr qint64 yellow = 65535;
constexpr qint64 lightGreen = 8454016;

QFont pointFont(const QString &family, int points, bool bold = false)
{
    QFont font(family, points);
    font.setBold(bold);
    return font;
}

QLineEdit *passwordBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(Passwords::typedLength);
    return box;
}

// Reads the switch into the session again, at construction and after each login attempt that got
// as far as the password check, so a changed setting is picked up.
void readTotalThemeSwitch()
{
    session().toplamtemadegisken = Ayar::read(SettingKeys::toplamtemadegisken);
}

}  // namespace

// ilkkullanici is the parent of the four widgets after it and must exist before them. Members are
// initialised in the order the class declares them, not the order of this list, so the
// declarations must keep it first.
frmLogin::frmLogin(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      logo(new QLabel(this)),
      wordmark(new QLabel(this)),
      headingBand(new QLabel(this)),
      userLabel(new QLabel(QStringLiteral("Kullanıcı"), this)),
      kullanici(new QComboBox(this)),
      passwordLabel(new QLabel(QStringLiteral("Şifre"), this)),
      sifre(new QLineEdit(this)),
      showPasswordButton(new GradientButton(hideCaption, this)),
      keyboardPicture(new QLabel(this)),
      cmdOK(new QPushButton(QStringLiteral("Giriş"), this)),
      cmdCancel(new QPushButton(QStringLiteral("Kapat"), this)),
      ver(new QLabel(QStringLiteral("00.00.00"), this)),
      yazilimguncelle(new GradientButton(QStringLiteral("Yazılımı Güncelle"), this)),
      destekprograminiac(new GradientButton(QStringLiteral("DESTEK PROGRAMINI AÇ"), this)),
      ilkkullanici(new QFrame(this)),
      ilkad(new QLineEdit(ilkkullanici)),
      ilksifre(passwordBox(ilkkullanici, QStringLiteral("ilksifre"))),
      ilksifretekrar(passwordBox(ilkkullanici, QStringLiteral("ilksifretekrar"))),
      ilkkaydet(new GradientButton(QStringLiteral("KULLANICIYI KAYDET"), ilkkullanici))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(Platform::defaultTitle());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFont(pointFont(font().family(), 12));

    logo->setObjectName(QStringLiteral("Image1"));
    wordmark->setObjectName(QStringLiteral("Image2"));
    headingBand->setObjectName(QStringLiteral("Image5"));
    userLabel->setObjectName(QStringLiteral("Label7"));
    kullanici->setObjectName(QStringLiteral("kullanici"));
    sifre->setObjectName(QStringLiteral("sifre"));
    showPasswordButton->setObjectName(QStringLiteral("vkCommand1"));
    keyboardPicture->setObjectName(QStringLiteral("Image3"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    ver->setObjectName(QStringLiteral("ver"));
    yazilimguncelle->setObjectName(QStringLiteral("yazilimguncelle"));
    destekprograminiac->setObjectName(QStringLiteral("destekprograminiac"));
    ilkkullanici->setObjectName(QStringLiteral("ilkkullanici"));
    ilkad->setObjectName(QStringLiteral("ilkad"));
    ilkkaydet->setObjectName(QStringLiteral("ilkkaydet"));

    // Pictures.
    logo->setPixmap(Pictures::logo(72));
    wordmark->setPixmap(Pictures::wordmark(QSize(380, 60)));
    keyboardPicture->setPixmap(Pictures::keyboard(QSize(76, 56)));
    headingBand->setFixedHeight(6);
    headingBand->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0d3b82, stop:0.6 #119da4,"
        " stop:1 #f28c28);"));

    // Fields.
    userLabel->setFont(pointFont(font().family(), 14, true));
    passwordLabel->setFont(pointFont(font().family(), 14, true));
    kullanici->setFont(pointFont(QStringLiteral("Verdana"), 18));
    kullanici->setEditable(false);
    kullanici->setMinimumHeight(48);
    sifre->setFont(pointFont(QStringLiteral("Times New Roman"), 24, true));
    sifre->setEchoMode(QLineEdit::Password);
    sifre->setMaxLength(Passwords::typedLength);
    sifre->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    sifre->setMinimumHeight(52);
    showPasswordButton->setFontSize(12);
    showPasswordButton->setMinimumSize(190, 52);
    for (QPushButton *button : {cmdOK, cmdCancel}) {
        button->setFont(pointFont(font().family(), 16, true));
        button->setMinimumHeight(56);
    }
    cmdOK->setDefault(true);
    ver->setText(QStringLiteral("Versiyon: %1-%2-%3")
                     .arg(TAVO_VERSION_MAJOR)
                     .arg(TAVO_VERSION_MINOR)
                     .arg(TAVO_VERSION_PATCH));
    ver->setStyleSheet(QStringLiteral("color: #404040;"));
    for (GradientButton *button : {yazilimguncelle, destekprograminiac}) {
        button->setFontSize(11);
        button->setMinimumSize(220, 44);
    }

    // First-user panel.
    ilkkullanici->setFrameShape(QFrame::StyledPanel);
    // A child widget does not paint its palette's window colour by itself; without this the
    // panel's own colour would not appear.
    ilkkullanici->setAutoFillBackground(true);
    QPalette note = ilkkullanici->palette();
    note.setColor(QPalette::Window, QColor(0xff, 0xf6, 0xd5));
    ilkkullanici->setPalette(note);
    auto *firstUserTitle = new QLabel(
        QStringLiteral("Kayıtlı kullanıcı yok. İlk kullanıcıyı (Yönetici) oluşturun:"), ilkkullanici);
    firstUserTitle->setFont(pointFont(font().family(), 13, true));
    firstUserTitle->setWordWrap(true);
    ilkad->setMaxLength(50);
    for (QLineEdit *box : {ilkad, ilksifre, ilksifretekrar}) {
        box->setFont(pointFont(font().family(), 14));
        box->setMinimumHeight(40);
    }
    ilkkaydet->setFontSize(12);
    ilkkaydet->setMinimumHeight(48);
    auto *firstUserForm = new QFormLayout;
    firstUserForm->addRow(QStringLiteral("Kullanıcı adı"), ilkad);
    // The 20 is written out in the label, while the boxes take their limit from
    // Passwords::typedLength; change the two together.
    firstUserForm->addRow(QStringLiteral("Şifre (en çok 20 karakter)"), ilksifre);
    firstUserForm->addRow(QStringLiteral("Şifre (tekrar)"), ilksifretekrar);
    auto *firstUserLayout = new QVBoxLayout(ilkkullanici);
    firstUserLayout->addWidget(firstUserTitle);
    firstUserLayout->addLayout(firstUserForm);
    firstUserLayout->addWidget(ilkkaydet);
    // Hidden until fillUserLists finds a database that answers but holds no users.
    ilkkullanici->hide();

    // Layout.
    auto *heading = new QHBoxLayout;
    heading->addWidget(logo);
    heading->addWidget(wordmark);
    heading->addStretch();
    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(sifre, 1);
    passwordRow->addWidget(showPasswordButton);
    passwordRow->addWidget(keyboardPicture);
    auto *commandRow = new QHBoxLayout;
    commandRow->addWidget(cmdOK);
    commandRow->addWidget(cmdCancel);
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addWidget(ver);
    bottomRow->addStretch();
    bottomRow->addWidget(yazilimguncelle);
    bottomRow->addWidget(destekprograminiac);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 16);
    layout->addLayout(heading);
    layout->addWidget(headingBand);
    layout->addSpacing(12);
    layout->addWidget(userLabel);
    layout->addWidget(kullanici);
    layout->addSpacing(8);
    layout->addWidget(passwordLabel);
    layout->addLayout(passwordRow);
    layout->addSpacing(12);
    layout->addLayout(commandRow);
    // While hidden, the panel takes no room in the layout.
    layout->addWidget(ilkkullanici);
    layout->addStretch();
    layout->addSpacing(12);
    layout->addLayout(bottomRow);

    // activated fires on a choice by the user, not on setCurrentIndex, so fillUserLists has to
    // call onUserChosen itself.
    connect(kullanici, &QComboBox::activated, this, &frmLogin::onUserChosen);
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::onOk);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::onCancel);
    connect(showPasswordButton, &GradientButton::clicked, this, &frmLogin::onShowHidePassword);
    connect(yazilimguncelle, &GradientButton::clicked, this, &frmLogin::onUpdateSoftware);
    connect(destekprograminiac, &GradientButton::clicked, this,
            &frmLogin::onOpenRemoteSupport);
    connect(ilkkaydet, &GradientButton::clicked, this, &frmLogin::onSaveFirstUser);
    whenTapped(keyboardPicture, [] { openKeyboard(KeyboardKind::Alphanumeric, 18); });

    // Preparation, in this order.
    enumerateDisplays(this);
    applyScreenWidth();
    sizeTotalDisplay();
    onShowHidePassword();  // from the designed "ŞİFRE GİZLE" into the show state
    readTotalThemeSwitch();
    StoredThemes::applyAtLogin(windows().get<satisekrani>());
    // Sets m_databaseOpen and m_copiedUsers, which fillUserLists reads, so it has to run first.
    openDatabase();
    fillUserLists();
    // On a small screen applyScreenWidth has maximised the window, and there is nothing to centre.
    if (!isMaximized())
        centreOnScreen(*this);
}

void frmLogin::applyScreenWidth()
{
    // An unknown width counts as a large screen. 800 still belongs to the small ones, 801 no
    // longer does.
    const int width = session().ekrangenisligi.value_or(INT_MAX);
    // Not final: on a screen 1024 pixels wide this stores false, and creating the first keyboard
    // turns it to true again, as 1024 is within that constructor's limit of 1280.
    setKeyboardsMaximised(width <= 800);
    if (width > 800) {
        // The window keeps its designed size; it grows only for the first-user panel.
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        return;
    }
    // A small screen: every window on it is maximised, this one included.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmLogin::sizeTotalDisplay()
{
    // Touching the sales screen creates it, hidden, with everything its creation does.
    // Below 640 pixels the display keeps its designed size.
    windows().get<satisekrani>().setTotalFontSize(TotalFont::atLogin(session().ekrangenisligi));
}

// Opens the configured database and falls back to the till's copy of the users if that fails.
// m_databaseOpen then means that a login is possible from either source, not that the main
// connection is open.
void frmLogin::openDatabase()
{
    baglantiac();
    m_databaseOpen = baglanti().isOpen();
    // Drops a copy from an earlier attempt, so that userSource() goes back to the main connection.
    m_copiedUsers = Database();
    if (m_databaseOpen)
        return;
    // Fetched before the copy is tried, so the message gives the main connection's problem even
    // when the copy works.
    QString message = baglanti().problemMessage();
    // A till on a server logs in from its own copy of the users while the server is away, and
    // sells from its copy of the catalogue; the sales wait at the till for the server.
    const QString copyFile = ProgramFolder::tillCopyFile();
    // The copy stands in for a server only; when a database of another kind fails to open, no
    // login is offered. The engine may be null and is tested first.
    if (baglanti().engine() && baglanti().engine()->isServer() && QFileInfo::exists(copyFile)) {
        m_copiedUsers = Database(QStringLiteral("girisbaglantisi"), copyFile);
        const DbResult<std::vector<User>> users = m_copiedUsers.userList();
        // An empty copy counts as unusable. If it were accepted, fillUserLists would take the shop
        // for one without users and offer to create its first manager.
        m_databaseOpen = users.ok && !users.value.empty();
        if (m_databaseOpen)
            message += QStringLiteral("\n\nBu kasa kendi kopyasıyla açılıyor: satışlar kasada "
                                      "tutulur, sunucu dönünce gönderilir.");
        else
            m_copiedUsers = Database();
    }
    // A warning when work can go on from the copy, a critical message when nobody can log in.
    platform().information(message, Platform::defaultTitle(),
                           m_databaseOpen ? Platform::Icon::Warning : Platform::Icon::Critical);
}

// The one place that decides where users and password checks come from, so that the list shown and
// the check in onOk use the same source.
Database &frmLogin::userSource()
{
    return m_copiedUsers.isOpen() ? m_copiedUsers : baglanti();
}

// Rebuilds the list from nothing; runs at construction and again after the first user has been
// saved.
void frmLogin::fillUserLists()
{
    kullanici->clear();
    m_users.clear();
    // Disabled first, so that each early return below leaves the login blocked. A disabled button
    // ignores click() too, which also covers the Enter key in keyPressEvent.
    cmdOK->setEnabled(false);
    if (!m_databaseOpen)
        return;
    // Not const, so that the list can be moved into m_users below.
    DbResult<std::vector<User>> users = userSource().userList();
    if (!users.ok)
        return;
    if (users.value.empty()) {
        platform().information(QStringLiteral("Kullanıcı ekleyin"));
        showFirstUserPanel(true);
        return;
    }
    showFirstUserPanel(false);
    // m_users and the entries of the box must keep the same order, because onOk finds the user by
    // the position chosen. Sorting or filtering just one of them would check the password against
    // another user.
    m_users = std::move(users.value);
    for (const User &user : m_users)
        kullanici->addItem(user.personeladi);
    kullanici->setCurrentIndex(0);
    cmdOK->setEnabled(true);
    onUserChosen();
}

void frmLogin::showFirstUserPanel(bool shown)
{
    ilkkullanici->setVisible(shown);
    if (shown)
        ilkad->setFocus(Qt::OtherFocusReason);
}

void frmLogin::onUserChosen()
{
    // The stored password and the role follow the position: m_users[kullanici->currentIndex()].
    sifre->setFocus(Qt::OtherFocusReason);
}

// Checks the password first and the role second, then fills the session, opens the sales screen
// and closes this window. A refusal returns before m_loggedIn is set, so the window stays ready
// for another attempt.
void frmLogin::onOk()
{
    if (m_loggedIn)  // a late Enter reaching this window while it closes
        return;
    const int position = kullanici->currentIndex();
    // An empty box gives position -1; the upper limit guards the index into m_users.
    if (position < 0 || position >= static_cast<int>(m_users.size()))
        return;
    const User &user = m_users[static_cast<size_t>(position)];
    const QString typed = sifre->text();
    if (!userSource().checkUserPassword(user.id, user.sifre, typed)) {
        platform().information(QStringLiteral("Kullanıcı Şifreniz Yanlıştır."));
        sifre->clear();
        sifre->setFocus(Qt::OtherFocusReason);
        readTotalThemeSwitch();
        return;
    }
    // Exactly two roles can go on. Any other text in yetki is refused even with the right
    // password, and the message quotes it.
    const bool manager = user.yetki == roleManager;
    if (!manager && user.yetki != roleCashier) {
        platform().information(
            QStringLiteral("\"%1\" yetkisinin açacağı bir ekran yok. Yönetici veya Kasiyer "
                           "yetkisi olan bir kullanıcıyla giriş yapın.")
                .arg(user.yetki));
        readTotalThemeSwitch();
        return;
    }
    // A server hands out no hash: the till keeps a hash of its own of the password the server
    // just accepted, so that this user can log in here while the server is away.
    if (!m_copiedUsers.isOpen() && baglanti().engine() && baglanti().engine()->isServer())
        TillCopy(QStringLiteral("girisikopyasi"), ProgramFolder::tillCopyFile())
            .keepLogin(user, typed);
    // Set before close(), because closeEvent accepts only then. It also makes a second Enter that
    // arrives during the steps below do nothing.
    m_loggedIn = true;
    // Here an unknown width becomes 0, not INT_MAX as in applyScreenWidth, so it falls outside the
    // range and shows no notice. Both 640 and 800 are inside it.
    const int width = session().ekrangenisligi.value_or(0);
    if (width >= 640 && width <= 800)
        windows().get<uyari>().showFor(QStringLiteral("Yüklenmesi biraz zaman alabilir."), 1500);
    // The session is filled before openSalesScreen, so the sales screen and the windows opened
    // from it find the user and the role already in place.
    session().loggedInUser = user.personeladi;
    if (manager) {
        session().yoneticimi = 1;
        session().girissifresi.set(typed, user.id);
    } else {
        session().yoneticimi = 0;
    }
    // The sales screen is on show before this window closes. Closing the last visible window ends
    // a Qt application by default, so the order of the two matters.
    openSalesScreen(manager);
    // Backup problems are reported to a manager alone; a cashier's login passes them over
    // silently.
    if (manager)
        reportBackupProblems(DatabasePlace::configured());
    // Opening the sales screen may have covered the notice, so it is raised again. It exists only
    // if some login has shown it, hence the test for null.
    if (uyari *notice = windows().existing<uyari>(); notice && notice->isVisible())
        notice->raise();
    close();
    readTotalThemeSwitch();
}

void frmLogin::openSalesScreen(bool manager)
{
    satisekrani &sales = windows().get<satisekrani>();
    // Shown first, then restricted: both steps run in the same call, before the event loop can
    // handle a tap by the user.
    showInFront(sales);
    // A cashier may neither open the product list nor change a line's unit price, nor manage
    // users; the windows keep this until they are created anew.
    sales.applyRole(manager);
    // The menu window is fetched for a cashier only; a manager's login leaves it alone.
    if (!manager)
        windows().get<menu>().disableManagerCommands();
}

// Replaces the whole entry rather than adding to it. The box's maximum length applies here too, so
// a longer text is cut.
void frmLogin::setTypedPassword(const QString &text)
{
    sifre->setText(text);
    sifre->setFocus(Qt::OtherFocusReason);
}

void frmLogin::onCancel()
{
    askToEndProgram();
}

// The caption names what the next click does. The constructor starts with "ŞİFRE GİZLE", so its
// one call takes the else branch and leaves the box masked with "ŞİFRE GÖSTER" on yellow; the
// user's first click then makes the text readable and turns the button green.
void frmLogin::onShowHidePassword()
{
    if (showPasswordButton->caption() == showCaption) {
        sifre->setEchoMode(QLineEdit::Normal);
        showPasswordButton->setCaption(hideCaption);
        showPasswordButton->setBackcolor2(lightGreen);
        showPasswordButton->setToolTip(QStringLiteral("ŞİFREYİ GİZLEMEK İÇİN TIKLAYIN"));
    } else {
        sifre->setEchoMode(QLineEdit::Password);
        showPasswordButton->setCaption(showCaption);
        showPasswordButton->setBackcolor2(yellow);
        showPasswordButton->setToolTip(QStringLiteral("ŞİFREYİ GÖSTERMEK İÇİN TIKLAYIN"));
    }
    showPasswordButton->setBackcolor1(nearWhite);
}

// The program ends only once the updater has started. If it could not be started, the login stays
// usable and the message gives the path that was tried.
void frmLogin::onUpdateSoftware()
{
    const QString updater = ProgramFolder::siblingProgram(QStringLiteral("guncelle"));
    if (platform().startProgram(updater)) {
        endProgram();
        return;
    }
    platform().information(
        QStringLiteral("Güncelleme programı başlatılamadı:\n%1").arg(QDir::toNativeSeparators(updater)),
        Platform::defaultTitle(), Platform::Icon::Warning);
}

void frmLogin::onOpenRemoteSupport()
{
    // The remote-support program is optional; its absence is not worth a message.
    platform().startProgram(ProgramFolder::siblingProgram(QStringLiteral("RIDOZEVOV")));
}

// Checks the name, the password and its repetition in that order; the first failure shows its
// message, puts the focus where the correction is needed and stores nothing.
void frmLogin::onSaveFirstUser()
{
    // The name is trimmed, so one of spaces alone counts as empty. The password is taken exactly
    // as typed, spaces included.
    const QString name = ilkad->text().trimmed();
    if (name.isEmpty()) {
        platform().information(QStringLiteral("Kullanıcı adını yazın."));
        ilkad->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (ilksifre->text().isEmpty()) {
        platform().information(QStringLiteral("Şifreyi yazın."));
        ilksifre->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (ilksifre->text() != ilksifretekrar->text()) {
        platform().information(QStringLiteral("Yazdığınız iki şifre aynı değil."));
        // The boxes are masked, so the user cannot see which one is wrong; both are emptied and
        // typed anew, while the name stays.
        ilksifre->clear();
        ilksifretekrar->clear();
        ilksifre->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The shop's first user is made by nobody: a server takes that only while it has no users.
    if (!baglanti().insertUser(name, ilksifre->text(), roleManager, ActingManager{})) {
        // The fields keep their text after a failed save, so the user can try again without
        // retyping.
        platform().information(QStringLiteral("Kullanıcı kaydedilemedi."), Platform::defaultTitle(),
                               Platform::Icon::Critical);
        return;
    }
    ilkad->clear();
    ilksifre->clear();
    ilksifretekrar->clear();
    // The new user is now in the list, which hides the panel and enables "Giriş". Saving does not
    // log in: the password still has to be typed in the normal box.
    fillUserLists();
}

void frmLogin::closeEvent(QCloseEvent *event)
{
    // The window closes itself after a login; any other close request (the window manager's
    // Alt+F4) asks the close question like "Kapat".
    if (m_loggedIn) {
        event->accept();
        return;
    }
    // Refused first, so the window stays if the question is answered with no.
    event->ignore();
    onCancel();
}

// Handles the keys that the focused control leaves unused. The buttons are clicked rather than
// their slots called, so a disabled button also blocks its key.
void frmLogin::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter saves the first user only while the focus is inside the panel; with the focus
        // elsewhere it means "Giriş", even when the panel is visible.
        if (ilkkullanici->isVisible() && ilkkullanici->isAncestorOf(focusWidget()))
            ilkkaydet->click();
        else
            cmdOK->click();
        return;
    case Qt::Key_Escape:
        cmdCancel->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
