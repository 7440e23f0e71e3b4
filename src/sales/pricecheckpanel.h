#pragma once

#include "data/records.h"
#include "widgets/titledpanel.h"

#include <QLineEdit>
#include <QString>

#include <functional>
#include <optional>

class Database;
class GradientButton;

// "FİYAT GÖR": a scanned product's name and price in large digits; the cart is not touched.
class PriceCheckPanel : public TitledPanel {
    Q_OBJECT
public:
    // How the sales screen looks a product up (from the server, or from the till's copy while
    // the server is away), and its connection, which names the server in a failure.
    using ProductLookUp = std::function<DbResult<std::optional<Product>>(const QString &barkod)>;
    PriceCheckPanel(Database &sales, ProductLookUp lookUp, QWidget *parent);
    void open();

    QLineEdit *fiyargorbarkodu;
    QLineEdit *fiyargorbarkodu2;
    QLineEdit *fiyargoradi;
    QLineEdit *fiyargorfiyati;
    GradientButton *fiyargorkapat;

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEnter();
    void onClose();
    Database &m_sales;
    ProductLookUp m_lookUp;
};
