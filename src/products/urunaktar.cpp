/*
 * Imports products from a spreadsheet in two background steps, each ending in a callback.
 * openFile() has the file read, and onFileRead() keeps the sheet, guesses the columns and calls
 * replan(); that reads the catalogue and has a plan made, which onPlanned() stores and shows. A
 * changed column or option goes through replan() again. importPlan() and saveRefused() work from
 * m_plan alone, so it is reset whenever the file or the choices behind it change, and showPlan()
 * sets the summary, the refused list and the buttons from the present state.
 */
#include "products/urunaktar.h"

#include "common/numbertext.h"
#include "data/databaseplace.h"
#include "platform/platform.h"
#include "platform/savefile.h"
#include "products/listbutton.h"
#include "products/refusedrowsmodel.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace CatalogueImport;

namespace {
const QString title = QStringLiteral("ÜRÜN AKTAR");
const QString noColumn = QStringLiteral("(yok)");
constexpr int previewRows = 8;
constexpr int fingerHeight = 48;

// Serves the preview's QTableWidget as well as the refused rows' QTableView, so both look alike.
// Neither can be edited or selected from: they only show what was read.
template <class Table>
Table *table(const QString &name, QWidget *parent)
{
    auto *made = new Table(parent);
    made->setObjectName(name);
    made->setEditTriggers(QAbstractItemView::NoEditTriggers);
    made->setSelectionMode(QAbstractItemView::NoSelection);
    made->verticalHeader()->setDefaultSectionSize(36);
    made->horizontalHeader()->setMinimumHeight(36);
    QFont font = made->font();
    font.setPointSize(12);
    made->setFont(font);
    return made;
}

void say(const QString &text, Platform::Icon icon = Platform::Icon::None)
{
    platform().information(text, Platform::defaultTitle(), icon);
}

// "Sütun 3: Satış Fiyatı", so that a column can be chosen by its header or by its place.
QString columnCaption(int column, const QString &header)
{
    // Columns count from 0 in the code and from 1 on the screen: column 2 with a blank header
    // reads "Sütun 3".
    const QString place = QStringLiteral("Sütun %1").arg(column + 1);
    return header.trimmed().isEmpty() ? place : place + QStringLiteral(": ") + header.trimmed();
}
}  // namespace

