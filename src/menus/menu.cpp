#include "menus/menu.h"

#include "customers/musteriler.h"
#include "data/settingsfile.h"
#include "login/frmLogin.h"
#include "menus/calculator.h"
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
GradientButton *menuButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new GradientButton(caption, parent);
    button->setObjectName(name);
    button->setFontSize(20);
    button->setMinimumSize(260, 90);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}
} // namespace

menu::menu(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      vkFrame1(new TitledPanel(QStringLiteral(" Menü"), this)),
      vkCommand1(menuButton(QStringLiteral("vkCommand1"), QStringLiteral("KULLANICILAR"), vkFrame1)),
      vkCommand2(menuButton(QStringLiteral("vkCommand2"), QStringLiteral("TEMALAR"), vkFrame1)),
      vkCommand3(menuButton(QStringLiteral("vkCommand3"), QStringLiteral("GİRİŞ EKRANINA DÖN"),
                            vkFrame1)),
      vkCommand4(menuButton(QStringLiteral("vkCommand4"), QStringLiteral("WEB SİTEMİZ"), vkFrame1)),
      vkCommand5(menuButton(QStringLiteral("vkCommand5"), QStringLiteral("PROGRAMI KAPAT"),
                            vkFrame1)),
      vkCommand6(menuButton(QStringLiteral("vkCommand6"), QStringLiteral("Hesap Makinesi"),
                            vkFrame1)),
      musteriler(menuButton(QStringLiteral("musteriler"), QStringLiteral("MÜŞTERİLER"), vkFrame1)),
      kapat(menuButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), vkFrame1))
{
    setObjectName(QStringLiteral("menu"));
    setWindowTitle(QStringLiteral("WEB SİTEMİZ"));
    setWindowState(Qt::WindowMaximized);
    vkFrame1->setObjectName(QStringLiteral("vkFrame1"));
    QFont titleFont = vkFrame1->font();
    titleFont.setPointSize(16);
    vkFrame1->setFont(titleFont);
    vkCommand5->setToolTip(QStringLiteral("Programı kapatır"));

    auto *grid = new QGridLayout(vkFrame1);
    grid->setSpacing(18);
    grid->addWidget(vkCommand1, 0, 0);
    grid->addWidget(vkCommand2, 0, 1);
    grid->addWidget(vkCommand3, 1, 0);
    grid->addWidget(vkCommand4, 1, 1);
    grid->addWidget(vkCommand6, 2, 0);
    grid->addWidget(vkCommand5, 2, 1);
    grid->addWidget(musteriler, 3, 0);
    grid->addWidget(kapat, 3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vkFrame1);

    if (session().isCashierOrUnset())
        disableManagerCommands();

    connect(vkCommand2, &GradientButton::clicked, this, &menu::onOpenThemes);
    connect(vkCommand1, &GradientButton::clicked, this, &menu::onOpenUsers);
    connect(vkCommand3, &GradientButton::clicked, this, &menu::onBackToLogin);
    connect(vkCommand4, &GradientButton::clicked, this, &menu::onOpenWebSite);
    connect(vkCommand5, &GradientButton::clicked, this, &menu::onEndProgram);
    connect(vkCommand6, &GradientButton::clicked, this, &menu::onOpenCalculator);
    connect(musteriler, &GradientButton::clicked, this, &menu::onOpenCustomers);
    connect(kapat, &GradientButton::clicked, this, &menu::onClose);
}

void menu::disableManagerCommands()
{
    vkCommand1->setEnabled(false);
    musteriler->setEnabled(false);
}

void menu::onOpenCustomers()
{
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
    showInFront(windows().get<frmLogin>());
}

void menu::onOpenWebSite()
{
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
    showInFront(windows().get<satisekrani>());
    close();
}

void menu::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    focusSalesBarcode();
}
