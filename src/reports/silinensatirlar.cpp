/*
 * Builds a tool window listing the sale lines that were deleted from a date-time range. All the
 * work happens in the constructor: it lays out the panel, reads once through baglanti(), fills the
 * grid and its footers, and places the window over its parent. A failed read takes the other
 * branch, which leaves the grid without rows and gives the reason. Nothing reads the range a
 * second time, so a later deletion shows only in a new window.
 */
#include "reports/silinensatirlar.h"

#include "common/datetimes.h"
#include "common/numbertext.h"
#include "data/database.h"
#include "grids/datagrid.h"
#include "reports/unreadfigures.h"
#include "widgets/fonts.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The order matches deletedLineColumns() and the values pushed for each row, so the three change
// together. Urun (3) and Toplam (5) also choose the footer cells.
enum Column { No, Tarih, Barkod, Urun, Adet, Toplam, DeletedAt, DeletedBy };

const QString momentSample = QStringLiteral("13.12.2024 14:05:09");
const ButtonColours closeColours{16514043, 8421631, 14737632, 255, 0};  // the report's red

std::vector<DataGridColumn> deletedLineColumns()
{
    using Form = DataGridColumn::NumberForm;
    return {
        DataGridColumn::number(QStringLiteral("NO"), QStringLiteral("no"), 60),
        DataGridColumn::dateTime(QStringLiteral("TARİHİ ve SAAT"), QStringLiteral("tarih"), 200)
            .wideEnoughFor(momentSample),
        DataGridColumn::text(QStringLiteral("BARKOD"), QStringLiteral("barkod"), 140)
            .wideEnoughFor(QStringLiteral("8690000000000")),
        DataGridColumn::text(QStringLiteral("ÜRÜN ADI"), QStringLiteral("urun"), 220).givingWay(),
        DataGridColumn::number(QStringLiteral("MİKTAR"), QStringLiteral("adet"), 90),
        DataGridColumn::number(QStringLiteral("TOPLAM"), QStringLiteral("toplam"), 130,
                               Form::Grouped, QStringLiteral(" TL.")),
        DataGridColumn::dateTime(QStringLiteral("SİLİNME ZAMANI"), QStringLiteral("deleted_at"),
                                 200)
            .wideEnoughFor(momentSample),
        DataGridColumn::text(QStringLiteral("SİLEN"), QStringLiteral("deleted_by"), 130),
    };
}

}  // namespace

silinensatirlar::silinensatirlar(const QDateTime &from, const QDateTime &to, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_grid(new DataGrid(this))
{
    setObjectName(QStringLiteral("silinensatirlar"));
    setWindowTitle(QStringLiteral("SİLİNEN SATIRLAR"));
    // Closing destroys the window, so it must be created with new, and a plain pointer to it
    // dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *panel = new TitledPanel(QStringLiteral("SİLİNEN SATIRLAR"), this);
    panel->setFont(sizedFont(panel->font(), 14));
    auto *range = new QLabel(DateTimes::range(from, to), panel);
    range->setObjectName(QStringLiteral("aralik"));
    range->setFont(sizedFont(range->font(), 16, true));
    // The grid was created in the initialiser list, before the panel existed, so it moves from the
    // window to the panel here.
    m_grid->setParent(panel);
    m_grid->setObjectName(QStringLiteral("silinenlerlistesi"));
    m_grid->setFont(sizedFont(m_grid->font(), 13));
    m_grid->setColumns(deletedLineColumns());
    m_grid->setFootersShown(true);
    auto *close = touchButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), closeColours, panel);
    connect(close, &GradientButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(range);
    panelLayout->addWidget(m_grid, 1);
    panelLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    Database &connection = baglanti();
    const DbResult<std::vector<DeletedSaleLine>> deleted =
        connection.deletedSaleLinesInRange(from, to);
    if (!deleted.ok) {
        // This footer text stays in the grid after the message box has been dismissed.
        m_grid->setFooterText(Urun, QStringLiteral("OKUNAMADI"));
        sayFiguresUnread(connection);
    } else {
        std::vector<QVariantList> rows;
        rows.reserve(deleted.value.size());
        Money sum;
        for (const DeletedSaleLine &kept : deleted.value) {
            const SaleLine &line = kept.line;
            rows.push_back({double(line.no), line.tarih, line.barkod, line.urun, line.adet,
                            line.toplam, kept.deletedAt, kept.deletedBy});
            // Each line becomes Money before it is added, so the sum does not gather the rounding
            // errors of doubles, where 0.1 + 0.2 is not exactly 0.3.
            sum += Money::fromNumber(line.toplam);
        }
        m_grid->setRows(std::move(rows));
        // The count comes from the result, because rows has just been moved from. An empty range
        // shows 0 SATIR.
        m_grid->setFooterText(Urun, QStringLiteral("%1 SATIR").arg(deleted.value.size()));
        m_grid->setFooterText(Toplam, NumberText::grouped(sum) + QStringLiteral(" TL."));
    }
    // Over the report, most of its size: the grid has the room of the report's own.
    const QRect report = parent->geometry();
    // The parent must not be null. The size is set before the move, which needs the new rect():
    // over a 1000 x 700 report at 0,0 the window becomes 900 x 630 and goes to 50,35.
    resize(report.size() * 0.9);
    move(report.center() - rect().center());
}