// Most controls take m_frame as their parent in the initializer list. Members are initialized in
// the order the class declares them, not in the order written here, so m_frame has to stay
// declared before those controls.
urunaktar::urunaktar(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_connection(QStringLiteral("urunaktar")),
      m_frame(new TitledPanel(title, this)),
      dosya(new QLabel(m_frame)),
      dosyasec(listButton(QStringLiteral("dosyasec"), QStringLiteral("DOSYA SEÇ"),
                          QStringLiteral("Ürünlerin olduğu dosyayı seçer"),
                          {16514043, 8454143, 14737632, 32896, 0}, m_frame)),
      guncelle(new QPushButton(QStringLiteral("VAR OLANLARI GÜNCELLE"), m_frame)),
      atla(new QPushButton(QStringLiteral("VAR OLANLARA DOKUNMA"), m_frame)),
      onizleme(table<QTableWidget>(QStringLiteral("onizleme"), m_frame)),
      ozet(new QLabel(m_frame)),
      ilerleme(new QProgressBar(m_frame)),
      reddedilenler(table<QTableView>(QStringLiteral("reddedilenler"), m_frame)),
      m_refused(new RefusedRowsModel(this)),
      aktar(listButton(QStringLiteral("aktar"), QStringLiteral("AKTAR"),
                       QStringLiteral("Ürünleri kaydeder"),
                       {16514043, 8454016, 14737632, 49152, 0}, m_frame)),
      kaydet(listButton(QStringLiteral("kaydet"), QStringLiteral("REDDEDİLENLERİ KAYDET"),
                        QStringLiteral("Reddedilen satırları düzeltmek için bir dosyaya yazar"),
                        {16514043, 16776960, 14737632, 12632064, 0}, m_frame)),
      kapat(listButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), QString(),
                       {16514043, 8421631, 14737632, 255, 0}, m_frame))
{
    setObjectName(QStringLiteral("urunaktar"));
    setWindowTitle(title);
    m_frame->setObjectName(QStringLiteral("vkFrame1"));
    QFont frameFont = m_frame->font();
    frameFont.setPointSize(14);
    m_frame->setFont(frameFont);
    dosya->setObjectName(QStringLiteral("dosya"));
    dosya->setWordWrap(true);
    ozet->setObjectName(QStringLiteral("ozet"));
    ozet->setWordWrap(true);
    QFont bold = ozet->font();
    bold.setBold(true);
    ozet->setFont(bold);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(dosya, 1);
    fileRow->addWidget(dosyasec);

    auto *columns = new QGridLayout;
    // Each field gets one grid column, its name above its box. The field's number is also the
    // box's place in `sutun` and the end of its object name, as in sutun_0, so the three stay in
    // step.
    for (int field = 0; field < FieldCount; ++field) {
        auto *name = new QLabel(fieldName(Field(field)), m_frame);
        auto *choice = new QComboBox(m_frame);
        choice->setObjectName(QStringLiteral("sutun_%1").arg(field));
        choice->setMinimumHeight(fingerHeight);
        // The list that drops down has rows a finger can hit.
        auto *list = new QListView(choice);
        list->setStyleSheet(QStringLiteral("QListView::item { min-height: %1px; }").arg(fingerHeight));
        choice->setView(list);
        sutun[size_t(field)] = choice;
        columns->addWidget(name, 0, field);
        columns->addWidget(choice, 1, field);
        // activated comes only from the user's own choice. Filling or clearing the boxes in code
        // therefore starts no plan; onFileRead() calls replan() once, after the last box is set.
        connect(choice, &QComboBox::activated, this, &urunaktar::replan);
    }

    // A button group is exclusive by default, so checking one option unchecks the other and
    // replan() needs to look at `guncelle` alone.
    auto *choices = new QButtonGroup(this);
    for (QPushButton *option : {guncelle, atla}) {
        option->setCheckable(true);
        option->setMinimumHeight(fingerHeight);
        // The choice in force reads at arm's length: white on green.
        QFont boldFont = option->font();
        boldFont.setBold(true);
        option->setFont(boldFont);
        option->setStyleSheet(QStringLiteral("QPushButton { padding: 0 12px; }"
                                             "QPushButton:checked { background: #3cb043; color: white; }"));
        choices->addButton(option);
    }
    guncelle->setObjectName(QStringLiteral("guncelle"));
    atla->setObjectName(QStringLiteral("atla"));
    guncelle->setChecked(true);
    auto *existingRow = new QHBoxLayout;
    existingRow->addWidget(new QLabel(QStringLiteral("Barkodu listede olan ürünler:"), m_frame));
    existingRow->addWidget(guncelle);
    existingRow->addWidget(atla);
    existingRow->addStretch();
    connect(choices, &QButtonGroup::buttonClicked, this, &urunaktar::replan);

    ilerleme->setObjectName(QStringLiteral("ilerleme"));
    ilerleme->setMinimumHeight(fingerHeight / 2);
    ilerleme->hide();
    connect(&m_work, &BackgroundWork::progressed, ilerleme, &QProgressBar::setValue);

    reddedilenler->setModel(m_refused);
    reddedilenler->horizontalHeader()->setStretchLastSection(true);
    reddedilenler->verticalHeader()->hide();  // SATIR names the file's row

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (GradientButton *each : {aktar, kaydet, kapat})
        buttons->addWidget(each);

    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->addLayout(fileRow);
    frameLayout->addLayout(columns);
    frameLayout->addLayout(existingRow);
    // The preview and the refused rows share the spare height 3 to 2; the other parts keep the
    // height they need.
    frameLayout->addWidget(onizleme, 3);
    frameLayout->addWidget(ozet);
    frameLayout->addWidget(ilerleme);
    frameLayout->addWidget(reddedilenler, 2);
    frameLayout->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    connect(dosyasec, &GradientButton::clicked, this, &urunaktar::chooseFile);
    connect(aktar, &GradientButton::clicked, this, &urunaktar::importPlan);
    connect(kaydet, &GradientButton::clicked, this, &urunaktar::saveRefused);
    connect(kapat, &GradientButton::clicked, this, &QWidget::close);

    // Comes after the whole layout is built, because it uses the column boxes, the preview, the
    // refused list and the buttons.
    clearFile();
    resize(1024, 768);
    setWindowState(Qt::WindowMaximized);
}

