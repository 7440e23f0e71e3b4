#pragma once

#include "data/database.h"
#include "products/catalogueimport.h"

#include <QWidget>
#include <array>

class GradientButton;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TitledPanel;

// "ÜRÜN AKTAR": brings products in from a supplier's spreadsheet (CSV or .xlsx). The manager
// picks the file, sees its first rows and which column holds each field (guessed from the
// headers, changed by touch), and what the import would do: new products, updates of barcodes
// already there (or leaving them alone), and every refused row with its reason. AKTAR stores it
// all in one transaction; the refused rows can be saved as a file to fix and import again.
class urunaktar : public QWidget {
    Q_OBJECT
public:
    explicit urunaktar(QWidget *parent = nullptr);

    // Reads the file and shows its preview; false, with a message, when it cannot be read.
    bool openFile(const QString &path);

Q_SIGNALS:
    void imported();  // products were added or changed

private:
    void chooseFile();
    // Works out the plan again from the chosen columns and shows it.
    void replan();
    void showPreview();
    void showPlan();
    void importPlan();
    void saveRefused();
    CatalogueImport::Columns chosenColumns() const;

    Database m_connection;
    TitledPanel *m_frame;
    QLabel *dosya;
    GradientButton *dosyasec;
    std::array<QComboBox *, CatalogueImport::FieldCount> sutun;
    QPushButton *guncelle;
    QPushButton *atla;
    QTableWidget *onizleme;
    QLabel *ozet;
    QTableWidget *reddedilenler;
    GradientButton *aktar;
    GradientButton *kaydet;
    GradientButton *kapat;

    QString m_path;
    SheetRows m_sheet;
    bool m_header = false;
    CatalogueImport::Plan m_plan;
};
