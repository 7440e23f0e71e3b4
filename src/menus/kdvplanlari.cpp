/*
 * Lists the planned KDV rate changes and lets a manager add or remove one. openFresh prepares the
 * window and shows it; load fills the list widget and m_plans together, so a row number in one is
 * the index in the other. onAdd and onRemove first test the input against the till's own day, then
 * write through asSessionManager, which hands them the manager to act as. After a successful add
 * and after every attempted removal the list is read again, so it shows what the database holds
 * and not what the window assumes.
 */
#include "menus/kdvplanlari.h"

#include "data/database.h"
#include "menus/kdvplantext.h"
#include "menus/menu.h"
#include "platform/platform.h"
#include "session/focushandover.h"
#include "session/sessionmanager.h"
#include "session/windowregistry.h"
#include "widgets/fonts.h"
#include "widgets/gradientbutton.h"
#include "widgets/kdvratechoice.h"
#include "widgets/titledpanel.h"
#include "widgets/touchcalendar.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr ButtonColours red{16514043, 8421631, 14737632, 255, 0};
constexpr ButtonColours green{16514043, 8454016, 14737632, 49152, 0};

const QString notRead = QStringLiteral("KDV değişiklikleri okunamadı: veritabanına ulaşılamadı.");

QLabel *formLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setFont(sizedFont(label->font(), 14, true));
    return label;
}

