#pragma once

#include "data/database.h"
#include "users/passwordgate.h"

#include <QWidget>

class DataGrid;
class GradientButton;
class GroupBulkPanel;
class KdvBulkPanel;
class ProductEditor;
class QLabel;
class QLineEdit;
class TitledPanel;

// The product list "ÜRÜN LİSTESİ": every product in a grid with red filter cells, sorted by a
// header tap, with the buttons that add, change and delete products through the editor panel
// inside the window. It reads the table through a connection of its own. EKLE, DÜZENLE and SİL
// pass the manager password gate, whose prompt then runs the pending one; so does AKTAR, which
// brings products in from a spreadsheet (urunaktar), and KDV and REYON, which set the rate or the
// group of every product the list shows (after a filter) at once.
class urunler : public QWidget, public GatedActions {
    Q_OBJECT
public:
    explicit urunler(QWidget *parent = nullptr);

    // The actions behind EKLE, DÜZENLE and SİL once they may go on.
    void urunekle();
    // False when it stopped with a message (nothing chosen, or no product on the list); the
    // editor is then left as it was.
    bool urunduzenle();
    // The product of the last touched row (sutun2).
    std::optional<qint64> recordedProduct() const;
    // Asks, naming the product, then deletes product `no`. False when it stopped because the
    // list shows no product or hides the one last touched.
    bool urunusil(qint64 no);

    // Reads the table again; the filter texts stay and are applied, the sort is dropped.
    void listeyiyenile();

    // Texts typed on an on-screen keyboard for the editor's boxes.
    void setTypedBarcode(const QString &text);
    void setTypedName(const QString &text);
    void setTypedPurchasePrice(const QString &text);
    void setTypedSalePrice(const QString &text);
    void setTypedStock(const QString &text);
    void setTypedGroup(const QString &text);
    // Text from an on-screen keyboard for the group of every shown product.
    void setTypedGroupOfShown(const QString &text);
    // Text from an on-screen keyboard for the filter cell touched last.
    void setTypedFilter(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The actions the password prompt runs once the right password is typed.
    bool addAfterPassword() override;
    bool editAfterPassword() override;
    bool deleteAfterPassword() override;
    bool importAfterPassword() override;
    bool kdvAfterPassword() override;
    bool groupAfterPassword() override;

    void onAdd();
    void onEdit();
    void onDelete();
    void onImport();
    void openImport();
    void onKdv();
    void openKdvPanel();
    // Asks, then writes `rate` for every shown product and reads the list again.
    void onKdvChosen(int rate);
    void onGroup();
    void openGroupPanel();
    // Asks, then writes `group` (empty: none) for every shown product and reads the list again.
    void onGroupChosen(const QString &group);
    // The `no` of every product the list shows now.
    std::vector<qint64> shownProducts() const;
    void onRowTouched();
    // Whether the password prompt took the action over; it then carries it out itself.
    bool passedToPrompt();
    // "Listede ürün  bulunmamaktadır" when the filter leaves no product on the list.
    bool refuseEmptyList();
    // `message` when the product last touched is not shown (a filter hides it).
    bool refuseHiddenChoice(const QString &message);
    void placeEditor();
    void placeKdvPanel();
    // A panel over the right part of the list, under the headers: the filter cells stay in sight.
    void placeOverList(QWidget *panel, int minimumWidth);

    Database m_connection;
    TitledPanel *m_frame;
    QLabel *m_filterHint;
    DataGrid *m_productGrid;
    QLineEdit *sutun2;
    GradientButton *kisiekleme2;
    GradientButton *duzenle2;
    GradientButton *kisisil2;
    GradientButton *aktar2;
    GradientButton *excelekaydet;
    GradientButton *m_kdvButton;
    GradientButton *m_groupButton;
    GradientButton *m_closeButton;
    ProductEditor *kisiekle2;
    KdvBulkPanel *m_kdvPanel;
    GroupBulkPanel *m_groupPanel;
};
