#pragma once

#include "data/database.h"

#include <QWidget>

class DataGrid;
class GradientButton;
class ProductEditor;
class QLabel;
class QLineEdit;
class TitledPanel;

// The product list "ÜRÜN LİSTESİ": every product in a grid with red filter cells, sorted by a
// header tap, with the buttons that add, change and delete products through the editor panel
// inside the window. It reads the table through a connection of its own.
class urunler : public QWidget {
    Q_OBJECT
public:
    explicit urunler(QWidget *parent = nullptr);

    // The actions behind EKLE, DÜZENLE and SİL once they may go on (the manager password gate
    // calls them too).
    void urunekle();
    // False when it stopped with a message (nothing chosen, or no product on the list); the
    // editor is then left as it was.
    bool urunduzenle();
    // Asks, then deletes the product of the recorded selection. False when it stopped because
    // nothing is chosen or the list shows no product.
    bool urunusil();

    // Reads the table again; the filter texts stay and are applied, the sort is dropped.
    void listeyiyenile();

    // Texts typed on an on-screen keyboard for the editor's boxes.
    void setTypedBarcode(const QString &text);
    void setTypedName(const QString &text);
    void setTypedPurchasePrice(const QString &text);
    void setTypedSalePrice(const QString &text);
    void setTypedStock(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onAdd();
    void onEdit();
    void onDelete();
    void onRowTouched();
    // Writes the product action waiting for the password gate and takes its session copy.
    static void recordPendingAction(const QString &code);
    // "Listede ürün  bulunmamaktadır" when the filter leaves no product on the list.
    bool refuseEmptyList();
    void placeEditor();

    Database m_connection;
    TitledPanel *m_frame;
    QLabel *Label1;
    DataGrid *TDBGrid1;
    QLineEdit *sutun2;
    GradientButton *kisiekleme2;
    GradientButton *duzenle2;
    GradientButton *kisisil2;
    GradientButton *excelekaydet;
    GradientButton *vkCommand4;
    ProductEditor *kisiekle2;
};
