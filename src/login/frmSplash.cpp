/*
 * Runs the start-up screen on one 15 ms timer. The constructor builds the fixed layout and starts
 * the timer; onProgressTick widens the bar tick by tick and, once it is past its limit, calls
 * handOver, which brings up the login window, closes this one and fills the session settings. The
 * bar's width lives in m_barTwips and is turned into pixels by twipsToPixels whenever a widget
 * needs it.
 */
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
// Counted from 375 in steps of 100, the last width that still grows is 4975, which becomes 5075 on
// tick 47; tick 48 hands over, after about 48 x 15 = 720 ms.
constexpr int lastGrowingWidthTwips = 5000;  // a bar wider than this hands over

QFont captionFont(bool underline)
{
    QFont font(QStringLiteral("Arial"), 24);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(underline);
    return font;
}
}  // namespace

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      tavoLabel(new QLabel(QStringLiteral("Tavo"), this)),
      vuzodLabel(new QLabel(QStringLiteral("Vuzod"), this)),
      logo(new QLabel(this)),
      loadingLabel(new QLabel(QStringLiteral("  Yükleniyor...."), this)),
      barTrack(new QFrame(this)),
      bar(new QFrame(barTrack)),
      progressTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    tavoLabel->setObjectName(QStringLiteral("Label2"));
    vuzodLabel->setObjectName(QStringLiteral("Label1"));
    loadingLabel->setObjectName(QStringLiteral("Label3"));
    barTrack->setObjectName(QStringLiteral("Picture1"));
    bar->setObjectName(QStringLiteral("Picture2"));
    progressTimer->setObjectName(QStringLiteral("Timer1"));

    tavoLabel->setFont(captionFont(true));
    vuzodLabel->setFont(captionFont(false));
    tavoLabel->setStyleSheet(QStringLiteral("color: white;"));
    vuzodLabel->setStyleSheet(QStringLiteral("color: #ffb347;"));
    logo->setPixmap(Pictures::logo(84));

    QFont loadingFont(QStringLiteral("Arial"), 12);
    loadingFont.setBold(true);
    loadingLabel->setFont(loadingFont);
    loadingLabel->setStyleSheet(QStringLiteral("color: white;"));
    loadingLabel->setAlignment(Qt::AlignCenter);

    barTrack->setFixedSize(twipsToPixels(trackWidthTwips), twipsToPixels(trackHeightTwips));
    barTrack->setFrameShape(QFrame::Box);
    // The track's style sheet also reaches the bar, its child, and picks both by object name, so a
    // renamed Picture1 or Picture2 loses its colours.
    barTrack->setStyleSheet(QStringLiteral("QFrame#Picture1 { background: #d4d0c8; border: 1px solid white; }"
                                           "QFrame#Picture2 { background: black; border: none; }"));
    bar->setGeometry(0, 0, twipsToPixels(m_barTwips), barTrack->height());

    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(tavoLabel);
    names->addWidget(vuzodLabel);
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
    layout->addWidget(loadingLabel);
    layout->addWidget(barTrack, 0, Qt::AlignHCenter);
    layout->addStretch();

    centreOnScreen(*this);

    progressTimer->setInterval(15);
    connect(progressTimer, &QTimer::timeout, this, &frmSplash::onProgressTick);
    progressTimer->start();
}

int frmSplash::twipsToPixels(int twips) const
{
    // Multiplies before dividing, because integer division drops the rest: at 96 dpi 375 twips
    // give 36000 / 1440 = 25 pixels, while 375 / 1440 first would give 0.
    return twips * logicalDpiX() / 1440;
}

void frmSplash::paintEvent(QPaintEvent *)
{
    // The gradient runs over the current height, so it is built anew at every paint.
    QPainter painter(this);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(0x0d, 0x3b, 0x82));
    ground.setColorAt(1, QColor(0x08, 0x1f, 0x44));
    painter.fillRect(rect(), ground);
}

void frmSplash::onProgressTick()
{
    if (m_barTwips <= lastGrowingWidthTwips) {
        // The sum is kept in twips so that rounding does not pile up: at 96 dpi the widths go 25,
        // 31, 38 pixels.
        m_barTwips += barStepTwips;
        // The track clips the bar: it looks full well before the hand-over.
        bar->resize(twipsToPixels(m_barTwips), barTrack->height());
        return;
    }
    handOver();
}

void frmSplash::handOver()
{
    // A message box during the login's preparation runs its own event loop; no tick may start
    // a second hand-over meanwhile.
    progressTimer->stop();
    showInFront(windows().get<frmLogin>());
    close();
    // These copies are filled after the login window has been created, so code that runs during
    // its creation comes before them.
    SessionState &state = session();
    state.ekledznlsil = Ayar::read(SettingKeys::ekledznlsil);
    state.sonrenk = Ayar::read(SettingKeys::sonrenk);
    state.temakaydetme1 = Ayar::read(SettingKeys::temakaydetme1);
    state.kayitgetir1 = Ayar::read(SettingKeys::kayitgetir1);
    state.kaydedilenigetir = Ayar::read(SettingKeys::kaydedilenigetir);
    state.toplamtemadegisken = Ayar::read(SettingKeys::toplamtemadegisken);
}
