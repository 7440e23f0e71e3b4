#pragma once

#include "data/database.h"
#include "sales/fontscaler.h"

#include <QWidget>
#include <optional>

class DataGrid;
class GradientButton;
class QLabel;
class QLineEdit;
class TitledPanel;

// The product finder: the catalogue in a grid with red filter cells, for a product whose barcode
// cannot be scanned. A double tap on a row hands the product to whoever opened the finder (the
// code in `nereye`) and closes it: "1" sells it on the sales screen, "2" puts it into the
// quick-button panel; any other code hands nothing over.
//
// The rows are read again each time the window becomes active, so that products added meanwhile
// show; the filter texts stay and the list returns to its stored order. Reading is skipped when
// the table has not changed since the last read.
class urunbul : public QWidget {
    Q_OBJECT
public:
    static inline const QString sellsOnSalesScreen = QStringLiteral("1");
    static inline const QString fillsQuickButton = QStringLiteral("2");

    explicit urunbul(QWidget *parent = nullptr);

    // Shows the finder in front; a choice then does what `callerCode` says.
    void openFor(const QString &callerCode);
    // Text from an on-screen keyboard for the filter cell touched last.
    void setTypedFilter(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void readRows();
    void onProductPicked();

    Database m_connection;
    std::optional<ProductsVersion> m_readVersion;
    FontScaler m_fonts;

    TitledPanel *frame;
    QLabel *filterHint;
    DataGrid *productGrid;
    QLineEdit *nereye;
    GradientButton *closeButton;
};