void urunaktar::chooseFile()
{
    // The dialog starts in the folder of the file opened last in this window, or in the documents
    // folder the first time. A cancelled dialog leaves the present file and plan as they are.
    const QString folder = m_folder.isEmpty() ? platform().documentsFolder() : m_folder;
    if (const std::optional<QString> chosen = platform().chooseFileToOpen(
            title, folder, QStringLiteral("Tablolar (*.csv *.txt *.xlsx);;Bütün dosyalar (*)")))
        openFile(*chosen);
}

void urunaktar::openFile(const QString &path)
{
    m_folder = QFileInfo(path).path();
    // The order matters: clearFile() puts its prompt into `dosya` and hides the progress bar, so
    // the path and the working message have to follow it. m_path stays empty until the file has
    // been read.
    clearFile();
    dosya->setText(QDir::toNativeSeparators(path));
    showWorking(QStringLiteral("Dosya okunuyor..."));
    m_work.start([path](const WorkProgress &progress) { return readSpreadsheet(path, progress); },
                 [this, path](SheetRows sheet) { onFileRead(path, std::move(sheet)); });
}

// The window as it opens: no file, no columns, no plan.
void urunaktar::clearFile()
{
    m_path.clear();
    m_sheet.reset();
    m_plan.reset();
    m_header = false;
    for (QComboBox *choice : sutun) {
        choice->clear();
        choice->setEnabled(false);
    }
    onizleme->clear();
    onizleme->setRowCount(0);
    onizleme->setColumnCount(0);
    dosya->setText(QStringLiteral("Ürünlerin olduğu CSV ya da Excel (.xlsx) dosyasını seçin."));
    // With m_path empty and no plan, this blanks the summary, empties the refused list and
    // disables AKTAR and the button that saves refused rows.
    showPlan();
}

void urunaktar::onFileRead(const QString &path, SheetRows sheet)
{
    // A file that could not be read leaves the window as it was before any file, with the prompt
    // back in place of the path.
    if (!sheet.problem.isEmpty()) {
        clearFile();
        say(QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + sheet.problem, Platform::Icon::Warning);
        return;
    }
    // m_path and m_sheet are set together here and cleared together in clearFile(), so a path that
    // is not empty means there is a sheet.
    m_path = path;
    m_sheet = std::make_shared<const SheetRows>(std::move(sheet));
    const QStringList first = m_sheet->rows.row(0);
    m_header = isHeader(first);
    // Without a header row the guess gets an empty list, so that a product's own values are not
    // taken for column names.
    const Columns guessed = guessColumns(m_header ? first : QStringList());
    const int width = int(m_sheet->rows.width());
    for (int field = 0; field < FieldCount; ++field) {
        QComboBox *choice = sutun[size_t(field)];
        choice->addItem(noColumn, -1);
        // The boxes offer as many columns as the longest row has, even where the header row is
        // shorter; value() then gives an empty header and the caption is the place alone.
        for (int column = 0; column < width; ++column)
            choice->addItem(columnCaption(column, m_header ? first.value(column) : QString()), column);
        // The box is set by the column number stored with each entry, not by its place in the
        // list: -1 finds "(yok)" at the top, and column 2 finds the fourth entry.
        choice->setCurrentIndex(choice->findData(guessed[size_t(field)]));
        choice->setEnabled(true);
    }
    showPreview();
    replan();
}

Columns urunaktar::chosenColumns() const
{
    Columns columns;
    // Gives -1 for "(yok)". An emptied box would read as 0, which is a real column, so callers
    // test m_sheet or m_path before they trust the result.
    for (int field = 0; field < FieldCount; ++field)
        columns[size_t(field)] = sutun[size_t(field)]->currentData().toInt();
    return columns;
}

QStringList urunaktar::header() const
{
    return m_sheet && m_header ? m_sheet->rows.row(0) : QStringList();
}

