#pragma once

#include "data/database.h"
#include "products/backgroundwork.h"
#include "products/catalogueimport.h"

#include <QWidget>
#include <array>
#include <memory>

class GradientButton;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;
class RefusedRowsModel;
class TitledPanel;

// "ÜRÜN AKTAR": brings products in from a supplier's spreadsheet (CSV or .xlsx). The manager
// picks the file, sees its first rows and which column holds each field (guessed from the
// headers, changed by touch), and what the import would do: new products, updates of barcodes
// already there (or leaving them alone), and every refused row with its reason. AKTAR stores it
// all in one transaction; the refused rows can be saved as a file to fix and import again.
// Reading the file and working out what it would do run off the screen's thread, under a
// progress bar: the till stays responsive through a list of a million rows, AKTAR waits for
// the plan, and another file chosen meanwhile replaces the one being read.
class urunaktar : public QWidget {
    Q_OBJECT
public:
    explicit urunaktar(QWidget *parent = nullptr);

    // Starts reading the file; its preview and plan follow (planShown), or a message when it
    // cannot be read.
    void openFile(const QString &path);

Q_SIGNALS:
    void imported();  // products were added or changed
    void planShown();  // the plan of the file and the chosen columns is on screen

private:
    void chooseFile();
    void onFileRead(const QString &path, SheetRows sheet);
    // Works out the plan again from the chosen columns, off the screen's thread.
    void replan();
    void onPlanned(CatalogueImport::Plan made);
    void clearFile();
    void showPreview();
    void showPlan();
    void showWorking(const QString &what);
    void importPlan();
    void saveRefused();
    CatalogueImport::Columns chosenColumns() const;
    QStringList header() const;

    Database m_connection;
    TitledPanel *m_frame;
    QLabel *dosya;
    GradientButton *dosyasec;
    std::array<QComboBox *, CatalogueImport::FieldCount> sutun;
    QPushButton *guncelle;
    QPushButton *atla;
    QTableWidget *onizleme;
    QLabel *ozet;
    QProgressBar *ilerleme;
    QTableView *reddedilenler;
    RefusedRowsModel *m_refused;
    GradientButton *aktar;
    GradientButton *kaydet;
    GradientButton *kapat;

    BackgroundWork m_work;
    QString m_folder;  // where the file chooser opens
    QString m_path;    // the file shown, once read
    std::shared_ptr<const SheetRows> m_sheet;
    bool m_header = false;
    std::shared_ptr<const CatalogueImport::Plan> m_plan;  // none while it is worked out
};
