#pragma once

#include "data/records.h"
#include "widgets/titledpanel.h"

#include <QString>
#include <optional>

class GradientButton;
class GroupChoice;
class KdvRateChoice;
class QCheckBox;
class QLabel;
class QLineEdit;

// The product editor `kisiekle2` inside the product list: one panel for adding a product
// ("EKLE") and for changing one ("DÜZENLE"); its title is its mode. It writes through the shared
// connection and tells the list when a product was stored.
class ProductEditor : public TitledPanel {
    Q_OBJECT
public:
    explicit ProductEditor(QWidget *parent = nullptr);

    // The on-screen keyboards' target code of the group box.
    static constexpr int groupKeyboardCode = 49;

    // Empty boxes, the barcode box usable and focused, the shop's KDV rate chosen, the shop's
    // groups offered.
    void openForAdd();
    // The product's values in the boxes, its KDV rate chosen and its group in the group box, the
    // barcode fixed; a save
    // changes the row with this product's `no`.
    void openForEdit(const Product &product);
    bool isEditing() const { return m_editedNo.has_value(); }

    // Text from an on-screen keyboard, taken as if typed into the box (the box's own key rules
    // decide what it accepts); the box gets the focus. Nothing happens while the panel is hidden
    // or the box is not usable.
    void setTypedBarcode(const QString &text);
    void setTypedName(const QString &text);
    void setTypedPurchasePrice(const QString &text);
    void setTypedSalePrice(const QString &text);
    void setTypedStock(const QString &text);
    void setTypedGroup(const QString &text);

    // The password question's check box, from the stored setting.
    void loadPasswordChoice();

    QLineEdit *barkod2;
    QLineEdit *urun2;
    QLineEdit *alis;
    QLineEdit *fiyat;
    QLineEdit *stok;
    QLabel *barkod2k;
    QLabel *urun2k;
    QLabel *alisk;
    QLabel *fiyatk;
    QLabel *stokk;
    KdvRateChoice *m_kdvChoice;
    GroupChoice *m_groupChoice;
    QCheckBox *doNotAskCheckBox;
    GradientButton *vazgec2;
    GradientButton *kaydet2;
    GradientButton *kayit;

Q_SIGNALS:
    // A product was added or changed: the list reads the table again.
    void saved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class SaveButton { Kaydet, KaydetVeKapat };
    enum class BarcodeCheck { Free, Taken, Unknown };  // Unknown: the look-up failed

    void setEditedNo(std::optional<qint64> no);
    void clearBoxes();
    // The shop's groups as they are stored now, for picking; none when they cannot be read.
    void offerShopGroups();
    // The checks both save buttons make first; false (with the message shown) when one fails.
    bool checkRequiredBoxes(SaveButton button);
    // KAYDET: checks, stores and opens for the next product; false when nothing was stored.
    bool onSave();
    void onSaveAndClose();
    void onCancel();
    void onBarcodeLeft();
    BarcodeCheck checkBarcode() const;
    // Empties and focuses the barcode box and says that the barcode is taken.
    void refuseTakenBarcode();
    bool onBoxKey(QLineEdit *box, const QKeyEvent *key);
    void upperCaseName();
    void take(QLineEdit *box, const QString &text, const QString &allowed);

    // Stores the boxes (and the rate) that differ from what the product was opened with; false
    // with the message shown when nothing was stored.
    bool storeEdit(const Product &typed);
    // The edited product as the boxes were filled, to tell which fields the manager changed.
    void rememberOpenedTexts(double stockSeen, int kdv, const QString &grup);

    std::optional<qint64> m_editedNo;
    struct {
        QString urun, alis, satis, stok;
        double stockSeen = 0;
        int kdv = usualKdvRate;
        QString grup;
    } m_opened;
};