// Warning suits refused input; the two failed writes pass Critical instead.
void say(const QString &text, Platform::Icon icon = Platform::Icon::Warning)
{
    platform().information(text, Platform::defaultTitle(), icon);
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here. m_frame
// has to stay declared before the widgets it parents, and m_newPlan before the date, the rates and
// the add button, or they would be given an uninitialised parent.
kdvplanlari::kdvplanlari(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_frame(new TitledPanel(QStringLiteral(" Planlanan KDV Oranı Değişiklikleri"), this)),
      m_planList(new QListWidget(m_frame)),
      m_removeButton(touchButton(QStringLiteral("plansil"), QStringLiteral("SEÇİLENİ SİL"), red,
                                 m_frame)),
      m_newPlan(new TitledPanel(QStringLiteral("YENİ DEĞİŞİKLİK"), m_frame)),
      m_fromDay(new QDateEdit(m_newPlan)),
      m_fromRate(new KdvRateChoice(m_newPlan)),
      m_toRate(new KdvRateChoice(m_newPlan)),
      m_addButton(touchButton(QStringLiteral("planekle"), QStringLiteral("EKLE"), green,
                              m_newPlan)),
      m_closeButton(touchButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), red, m_frame))
{
    setObjectName(QStringLiteral("kdvplanlari"));
    setWindowTitle(QStringLiteral("KDV Oranı Değişiklikleri"));
    setWindowState(Qt::WindowMaximized);
    m_frame->setObjectName(QStringLiteral("vkFrame1"));
    m_frame->setFont(sizedFont(m_frame->font(), 16));
    m_newPlan->setObjectName(QStringLiteral("yeniplan"));
    m_newPlan->setFont(sizedFont(m_newPlan->font(), 14));

    m_planList->setObjectName(QStringLiteral("planlar"));
    m_planList->setFont(sizedFont(m_planList->font(), 18, true));
    m_planList->setSpacing(6);
    m_planList->setMinimumHeight(180);

    m_fromDay->setObjectName(QStringLiteral("yururluk"));
    // A QDateEdit has a calendar widget only while its popup is on, so this comes before
    // makeCalendarTouchSized.
    m_fromDay->setCalendarPopup(true);
    m_fromDay->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_fromDay->setFont(sizedFont(m_fromDay->font(), 18, true));
    m_fromDay->setMinimumSize(220, 52);
    makeCalendarTouchSized(*m_fromDay);
    // Two choices in one window: their own names tell them apart, the buttons inside keep
    // theirs.
    m_fromRate->setObjectName(QStringLiteral("eskioran"));
    m_toRate->setObjectName(QStringLiteral("yenioran"));

    auto *form = new QGridLayout(m_newPlan);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    form->addWidget(formLabel(QStringLiteral("Başlayacağı gün"), m_newPlan), 0, 0);
    form->addWidget(m_fromDay, 0, 1, Qt::AlignLeft);
    form->addWidget(formLabel(QStringLiteral("Şimdiki oran"), m_newPlan), 1, 0);
    form->addWidget(m_fromRate, 1, 1);
    form->addWidget(formLabel(QStringLiteral("Yeni oran"), m_newPlan), 2, 0);
    form->addWidget(m_toRate, 2, 1);
    form->addWidget(m_addButton, 3, 1, Qt::AlignRight);
    m_addButton->setMinimumWidth(200);

    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(m_removeButton);
    listButtons->addStretch(1);
    listButtons->addWidget(m_closeButton);
    m_removeButton->setMinimumWidth(200);
    m_closeButton->setMinimumWidth(200);

    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setSpacing(12);
    // The stretch of 1 gives spare height to the list, while the form below keeps its own.
    frameLayout->addWidget(m_planList, 1);
    frameLayout->addWidget(m_newPlan);
    frameLayout->addLayout(listButtons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    connect(m_addButton, &GradientButton::clicked, this, &kdvplanlari::onAdd);
    connect(m_removeButton, &GradientButton::clicked, this, &kdvplanlari::onRemove);
    // Goes through closeEvent, like the title bar's button, so the focus is handed on either way.
    connect(m_closeButton, &GradientButton::clicked, this, &QWidget::close);
}

// Tomorrow is the earliest day onAdd accepts: opened on 31.12.2026, the form proposes 01.01.2027.
// A failed read is reported by load, and the form is still reset and shown.
void kdvplanlari::openFresh()
{
    load();
    m_fromDay->setDate(today().addDays(1));
    m_fromRate->clear();
    m_toRate->clear();
    showInFront(*this);
}

// Asked of the platform's clock on each call, so a window left open past midnight judges by the
// new day.
QDate kdvplanlari::today() const
{
    return platform().now().date();
}

// Both lists are emptied before the read. When it fails they stay empty together, and onRemove
// then finds no current row instead of an outdated plan.
void kdvplanlari::load()
{
    m_planList->clear();
    m_plans.clear();
    const DbResult<std::vector<KdvPlan>> plans = baglanti().kdvPlans();
    if (!plans.ok) {
        say(notRead);
        return;
    }
    m_plans = plans.value;
    for (const KdvPlan &plan : m_plans)
        m_planList->addItem(KdvPlanText::line(plan, today()));
}

void kdvplanlari::onAdd()
{
    const QDate from = m_fromDay->date();
    const std::optional<int> fromRate = m_fromRate->rate();
    const std::optional<int> toRate = m_toRate->rate();
    // The day itself is refused too: on 10.07.2027 the first accepted day is 11.07.2027.
    if (from <= today()) {
        say(QStringLiteral("Değişikliğin başlayacağı gün bugünden sonra olmalı."));
        return;
    }
    // Has to come before the comparison below, which dereferences both optionals.
    if (!fromRate || !toRate) {
        say(QStringLiteral("Şimdiki ve yeni KDV oranını seçin."));
        return;
    }
    if (*fromRate == *toRate) {
        say(QStringLiteral("Yeni oran şimdiki orandan farklı olmalı."));
        return;
    }
    // On failure the form keeps its day and rates, so the manager can try again without choosing
    // them anew.
    if (!asSessionManager([&](const ActingManager &by) {
            return baglanti().planKdvChange(from, *fromRate, *toRate, by);
        })) {
        say(QStringLiteral("Değişiklik kaydedilemedi."), Platform::Icon::Critical);
        return;
    }
    // Only the rates are emptied; the day stays, ready for another change that starts on the same
    // day.
    m_fromRate->clear();
    m_toRate->clear();
    load();
}

void kdvplanlari::onRemove()
{
    const int row = m_planList->currentRow();
    // A list widget can have a current row that is not selected, so the row alone doesn't prove a
    // choice. The range test comes first because currentItem() is null when there is no current
    // row.
    if (row < 0 || row >= int(m_plans.size()) || !m_planList->currentItem()->isSelected()) {
        say(QStringLiteral("Silinecek değişikliği listeden seçin."));
        return;
    }
    // A copy, so the question and the removal concern the same plan whatever becomes of m_plans
    // meanwhile.
    const KdvPlan plan = m_plans[std::size_t(row)];
    if (plan.from <= today()) {
        say(QStringLiteral("Yürürlüğe girmiş bir değişiklik silinemez."));
        return;
    }
    if (!platform().askYesNo(KdvPlanText::line(plan, today())
                                 + QStringLiteral("\nBu değişiklik silinsin mi?"),
                             Platform::defaultTitle(), Platform::Icon::Question,
                             Platform::Button::No))
        return;
    // Kept outside the lambda because two answers are needed: ok tells whether the database call
    // worked, value whether the plan was really removed. The lambda returns only ok, so a plan
    // that was already gone doesn't count as a failed call.
    DbResult<bool> removed;
    asSessionManager([&](const ActingManager &by) {
        removed = baglanti().removeKdvPlan(plan.no, by);
        return removed.ok;
    });
    if (!removed.ok)
        say(QStringLiteral("Değişiklik silinemedi."), Platform::Icon::Critical);
    else if (!removed.value)
        // Another till took it away, or its day came while the question was open.
        say(QStringLiteral("Bu değişiklik artık silinemez: yürürlüğe girmiş ya da silinmiş."));
    // Runs after a failure as well, so a plan that can no longer be removed is shown as it now
    // stands.
    load();
}

void kdvplanlari::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The menu takes over only if it exists and is still visible; otherwise the sales screen's
    // barcode field gets the focus. The early return keeps the second from taking it from the
    // first.
    if (menu *mainMenu = windows().existing<menu>(); mainMenu && mainMenu->isVisible()) {
        mainMenu->activateWindow();
        return;
    }
    focusSalesBarcode();
}
