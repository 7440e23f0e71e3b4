#include "users/sifresorur.h"

#include "data/database.h"
#include "data/passwords.h"
#include "keyboards/openkeyboard.h"
#include "platform/platform.h"
#include "session/sessionstate.h"
#include "session/windowplacement.h"
#include "users/passwordgate.h"
#include "widgets/gradientbutton.h"
#include "widgets/pictures.h"
#include "widgets/taps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString showCaption = QStringLiteral("ŞİFRE GÖSTER");
const QString hideCaption = QStringLiteral("ŞİFRE GİZLE");
constexpr qint64 nearWhite = 16514043;
constexpr qint64 yellow = 65535;
constexpr qint64 lightGreen = 8454016;
constexpr int keyboardCode = 15;

QPushButton *colouredButton(const QString &name, const QString &caption, const char *colour,
                            QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumSize(150, 56);
    QFont font = button->font();
    font.setPointSize(16);
    font.setBold(true);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white;"
                                         " border-radius: 6px; }"
                                         " QPushButton:pressed { background: black; }")
                              .arg(QLatin1StringView(colour)));
    return button;
}

// An unset value is ruled out before its text is looked at, so it matches no action. Otherwise the
// text must be the enum's number, for example "2" for Delete.
bool isCode(const SessionValue &pending, PendingAction action)
{
    return !pending.isUnset() && pending.text() == QString::number(static_cast<int>(action));
}

}  // namespace