void urunaktar::showPreview()
{
    const QStringList captionsFrom = header();
    const SheetCells &rows = m_sheet->rows;
    const int first = m_header ? 1 : 0;
    // Counts the rows below the header, 8 at most and never below 0: a file of 5 rows with a
    // header shows 4, one of 20 rows shows 8, and a header alone shows none.
    const int shown = std::max(0, std::min(previewRows, int(rows.rowCount()) - first));
    // Only the header and the rows shown set the preview's width. A longer row further down does
    // not widen it, though its columns are offered in the boxes.
    int width = int(captionsFrom.size());
    for (int row = first; row < first + shown; ++row)
        width = std::max(width, int(rows.cellsIn(row)));
    onizleme->clear();
    onizleme->setRowCount(shown);
    onizleme->setColumnCount(width);
    QStringList captions;
    for (int column = 0; column < width; ++column)
        captions << columnCaption(column, captionsFrom.value(column));
    onizleme->setHorizontalHeaderLabels(captions);
    QStringList rowNumbers;
    for (int row = 0; row < shown; ++row) {
        // The number is the row's place in the file, counted from 1: below a header the first row
        // shown is 2, which matches the numbers in the refused list.
        rowNumbers << NumberText::count(first + row + 1);
        const QStringList cells = rows.row(first + row);
        for (int column = 0; column < cells.size(); ++column)
            onizleme->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    onizleme->setVerticalHeaderLabels(rowNumbers);
    onizleme->resizeColumnsToContents();
}

void urunaktar::replan()
{
    // This test has to come before m_work.stop(). The two option buttons stay usable while a file
    // is read, and a click on one must not end the reading; onFileRead() takes up the option then
    // in force.
    if (!m_sheet)
        return;  // the plan follows the file being read
    // Work on an earlier plan is stopped and the old plan dropped first, so that nothing planned
    // from other choices can be imported if this method returns early.
    m_work.stop();
    m_plan.reset();
    const Columns columns = chosenColumns();
    // Without a barcode column no plan is made; showPlan() asks for the column and leaves both
    // plan buttons disabled.
    if (columns[Barcode] < 0) {
        showPlan();
        return;
    }
    // The catalogue is read here: the connection belongs to this thread.
    DbResult<std::vector<Product>> products = m_connection.productList();
    if (!products.ok) {
        showPlan();
        say(m_connection.readFailure(), Platform::Icon::Critical);
        return;
    }
    showWorking(QStringLiteral("Satırlar inceleniyor..."));
    // The work gets its own copies: the options and the rate are read now, on the window's side,
    // and no widget is touched later. Sharing the sheet keeps it alive even if clearFile() lets go
    // of it meanwhile.
    m_work.start(
        [sheet = m_sheet, columns, header = m_header, catalogue = std::move(products.value),
         choice = guncelle->isChecked() ? Existing::Update : Existing::Skip,
         rate = DatabasePlace::configured().defaultKdv](const WorkProgress &progress) {
            return plan(sheet->rows, columns, header, catalogue, choice, rate, progress);
        },
        [this](Plan made) { onPlanned(std::move(made)); });
}

void urunaktar::onPlanned(Plan made)
{
    m_plan = std::make_shared<const Plan>(std::move(made));
    showPlan();
    // Comes only when a plan was made, not when the barcode column is missing or the catalogue
    // could not be read.
    Q_EMIT planShown();
}

// What is being done, with its progress bar; AKTAR and the refused rows wait for the plan.
void urunaktar::showWorking(const QString &what)
{
    // Both callers have reset m_plan by now, so this disables the two plan buttons and empties the
    // refused list. It also hides the bar, which is why the bar is shown again at the end.
    showPlan();
    ozet->setText(what);
    ilerleme->setValue(0);
    ilerleme->show();
}

void urunaktar::showPlan()
{
    ilerleme->hide();
    // The order of the tests matters: the columns mean something only once a file is there, and
    // the counts only once a barcode column is chosen. When none of the cases fits, the summary
    // keeps its text, which showWorking() then replaces.
    if (m_path.isEmpty())
        ozet->setText(QString());
    else if (chosenColumns()[Barcode] < 0)
        ozet->setText(QStringLiteral("Barkodun olduğu sütunu seçin."));
    else if (m_plan)
        ozet->setText(QStringLiteral("%1 yeni ürün, %2 güncellenecek ürün, %3 dokunulmayacak ürün, "
                                     "%4 reddedilen satır")
                          .arg(NumberText::count(qint64(m_plan->added.size())),
                               NumberText::count(qint64(m_plan->updated.size())),
                               NumberText::count(m_plan->unchanged),
                               NumberText::count(qint64(m_plan->refused.size()))));
    m_refused->show(m_sheet, m_plan);
    reddedilenler->resizeColumnToContents(RefusedRowsModel::Row);
    reddedilenler->resizeColumnToContents(RefusedRowsModel::Reason);
    // A plan that neither adds nor updates a product has nothing to store, so AKTAR stays disabled
    // even when the plan counts untouched products. importPlan() repeats this condition.
    aktar->setEnabled(m_plan && (!m_plan->added.empty() || !m_plan->updated.empty()));
    kaydet->setEnabled(m_plan && !m_plan->refused.empty());
}

void urunaktar::importPlan()
{
    if (!m_plan || (m_plan->added.empty() && m_plan->updated.empty()))
        return;
    // The plan stays the same through the question and the writing: a new one starts only after.
    const std::shared_ptr<const Plan> plan = m_plan;
    const QString question =
        QStringLiteral("%1 yeni ürün eklenecek, %2 ürün güncellenecek. Devam edilsin mi?")
            .arg(NumberText::count(qint64(plan->added.size())),
                 NumberText::count(qint64(plan->updated.size())));
    if (!platform().askYesNo(question, Platform::defaultTitle(), Platform::Icon::Question,
                             Platform::Button::No))
        return;
    // The figures in the success message are the plan's own, the same ones the question showed;
    // importProducts() returns only an outcome.
    switch (m_connection.importProducts(plan->added, plan->updated)) {
    case Database::ImportOutcome::Stored:
        say(QStringLiteral("%1 ürün eklendi, %2 ürün güncellendi.")
                .arg(NumberText::count(qint64(plan->added.size())),
                     NumberText::count(qint64(plan->updated.size()))));
        Q_EMIT imported();
        break;
    case Database::ImportOutcome::CatalogueChanged:
        say(QStringLiteral("Ürünler bu arada değişti (bir satış ya da başka bir kasa). Hiçbir şey "
                           "kaydedilmedi; yeni duruma bakıp yeniden AKTAR'a basın."),
            Platform::Icon::Warning);
        break;
    case Database::ImportOutcome::Failed:
        say(QStringLiteral("Ürünler kaydedilemedi; hiçbir şey değişmedi."), Platform::Icon::Critical);
        break;
    }
    // The catalogue is read again after every outcome. After a stored import the products just
    // added count as existing ones; after a changed catalogue this makes the new plan that the
    // message asks the user to look at. Answering no to the question returns earlier and keeps the
    // plan.
    replan();
}

void urunaktar::saveRefused()
{
    if (!m_plan || m_plan->refused.empty())
        return;
    // completeBaseName() drops only the last ending: "fiyat.yeni.xlsx" gives
    // "fiyat.yeni-reddedilenler.csv".
    const QFileInfo source(m_path);
    const QString name = source.completeBaseName() + QStringLiteral("-reddedilenler.csv");
    const QByteArray content = refusedRowsCsv(m_plan->refused, m_sheet->rows, header());
    // Beside the file (a USB stick, usually); in the documents folder when that cannot be written.
    QString reason;
    for (const QString &folder : {source.path(), platform().documentsFolder()}) {
        const QString path = QDir(folder).filePath(name);
        // The first folder that takes the file ends the search, so at most one copy is written. A
        // failure in the first folder is not reported by itself, since the second may still work.
        if (saveFileAtomically(path, content, &reason)) {
            say(QStringLiteral("Reddedilen satırlar kaydedildi:\n") + QDir::toNativeSeparators(path));
            return;
        }
    }
    // Reached only when both folders failed; `reason` is shared by the two attempts.
    say(QStringLiteral("Reddedilen satırlar kaydedilemedi: ") + reason, Platform::Icon::Critical);
}
