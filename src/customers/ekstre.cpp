/*
 * Shows one customer's account statement in a maximized window and prints it on request. openFor()
 * reads the customer and the movements, keeps both in members and fills the heading and the grid
 * from them. onPrint() works from the same members without reading again, so the paper carries the
 * figures of the last successful opening.
 */
#include "customers/ekstre.h"

#include "common/numbertext.h"
#include "customers/customergrid.h"
#include "customers/statementtext.h"
#include "grids/datagrid.h"
#include "platform/platform.h"
#include "session/windowregistry.h"
#include "widgets/fonts.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace {
enum Column { Moment, What, Sold, Paid, Balance };

// Rows are plain value lists without field names, so openFor() has to push moment, text, sold,
// credited and balance in exactly this order, or amounts land under the wrong header.
std::vector<DataGridColumn> statementColumns()
{
    const auto money = [](const QString &header, const QString &field) {
        return DataGridColumn::number(header, field, 150, DataGridColumn::NumberForm::Grouped,
                                      QStringLiteral(" "));
    };
    return {DataGridColumn::dateTime(QStringLiteral("TARİH"), QStringLiteral("moment"), 230),
            DataGridColumn::text(QStringLiteral("İŞLEM"), QStringLiteral("what"), 260).givingWay(),
            money(QStringLiteral("BORÇ"), QStringLiteral("sold")),
            money(QStringLiteral("ÖDEME"), QStringLiteral("paid")),
            money(QStringLiteral("BAKİYE"), QStringLiteral("balance"))};
}

// An amount cell, empty where nothing moved.
double amountCell(Money amount)
{
    // NaN marks the empty cell, as a double has no other value to spare for "nothing". The balance
    // column does not pass through here, so a balance of zero still reaches the grid as 0.
    return amount == Money() ? std::nan("") : amount.toNumber();
}

constexpr ButtonColours printColours{16514043, 16776960, 14737632, 12632064, 0};
constexpr ButtonColours closeColours{12640511, 255, 12640511, 255, 0};
}  // namespace

ekstre::ekstre(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_connection(QStringLiteral("ekstre")),
      m_heading(new QLabel(this)),
      m_statementGrid(new DataGrid(this)),
      yazdir(touchButton(QStringLiteral("yazdir"), QStringLiteral("YAZDIR"), printColours, this)),
      kapat(touchButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), closeColours, this))
{
    setObjectName(QStringLiteral("ekstre"));
    setWindowTitle(QStringLiteral("Hesap ekstresi"));
    setWindowState(Qt::WindowMaximized);
    auto *frame = new TitledPanel(QStringLiteral("HESAP EKSTRESİ"), this);
    frame->setFont(sizedFont(frame->font(), 14, true));
    m_heading->setObjectName(QStringLiteral("musteribilgisi"));
    m_heading->setFont(sizedFont(m_heading->font(), 16, true));
    m_statementGrid->setObjectName(QStringLiteral("TDBGrid1"));
    m_statementGrid->setFont(sizedFont(m_statementGrid->font(), 14));
    m_statementGrid->setColumns(statementColumns());

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(yazdir);
    buttons->addStretch();
    buttons->addWidget(kapat);
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(m_heading);
    inner->addWidget(m_statementGrid, 1);
    inner->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(yazdir, &GradientButton::clicked, this, &ekstre::onPrint);
    connect(kapat, &GradientButton::clicked, this, &QWidget::close);
}

void ekstre::openFor(qint64 customerNo)
{
    const DbResult<std::optional<Customer>> customer = m_connection.customerByNo(customerNo);
    DbResult<std::vector<AccountMovement>> movements = m_connection.accountStatement(customerNo);
    // Members change only after both reads have worked and the customer was found, so the heading
    // and the movements cannot belong to different customers. Otherwise the earlier statement
    // stays and the window is not brought forward.
    if (!customer.ok || !movements.ok || !customer.value) {
        platform().information(m_connection.readFailure());
        return;
    }
    m_customer = *customer.value;
    m_movements = std::move(movements.value);
    // One arg() call fills all markers in a single pass; with chained calls a name containing "%2"
    // would be taken for a marker itself.
    m_heading->setText(QStringLiteral("%1   TEL: %2   LİMİT: %3   BAKİYE: %4")
                           .arg(m_customer.name, m_customer.phone,
                                CustomerGrid::limitText(m_customer.limit),
                                NumberText::grouped(m_customer.balance)));
    std::vector<QVariantList> rows;
    // A movement with 50 sold, nothing credited and a balance of 150 becomes its moment, its text,
    // 50, NaN and 150.
    for (const AccountMovement &movement : m_movements)
        rows.push_back({movement.moment, movementText(movement), amountCell(movement.sold),
                        amountCell(movement.credited()), movement.balance.toNumber()});
    m_statementGrid->setRows(std::move(rows));
    showInFront(*this);
}

void ekstre::onPrint()
{
    // The time is that of printing, while the account is as read by openFor(); later movements
    // need a new opening.
    if (!platform().printText(statementText(platform().now(), m_customer, m_movements)))
        platform().information(QStringLiteral("Ekstre yazdırılamadı."), Platform::defaultTitle(),
                               Platform::Icon::Warning);
}