sifresorur::sifresorur(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      passwordBox(new QLineEdit(this)),
      showPasswordButton(new GradientButton(hideCaption, this)),
      keyboardPicture(new QLabel(this)),
      okButton(colouredButton(QStringLiteral("Command1"), QStringLiteral("Tamam"), "#1e8c2f", this)),
      sifrekapat(colouredButton(QStringLiteral("sifrekapat"), QStringLiteral("Kapat"), "#c62828", this)),
      nereye(new QLineEdit(this))
{
    setObjectName(QStringLiteral("sifresorur"));
    setWindowTitle(QStringLiteral("Şifrenizi giriniz"));
    passwordBox->setObjectName(QStringLiteral("Text1"));
    showPasswordButton->setObjectName(QStringLiteral("vkCommand1"));
    keyboardPicture->setObjectName(QStringLiteral("Image2"));
    nereye->setObjectName(QStringLiteral("nereye"));
    nereye->hide();

    QFont large = passwordBox->font();
    large.setPointSize(24);
    large.setBold(true);
    passwordBox->setFont(large);
    passwordBox->setMinimumSize(320, 56);
    passwordBox->setMaxLength(Passwords::typedLength);
    passwordBox->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    showPasswordButton->setFontSize(12);
    showPasswordButton->setMinimumSize(190, 56);
    keyboardPicture->setPixmap(Pictures::keyboard(QSize(76, 56)));

    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(passwordBox, 1);
    passwordRow->addWidget(showPasswordButton);
    passwordRow->addWidget(keyboardPicture);
    auto *commandRow = new QHBoxLayout;
    commandRow->addWidget(okButton);
    commandRow->addWidget(sifrekapat);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    layout->addLayout(passwordRow);
    layout->addLayout(commandRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(showPasswordButton, &GradientButton::clicked, this, &sifresorur::onShowHidePassword);
    connect(okButton, &QPushButton::clicked, this, &sifresorur::onConfirm);
    connect(passwordBox, &QLineEdit::returnPressed, this, &sifresorur::onConfirm);
    connect(sifrekapat, &QPushButton::clicked, this, &sifresorur::onClose);
    whenTapped(keyboardPicture, [] { openKeyboard(KeyboardKind::Alphanumeric, keyboardCode); });

    onShowHidePassword();  // from the designed "ŞİFRE GİZLE" into the show state: masked
}

void sifresorur::openForProducts(QWidget &productList, GatedActions &actions)
{
    openFor(productList, actions, Caller::ProductList, SessionPassword::Held);
}

void sifresorur::openForUsers(QWidget &users, GatedActions &actions,
                              SessionPassword sessionPassword)
{
    openFor(users, actions, Caller::Users, sessionPassword);
}

void sifresorur::openForCustomers(QWidget &customers, GatedActions &actions)
{
    openFor(customers, actions, Caller::Customers, SessionPassword::Held);
}

void sifresorur::openFor(QWidget &caller, GatedActions &actions, Caller callerList,
                         SessionPassword sessionPassword)
{
    m_actions = &actions;
    m_callerList = callerList;
    m_sessionPassword = sessionPassword;
    if (m_caller != &caller) {
        if (m_caller)
            m_caller->removeEventFilter(this);
        // A window of the caller: kept above it, and gone with it.
        setParent(&caller, windowFlags());
        caller.installEventFilter(this);
        m_caller = &caller;
    }
    passwordBox->clear();
    centreOnScreen(*this);
    show();
    raise();
    activateWindow();
    nereye->setText(QString::number(static_cast<int>(callerList)));
    passwordBox->setFocus(Qt::OtherFocusReason);
}

// A spontaneous hide comes from the window system, for example when the caller is minimised, and
// leaves the prompt open.
bool sifresorur::eventFilter(QObject *watched, QEvent *event)
{
    // The caller closed while the prompt was open: its action can no longer be carried out.
    if (watched == m_caller && event->type() == QEvent::Hide && !event->spontaneous())
        closeEmptied();
    return QWidget::eventFilter(watched, event);
}

void sifresorur::setTypedPassword(const QString &text)
{
    passwordBox->setText(text);
    passwordBox->setFocus(Qt::OtherFocusReason);
}

void sifresorur::onShowHidePassword()
{
    if (showPasswordButton->caption() == showCaption) {
        passwordBox->setEchoMode(QLineEdit::Normal);
        showPasswordButton->setCaption(hideCaption);
        showPasswordButton->setBackcolor2(lightGreen);
        showPasswordButton->setToolTip(QStringLiteral("ŞİFREYİ GİZLEMEK İÇİN TIKLAYIN"));
    } else {
        passwordBox->setEchoMode(QLineEdit::Password);
        showPasswordButton->setCaption(showCaption);
        showPasswordButton->setBackcolor2(yellow);
        showPasswordButton->setToolTip(QStringLiteral("ŞİFREYİ GÖSTERMEK İÇİN TIKLAYIN"));
    }
    showPasswordButton->setBackcolor1(nearWhite);
}

void sifresorur::onClose()
{
    closeEmptied();
}

void sifresorur::closeEmptied()
{
    passwordBox->clear();
    close();
}

void sifresorur::onConfirm()
{
    if (!isVisible())  // a late Enter reaching the prompt while it closes
        return;
    if (!accepted(passwordBox->text())) {
        platform().information(QStringLiteral("Kullanıcı Şifreniz Yanlıştır."));
        if (m_caller)
            m_caller->activateWindow();
        closeEmptied();
        return;
    }
    bool closes = true;
    const QWidget *caller = m_caller.data();
    if (caller && caller->isVisible())
        closes = carryOut(pendingAction());
    if (closes)
        closeEmptied();
}

// Held compares with the session's login password. Lost looks the typed text up among the
// managers; a failed query counts like a wrong password. On a match the password and the first
// manager's id go into the session and the mode becomes Held, so a further try in the same opening
// is compared with the session and needs no query.
bool sifresorur::accepted(const QString &typed)
{
    ManagerPassword &loginPassword = session().girissifresi;
    if (m_sessionPassword == SessionPassword::Held)
        return loginPassword.matches(typed);
    const DbResult<std::vector<User>> managers = baglanti().managersWithPassword(typed);
    if (!managers.ok || managers.value.empty())
        return false;
    loginPassword.set(typed, managers.value.front().id);
    m_sessionPassword = SessionPassword::Held;
    return true;
}

const SessionValue &sifresorur::pendingAction() const
{
    // Each list records its pending action under its own key.
    switch (m_callerList) {
    case Caller::Users:
        return session().ekledznlsilk;
    case Caller::Customers:
        return session().ekledznlsilm;
    case Caller::ProductList:
        break;
    }
    return session().ekledznlsil;
}

bool sifresorur::carryOut(const SessionValue &pending)
{
    if (isCode(pending, PendingAction::Add))
        return m_actions->addAfterPassword();
    if (isCode(pending, PendingAction::Edit))
        return m_actions->editAfterPassword();
    if (isCode(pending, PendingAction::Delete))
        return m_actions->deleteAfterPassword();
    if (isCode(pending, PendingAction::Import))
        return m_actions->importAfterPassword();
    if (isCode(pending, PendingAction::Kdv))
        return m_actions->kdvAfterPassword();
    if (isCode(pending, PendingAction::Grup))
        return m_actions->groupAfterPassword();
    return true;
}
