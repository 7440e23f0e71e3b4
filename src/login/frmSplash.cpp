#include "login/frmSplash.h"

#include "data/settingsfile.h"
#include "login/frmLogin.h"
#include "session/sessionstate.h"
#include "session/windowplacement.h"
#include "session/windowregistry.h"
#include "widgets/pictures.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int trackWidthTwips = 4455;
constexpr int trackHeightTwips = 375;
constexpr int barStepTwips = 100;
constexpr int lastGrowingWidthTwips = 5000;  // a bar wider than this hands over

QFont captionFont(bool underline)
{
    QFont font(QStringLiteral("Arial"), 24);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(underline);
    return font;
}
} // namespace

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      Label2(new QLabel(QStringLiteral("Tavo"), this)),
      Label1(new QLabel(QStringLiteral("Vuzod"), this)),
      logo(new QLabel(this)),
      Label3(new QLabel(QStringLiteral("  Yükleniyor...."), this)),
      Picture1(new QFrame(this)),
      Picture2(new QFrame(Picture1)),
      Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Timer1->setObjectName(QStringLiteral("Timer1"));

    Label2->setFont(captionFont(true));
    Label1->setFont(captionFont(false));
    Label2->setStyleSheet(QStringLiteral("color: white;"));
    Label1->setStyleSheet(QStringLiteral("color: #ffb347;"));
    logo->setPixmap(Pictures::logo(84));

    QFont loadingFont(QStringLiteral("Arial"), 12);
    loadingFont.setBold(true);
    Label3->setFont(loadingFont);
    Label3->setStyleSheet(QStringLiteral("color: white;"));
    Label3->setAlignment(Qt::AlignCenter);

    Picture1->setFixedSize(twipsToPixels(trackWidthTwips), twipsToPixels(trackHeightTwips));
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setStyleSheet(QStringLiteral("QFrame#Picture1 { background: #d4d0c8; border: 1px solid white; }"
                                           "QFrame#Picture2 { background: black; border: none; }"));
    Picture2->setGeometry(0, 0, twipsToPixels(m_barTwips), Picture1->height());

    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(Label2);
    names->addWidget(Label1);
    auto *heading = new QHBoxLayout;
    heading->addStretch();
    heading->addWidget(logo);
    heading->addSpacing(16);
    heading->addLayout(names);
    heading->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->addStretch();
    layout->addLayout(heading);
    layout->addSpacing(24);
    layout->addWidget(Label3);
    layout->addWidget(Picture1, 0, Qt::AlignHCenter);
    layout->addStretch();

    centreOnScreen(*this);

    Timer1->setInterval(15);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::onProgressTick);
    Timer1->start();
}

int frmSplash::twipsToPixels(int twips) const
{
    return twips * logicalDpiX() / 1440;
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(0x0d, 0x3b, 0x82));
    ground.setColorAt(1, QColor(0x08, 0x1f, 0x44));
    painter.fillRect(rect(), ground);
}

void frmSplash::onProgressTick()
{
    if (m_barTwips <= lastGrowingWidthTwips) {
        m_barTwips += barStepTwips;
        // The track clips the bar: it looks full well before the hand-over.
        Picture2->resize(twipsToPixels(m_barTwips), Picture1->height());
        return;
    }
    handOver();
}

void frmSplash::handOver()
{
    // A message box during the login's preparation runs its own event loop; no tick may start
    // a second hand-over meanwhile.
    Timer1->stop();
    showInFront(windows().get<frmLogin>());
    close();
    SessionState &state = session();
    state.ekledznlsil = Ayar::read(SettingKeys::ekledznlsil);
    state.sonrenk = Ayar::read(SettingKeys::sonrenk);
    state.temakaydetme1 = Ayar::read(SettingKeys::temakaydetme1);
    state.kayitgetir1 = Ayar::read(SettingKeys::kayitgetir1);
    state.kaydedilenigetir = Ayar::read(SettingKeys::kaydedilenigetir);
    state.toplamtemadegisken = Ayar::read(SettingKeys::toplamtemadegisken);
}
