/*
 * Shows the main menu as a grid of touch buttons, each tied to one handler. Handlers that open a
 * window take it from the window registry and bring it to the front without closing the menu, so
 * the menu is still there when that window closes. The session's role is looked at while the menu
 * is being built, and decides whether the manager's commands can be tapped. Leaving for the sales
 * screen closes only the menu, while going back to the login closes every window first.
 */
#include "menus/menu.h"

#include "customers/musteriler.h"
#include "data/settingsfile.h"
#include "login/frmLogin.h"
#include "menus/calculator.h"
#include "menus/kampanyalar.h"
#include "menus/kdvplanlari.h"
#include "platform/platform.h"
#include "sales/satisekrani.h"
#include "session/focushandover.h"
#include "session/programend.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "themes/tema.h"
#include "users/kullanicilar.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QVBoxLayout>

namespace {
// The expanding policy in both directions lets the grid share out the screen among the buttons;
// the minimum size keeps them large enough to touch.
GradientButton *menuButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new GradientButton(caption, parent);
    button->setObjectName(name);
    button->setFontSize(20);
    button->setMinimumSize(260, 90);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}
}  // namespace

// The frame is the parent of every button, so the class has to declare it before them: members are
// initialised in declaration order, not in the order written here.
menu::menu(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      frame(new TitledPanel(QStringLiteral(" Menü"), this)),
      usersButton(menuButton(QStringLiteral("vkCommand1"), QStringLiteral("KULLANICILAR"), frame)),
      themesButton(menuButton(QStringLiteral("vkCommand2"), QStringLiteral("TEMALAR"), frame)),
      backToLoginButton(
          menuButton(QStringLiteral("vkCommand3"), QStringLiteral("GİRİŞ EKRANINA DÖN"), frame)),
      webSiteButton(menuButton(QStringLiteral("vkCommand4"), QStringLiteral("WEB SİTEMİZ"), frame)),
      endProgramButton(
          menuButton(QStringLiteral("vkCommand5"), QStringLiteral("PROGRAMI KAPAT"), frame)),
      calculatorButton(
          menuButton(QStringLiteral("vkCommand6"), QStringLiteral("Hesap Makinesi"), frame)),
      musteriler(menuButton(QStringLiteral("musteriler"), QStringLiteral("MÜŞTERİLER"), frame)),
      kdvPlansButton(menuButton(QStringLiteral("kdvdegisiklikleri"),
                                QStringLiteral("KDV DEĞİŞİKLİKLERİ"), frame)),
      campaignsButton(
          menuButton(QStringLiteral("kampanyalar"), QStringLiteral("KAMPANYALAR"), frame)),
      kapat(menuButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), frame))
{
    setObjectName(QStringLiteral("menu"));
    setWindowTitle(QStringLiteral("WEB SİTEMİZ"));
    setWindowState(Qt::WindowMaximized);
    frame->setObjectName(QStringLiteral("vkFrame1"));
    QFont titleFont = frame->font();
    titleFont.setPointSize(16);
    frame->setFont(titleFont);
    endProgramButton->setToolTip(QStringLiteral("Programı kapatır"));

    // Two columns by five rows, all ten cells taken; a further button needs a new row.
    auto *grid = new QGridLayout(frame);
    grid->setSpacing(18);
    grid->addWidget(usersButton, 0, 0);
    grid->addWidget(themesButton, 0, 1);
    grid->addWidget(backToLoginButton, 1, 0);
    grid->addWidget(webSiteButton, 1, 1);
    grid->addWidget(calculatorButton, 2, 0);
    grid->addWidget(endProgramButton, 2, 1);
    grid->addWidget(musteriler, 3, 0);
    grid->addWidget(kdvPlansButton, 3, 1);
    grid->addWidget(campaignsButton, 4, 0);
    grid->addWidget(kapat, 4, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    // An unset role counts as a cashier, so a menu built without a known role starts with the
    // restricted set. The buttons must already exist at this point.
    if (session().isCashierOrUnset())
        disableManagerCommands();

    connect(themesButton, &GradientButton::clicked, this, &menu::onOpenThemes);
    connect(usersButton, &GradientButton::clicked, this, &menu::onOpenUsers);
    connect(backToLoginButton, &GradientButton::clicked, this, &menu::onBackToLogin);
    connect(webSiteButton, &GradientButton::clicked, this, &menu::onOpenWebSite);
    connect(endProgramButton, &GradientButton::clicked, this, &menu::onEndProgram);
    connect(calculatorButton, &GradientButton::clicked, this, &menu::onOpenCalculator);
    connect(musteriler, &GradientButton::clicked, this, &menu::onOpenCustomers);
    connect(kdvPlansButton, &GradientButton::clicked, this, &menu::onOpenKdvPlans);
    connect(campaignsButton, &GradientButton::clicked, this, &menu::onOpenCampaigns);
    connect(kapat, &GradientButton::clicked, this, &menu::onClose);
}

// A disabled widget gets no taps, so the handlers behind these four buttons aren't reached through
// them. A new command meant for managers has to be added here too; themes, calculator, web site
// and the ways out stay open to everyone.
void menu::disableManagerCommands()
{
    usersButton->setEnabled(false);
    musteriler->setEnabled(false);
    kdvPlansButton->setEnabled(false);
    campaignsButton->setEnabled(false);
}

// openFresh reads the campaigns again and empties the form, so nothing half entered earlier is
// left, and it brings the window to the front itself.
void menu::onOpenCampaigns()
{
    windows().get<kampanyalar>().openFresh();
}

void menu::onOpenKdvPlans()
{
    windows().get<kdvplanlari>().openFresh();
}

void menu::onOpenCustomers()
{
    // The leading :: is needed because inside this class the plain name means the button member,
    // which hides the window class.
    showInFront(windows().get<::musteriler>());
}

void menu::onOpenUsers()
{
    showInFront(windows().get<kullanicilar>());
}

void menu::onOpenThemes()
{
    showInFront(windows().get<tema>());
}

void menu::onBackToLogin()
{
    if (!platform().askYesNo(QStringLiteral("GİRİŞ EKRANINA DÖNMEK İSTEDİĞİNİZE EMİNMİSİNİZ  ?"),
                             Platform::defaultTitle(), Platform::Icon::Question,
                             Platform::Button::Yes))
        return;
    // Every window goes, this one and the sales screen included; the new login window
    // prepares the next session from scratch. Session values stay.
    windows().closeAll();
    // Has to follow closeAll, which would otherwise take the new login window along with the rest.
    // This menu is among the closed windows, so no member is used from here on.
    showInFront(windows().get<frmLogin>());
}

void menu::onOpenWebSite()
{
    // Read at each tap, so a changed setting counts without reopening the menu. The message for a
    // failed opening shows the address, which lets the reader see what was tried.
    const QString address = Ayar::read(SettingKeys::websitesi);
    if (!platform().openUrl(address))
        platform().information(QStringLiteral("Web sitesi açılamadı:\n%1").arg(address),
                               Platform::defaultTitle(), Platform::Icon::Warning);
}

void menu::onEndProgram()
{
    askToEndProgram();
}

void menu::onOpenCalculator()
{
    const QString calculator = findCalculator();
    // An empty path means no calculator was found. Returning here keeps that apart from one that
    // was found but would not start, which has its own message below.
    if (calculator.isEmpty()) {
        platform().information(QStringLiteral("Bu bilgisayarda hesap makinesi bulunamadı."),
                               Platform::defaultTitle(), Platform::Icon::Warning);
        return;
    }
    if (!platform().startProgram(calculator))
        platform().information(QStringLiteral("Hesap makinesi açılamadı."),
                               Platform::defaultTitle(), Platform::Icon::Warning);
}

void menu::onClose()
{
    // The sales screen comes up before the menu goes, so there is a window in front throughout,
    // and closeEvent then gives the focus to a screen that is already showing.
    showInFront(windows().get<satisekrani>());
    close();
}

// Serves both the KAPAT button and the title bar's close button, so the next scanned barcode has
// its field ready in either case.
void menu::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    focusSalesBarcode();
}
