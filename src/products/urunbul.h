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
// cannot be scanned. A double tap on a row hands the product over for what the finder was opened
// for and closes it: it is sold on the sales screen, or put into the quick-button panel.
//
// The rows are read again each time the window becomes active, so that products added meanwhile
// show; the filter texts stay and the list returns to its stored order. Reading is skipped when
// the table has not changed since the last read.
class urunbul : public QWidget {
    Q_OBJECT
public:
    // What a picked product is for, by the code the hidden `nereye` shows.
    enum class Pick { SellOnSalesScreen = 1, FillQuickButton = 2 };

    explicit urunbul(QWidget *parent = nullptr);

    // Shows the finder in front; a picked product then goes where `pick` says.
    void openFor(Pick pick);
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
    Pick m_pick = Pick::SellOnSalesScreen;

    TitledPanel *frame;
    QLabel *filterHint;
    DataGrid *productGrid;
    QLineEdit *nereye;
    GradientButton *closeButton;
};
