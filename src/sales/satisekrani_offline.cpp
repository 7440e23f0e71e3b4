// Selling while the shop's server cannot be reached: the till's own copy and store, the strip
// that says so, and the way back once the server answers.
#include "data/databaseplace.h"
#include "data/programfolder.h"
#include "platform/platform.h"
#include "sales/satisekrani.h"
#include "widgets/fonts.h"

#include <QDir>

namespace {
// How often an offline till asks the server whether it answers again: a connection attempt
// that holds nothing while it waits.
constexpr int catchUpIntervalMs = 3'000;
// How often a till between sales asks whether the catalogue changed (one small read).
constexpr int catalogueIntervalMs = 60'000;
// Waiting sales sent at one turn of the event loop once the server is back: the screen stays
// with the cashier while a long outage's sales go.
constexpr int sentPerTurn = 20;
}  // namespace

void satisekrani::buildTillStateStrip(QWidget *area)
{
    cevrimdisi = new QLabel(area);
    cevrimdisi->setObjectName(QStringLiteral("cevrimdisi"));
    cevrimdisi->setAlignment(Qt::AlignCenter);
    cevrimdisi->setAutoFillBackground(true);
    QPalette colours = cevrimdisi->palette();
    colours.setColor(QPalette::Window, QColor(0xB0, 0x00, 0x00));
    colours.setColor(QPalette::WindowText, Qt::white);
    cevrimdisi->setPalette(colours);
    cevrimdisi->setFont(sizedFont(cevrimdisi->font(), 14, true));
    cevrimdisi->hide();
}

void satisekrani::startTillStore()
{
    m_probe.reset();
    const DatabasePlace place = DatabasePlace::configured();
    if (place.kind == DatabasePlace::Kind::PostgreSQL) {
        m_probe = std::make_unique<ServerProbe>(place.connection);
        connect(m_probe.get(), &ServerProbe::answered, this, &satisekrani::onServerAnswered);
    }
    if (!m_catchUpTimer) {
        m_catchUpTimer = new QTimer(this);
        m_catchUpTimer->setInterval(catchUpIntervalMs);
        connect(m_catchUpTimer, &QTimer::timeout, this, &satisekrani::onCatchUpTick);
        m_catalogueTimer = new QTimer(this);
        m_catalogueTimer->setInterval(catalogueIntervalMs);
        connect(m_catalogueTimer, &QTimer::timeout, this,
                [this] { m_till->refreshCatalogueBetweenSales(); });
    }
    if (m_probe)
        m_catalogueTimer->start();
    else
        m_catalogueTimer->stop();
    if (m_till->copyUnusable())
        // Said once the screen is made, not while it is being made.
        QTimer::singleShot(0, this, [] {
            platform().information(
                QStringLiteral("BU KASANIN YEREL KOPYASI AÇILAMADI:\n%1\n\nSunucuya "
                               "ulaşılamazsa bu kasa satış yapamaz.")
                    .arg(QDir::toNativeSeparators(ProgramFolder::tillCopyFile())),
                Platform::defaultTitle(), Platform::Icon::Warning);
        });
    showTillState();
}

void satisekrani::showTillState()
{
    const TillState state = m_till->state();
    const int waiting = state.waitingSales;
    // Returns made offline wait behind the sales and are sent with them.
    const QString what = state.waitingReturns > 0
                             ? QStringLiteral("%1 SATIŞ, %2 İADE").arg(waiting).arg(state.waitingReturns)
                             : QStringLiteral("%1 SATIŞ").arg(waiting);
    const bool shown = state.offline || waiting > 0 || state.waitingReturns > 0;
    if (state.offline)
        cevrimdisi->setText(
            QStringLiteral("SUNUCUYA ULAŞILAMIYOR\n%1 BU KASADA BEKLİYOR").arg(what));
    else if (state.serverRefusedAWaitingSale)
        cevrimdisi->setText(
            QStringLiteral("SUNUCU BEKLEYEN BİR SATIŞI ALMADI\n%1 BU KASADA BEKLİYOR").arg(what));
    else if (shown)
        cevrimdisi->setText(QStringLiteral("%1 SUNUCUYA GÖNDERİLİYOR").arg(what));
    if (m_probe && shown && !m_catchUpTimer->isActive())
        m_catchUpTimer->start();
    if (!shown)
        m_catchUpTimer->stop();
    if (shown != cevrimdisi->isVisible()) {
        cevrimdisi->setVisible(shown);
        placeOverlays();
    }
}

void satisekrani::onCatchUpTick()
{
    if (m_probe)
        m_probe->start();
}

void satisekrani::onServerAnswered(bool reachable)
{
    // A till that logged in while the server was away opens the shared connection with it too,
    // for the back office.
    if (reachable && !baglanti().isOpen())
        baglantiac();
    if (reachable && m_till->catchUp(sentPerTurn)
        && (m_till->state().waitingSales > 0 || m_till->state().waitingReturns > 0)
        && !m_till->state().serverRefusedAWaitingSale)
        QTimer::singleShot(0, this, [this] { onServerAnswered(true); });
    showTillState();
}
