#include "products/catalogueimport.h"

#include "common/money.h"
#include "common/numbertext.h"
#include "common/turkish.h"
#include "data/barcodes.h"
#include "data/programfolder.h"
#include "products/csvreader.h"
#include "products/xlsxreader.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace CatalogueImport {
namespace {
constexpr qint64 largestFile = 200 * 1024 * 1024;

// A header's letters without case, Turkish marks, blanks or signs: "Satış Fiyatı" -> SATISFIYATI.
QString headerKey(const QString &text)
{
    static const QString turkish = QStringLiteral("ÇĞİÖŞÜI");
    static const QString plain = QStringLiteral("CGIOSUI");
    QString key;
    // The table below holds capitals alone, so the text is upper-cased before the look-up; blanks
    // and signs then fall out at the letter test.
    for (QChar c : turkishUpper(text.trimmed())) {
        if (const qsizetype at = turkish.indexOf(c); at >= 0)
            c = plain.at(at);
        if (c.isLetterOrNumber())
            key += c;
    }
    return key;
}

const std::array<QStringList, FieldCount> &headerKeys()
{
    static const std::array<QStringList, FieldCount> keys = {{
        {QStringLiteral("BARKOD"), QStringLiteral("BARKODNO"), QStringLiteral("BARCODE"),
         QStringLiteral("EAN"), QStringLiteral("GTIN")},
        {QStringLiteral("URUN"), QStringLiteral("URUNADI"), QStringLiteral("URUNISMI"),
         QStringLiteral("AD"), QStringLiteral("ADI"), QStringLiteral("ISIM"), QStringLiteral("STOKADI"),
         QStringLiteral("MALZEMEADI"), QStringLiteral("ACIKLAMA"), QStringLiteral("NAME")},
        {QStringLiteral("ALIS"), QStringLiteral("ALISFIYAT"), QStringLiteral("ALISFIYATI"),
         QStringLiteral("MALIYET"), QStringLiteral("COST"), QStringLiteral("PURCHASEPRICE")},
        {QStringLiteral("SATIS"), QStringLiteral("SATISFIYAT"), QStringLiteral("SATISFIYATI"),
         QStringLiteral("FIYAT"), QStringLiteral("FIYATI"), QStringLiteral("PERAKENDEFIYAT"),
         QStringLiteral("PERAKENDEFIYATI"), QStringLiteral("ETIKETFIYATI"), QStringLiteral("PRICE")},
        {QStringLiteral("STOK"), QStringLiteral("STOKMIKTARI"), QStringLiteral("MIKTAR"),
         QStringLiteral("ADET"), QStringLiteral("STOCK"), QStringLiteral("QUANTITY")},
        {QStringLiteral("KDV"), QStringLiteral("KDVORANI"), QStringLiteral("KDVORAN"),
         QStringLiteral("VERGI"), QStringLiteral("VERGIORANI"), QStringLiteral("VAT")},
        {QStringLiteral("REYON"), QStringLiteral("KATEGORI"), QStringLiteral("GRUP"),
         QStringLiteral("URUNGRUBU")},
    }};
    return keys;
}

// A spreadsheet's number in the form NumberText reads ("1.234,5"). Either sign may be the
// decimal one: with both, the last; a lone comma; a lone point (a workbook's stored "3.75"),
// unless several group thousands. Exponents ("1E-3") are no number here.
std::optional<QString> numberText(QString text)
{
    // Blanks may group thousands, the no-break space included: "1 234,5" goes on as "1234,5".
    text.remove(QChar(u' ')).remove(QChar(0x00A0));
    // Asks for at least one digit and allows a minus at the front alone, so "-" and "," are
    // refused.
    static const QRegularExpression shape(QStringLiteral("^-?[0-9.,]*[0-9][0-9.,]*$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    // The last position of each sign is enough to tell which one is the decimal sign when both
    // occur.
    const qsizetype comma = text.lastIndexOf(u',');
    const qsizetype point = text.lastIndexOf(u'.');
    if (comma >= 0 && point > comma)  // 1,234.50
        return QString(text).remove(u',').replace(u'.', u',');
    // A lone point is read as decimal even before three digits: "1.234" becomes "1,234", a little
    // over one, not a thousand.
    if (comma < 0 && point >= 0 && text.count(u'.') == 1)  // 3.75
        return QString(text).replace(u'.', u',');
    return text;  // 1.234,50 or 3,75 or 1.234.567
}

// A text a spreadsheet would take for a formula: it starts with =, +, -, @, a tab or a carriage
// return, and is no plain number ("-5,00" stays a number).
bool startsLikeFormula(const QString &text)
{
    static const QString leads = QStringLiteral("=+-@\t\r");
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9.,]*[0-9][0-9.,]*$"));
    return !text.isEmpty() && leads.contains(text.front()) && !number.match(text).hasMatch();
}

// The cell as the refused-rows file writes it: behind an apostrophe, as a spreadsheet marks a
// text, when a spreadsheet would run it as a formula (=HYPERLINK, =cmd|...).
QString asText(const QString &text)
{
    return startsLikeFormula(text) ? u'\'' + text : text;
}

// A cell's text as the plan reads it: trimmed, without the apostrophe the refused-rows file put
// before a formula's sign, so that a refused row fixed and imported again reads as it was.
QString fieldText(const QString &text)
{
    if (text.startsWith(u'\'') && startsLikeFormula(text.sliced(1)))
        return text.sliced(1).trimmed();
    return text.trimmed();
}

QString cell(const QStringList &row, int column)
{
    return column >= 0 ? fieldText(row.value(column)) : QString();
}

bool isEmptyRow(const QStringList &row)
{
    return std::all_of(row.begin(), row.end(), [](const QString &text) { return text.trimmed().isEmpty(); });
}

// A barcode a spreadsheet turned into a number and wrote in its short form: its digits are lost.
bool isScientific(const QString &barcode)
{
    // "8,69E+12" and "8.69E+12" match; a plain run of digits does not, as the exponent is
    // required.
    static const QRegularExpression form(QStringLiteral("^[0-9]+([.,][0-9]+)?[eE][+-]?[0-9]+$"));
    return form.match(barcode).hasMatch();
}

// The product the till's look-up finds for each barcodeKey: the first row (lowest no) when a
// barcode stands twice.
QHash<QString, Product> productsTheTillSells(const std::vector<Product> &catalogue)
{
    QHash<QString, Product> sold;
    sold.reserve(qsizetype(catalogue.size()));
    for (const Product &product : catalogue) {
        const QString key = barcodeKey(product.barkod);
        const auto found = sold.constFind(key);
        if (found == sold.constEnd() || product.no < found->no)
            sold.insert(key, product);
    }
    return sold;
}

// The rows of the sheet whose barcode (barcodeKey) stands on other rows too, and the reason each
// is refused with: the first rows by number and how many more, one text for all rows of a
// barcode, so that a list with 0 in every barcode cell costs one short text, not one naming
// every row for each row. Found by sorting the rows on a hash of their barcode: a million rows
// take 16 MB for a moment, where a hash table of their barcodes took a hundred.
class BarcodeRepeats {
public:
    BarcodeRepeats(const SheetCells &sheet, int column, int first)
        : m_first(first), m_reasonOfRow(size_t(std::max<qsizetype>(sheet.rowCount() - first, 0)), none)
    {
        const auto keyOf = [&sheet, column](int row) { return barcodeKey(fieldText(sheet.cell(row, column))); };
        struct Entry {
            size_t hash;
            int row;
            bool operator<(const Entry &other) const
            {
                return hash != other.hash ? hash < other.hash : row < other.row;
            }
        };
        std::vector<Entry> entries;
        for (int row = first; row < sheet.rowCount(); ++row)
            if (const QString key = keyOf(row); !key.isEmpty())
                entries.push_back({qHash(key), row});
        std::sort(entries.begin(), entries.end());
        for (size_t start = 0; start < entries.size();) {
            size_t end = start + 1;
            while (end < entries.size() && entries[end].hash == entries[start].hash)
                ++end;
            if (end - start > 1) {
                // Rows of one hash, parted by their barcode: different ones rarely share a hash.
                QHash<QString, QList<int>> rowsOfKey;
                for (size_t at = start; at < end; ++at)
                    rowsOfKey[keyOf(entries[at].row)] << entries[at].row;
                for (const QList<int> &rows : std::as_const(rowsOfKey))
                    if (rows.size() > 1)
                        refuseRows(rows);
            }
            start = end;
        }
    }

    // Empty when the row's barcode stands once.
    QString reason(int row) const
    {
        const qint32 index = m_reasonOfRow[size_t(row - m_first)];
        return index == none ? QString() : m_reasons[size_t(index)];
    }

private:
    static constexpr qint32 none = -1;
    static constexpr int named = 3;

    // `rows` in order, from 0.
    void refuseRows(const QList<int> &rows)
    {
        QStringList numbers;
        for (const int row : rows.first(std::min<qsizetype>(rows.size(), named)))
            numbers << NumberText::count(row + 1);
        QString listed = numbers.join(QStringLiteral(", "));
        if (rows.size() > named)
            listed += QStringLiteral(" ve %1 satır daha").arg(NumberText::count(rows.size() - named));
        m_reasons.push_back(QStringLiteral("barkod dosyada birden çok kez var (satır %1)").arg(listed));
        for (const int row : rows)
            m_reasonOfRow[size_t(row - m_first)] = qint32(m_reasons.size() - 1);
    }

    const int m_first;
    std::vector<qint32> m_reasonOfRow;  // by row from `first`: an index into m_reasons
    std::vector<QString> m_reasons;
};

class RowReader {
public:
    RowReader(const QStringList &row, const Columns &columns) : m_row(row), m_columns(columns) {}

    QString text(Field field) const { return cell(m_row, m_columns[field]); }
    // The field's amount, nothing for an empty cell. False, with the reason, when the cell is
    // no amount (or a negative one).
    bool money(Field field, std::optional<double> &value, QString &reason) const
    {
        return number(field, reason, [&value](const QString &form) {
            const std::optional<Money> amount = NumberText::parseMoney(form);
            if (amount && amount->kurus() >= 0)
                value = amount->toNumber();
            return amount && amount->kurus() >= 0;
        });
    }
    // The row's KDV rate, nothing for an empty cell. False, with the reason, when the cell is no
    // whole percent from 0 to 99.
    bool rate(std::optional<int> &value, QString &reason) const
    {
        const QString found = text(KdvRate);
        if (found.isEmpty())
            return true;
        static const QRegularExpression form(
            QStringLiteral("^%?\\s*([0-9]{1,2})(?:[.,]0+)?\\s*%?$"));
        const QRegularExpressionMatch match = form.match(found);
        if (match.hasMatch() && !(found.startsWith(u'%') && found.endsWith(u'%'))) {
            value = match.captured(1).toInt();
            return true;
        }
        reason = QStringLiteral("KDV oranı 0 ile 99 arası tam sayı değil: %1").arg(found);
        return false;
    }
    bool quantity(Field field, std::optional<double> &value, QString &reason) const
    {
        return number(field, reason, [&value](const QString &form) {
            const std::optional<Quantity> amount = NumberText::parseQuantity(form);
            if (amount)
                value = amount->toNumber();
            return amount.has_value();
        });
    }

private:
    // The shared path of money and quantity: take parses the prepared text, stores the value and
    // says whether it was acceptable.
    template <class Take>
    bool number(Field field, QString &reason, const Take &take) const
    {
        const QString found = text(field);
        // An empty cell is a success that leaves the value unset; plan relies on this to keep an
        // existing product's value.
        if (found.isEmpty())
            return true;
        const std::optional<QString> form = numberText(found);
        if (form && take(*form))
            return true;
        // A stock cell holding "abc" gives "stok sayı değil: abc". Both texts go in through one
        // arg call, so a "%1" inside the cell is not filled in again.
        reason = QStringLiteral("%1 sayı değil: %2").arg(turkishLower(fieldName(field)), found);
        return false;
    }

    const QStringList &m_row;
    const Columns &m_columns;
};
}  // namespace

QString fieldName(Field field)
{
    static const std::array<QString, FieldCount> names = {
        QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI"), QStringLiteral("ALIŞ FİYATI"),
        QStringLiteral("SATIŞ FİYATI"), QStringLiteral("STOK"), QStringLiteral("KDV %"),
        QStringLiteral("REYON")};
    return names[size_t(field)];
}

namespace {
// The program's own database files, under any name (a link): opening and closing one of them
// here would drop the locks the program's connections hold on it (POSIX drops every lock of a
// process on a file when any of its descriptors closes), and another program could then delete
// the log under them. They are looked at by stat() alone.
bool isTheProgramsOwnFile(const QString &path)
{
    struct stat chosen {};
    if (::stat(QFile::encodeName(path).constData(), &chosen) != 0)
        return false;
    for (const QString &database : {ProgramFolder::databaseFile(), ProgramFolder::tillCopyFile()})
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                      QStringLiteral("-journal")}) {
            struct stat own {};
            if (::stat(QFile::encodeName(database + suffix).constData(), &own) == 0
                && own.st_dev == chosen.st_dev && own.st_ino == chosen.st_ino)
                return true;
        }
    return false;
}
}  // namespace

SheetRows readSpreadsheet(const QString &path, const WorkProgress &progress)
{
    if (isTheProgramsOwnFile(path))
        return {{}, QStringLiteral("Bu dosya programın kendi veritabanı; ürün listesi olarak "
                                   "okunamaz.")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("Dosya açılamadı: ") + file.errorString()};
    if (file.size() > largestFile)
        return {{}, QStringLiteral("Dosya 200 MB'tan büyük.")};
    // An .xlsx workbook is a zip file.
    if (file.peek(4) == QByteArrayView("PK\x03\x04"))
        return readXlsxWorkbook(path, progress);
    return readCsv(file, progress);
}

Columns guessColumns(const QStringList &header)
{
    Columns columns;
    // Filled before the search, because -1 also marks a field as still open in the loop below.
    columns.fill(-1);
    for (int column = 0; column < header.size(); ++column) {
        const QString key = headerKey(header[column]);
        // The first matching column wins, and a column serves one field at most. With "Barkod",
        // "Fiyat", "Satış Fiyatı", the sale price takes column 1 and column 2 stays unused.
        for (int field = 0; field < FieldCount; ++field)
            if (columns[size_t(field)] < 0 && headerKeys()[size_t(field)].contains(key)) {
                columns[size_t(field)] = column;
                break;
            }
    }
    return columns;
}

bool isHeader(const QStringList &row)
{
    const Columns found = guessColumns(row);
    return std::any_of(found.begin(), found.end(), [](int column) { return column >= 0; });
}

Plan plan(const SheetCells &sheet, const Columns &columns, bool header,
          const std::vector<Product> &catalogue, Existing choice, int newProductRate,
          const WorkProgress &progress)
{
    Plan result;
    const int first = header ? 1 : 0;
    const int rows = int(sheet.rowCount());
    const QHash<QString, Product> existing = productsTheTillSells(catalogue);
    const BarcodeRepeats repeats(sheet, columns[Barcode], first);
    // Room for every row, though taken only as rows fill it: growing a vector copies it whole.
    result.added.reserve(size_t(std::max(rows - first, 0)));
    result.refused.reserve(size_t(std::max(rows - first, 0)));

    // Told every few thousand rows; the repeats above took about a tenth of the time.
    constexpr int rowsPerReport = 4096;
    for (int row = first; row < rows; ++row) {
        if (progress && row % rowsPerReport == 0 && !progress(0.1 + 0.9 * row / rows))
            return {};
        const QStringList cells = sheet.row(row);
        if (isEmptyRow(cells))
            continue;
        const RowReader read(cells, columns);
        const QString barcode = read.text(Barcode);
        const QString name = read.text(Name);
        const auto known = existing.constFind(barcodeKey(barcode));
        const bool isNew = known == existing.constEnd();
        ProductChange change;
        std::optional<int> rate;
        QString reason;
        if (barcode.isEmpty()) {
            reason = QStringLiteral("barkod yok");
        } else if (isScientific(barcode)) {
            reason = QStringLiteral("barkod sayıya çevrilmiş (%1): barkod sütununu metin olarak kaydedin")
                         .arg(barcode);
        } else if (barcode.size() > storedTextLimit) {
            reason = QStringLiteral("barkod 50 karakterden uzun");
        } else if (const QString repeated = repeats.reason(row); !repeated.isEmpty()) {
            reason = repeated;
        } else if (name.size() > storedTextLimit) {
            reason = QStringLiteral("ürün adı 50 karakterden uzun");
        } else if (read.text(Group).size() > storedTextLimit) {
            reason = QStringLiteral("reyon 50 karakterden uzun");
        } else if (name.isEmpty() && isNew) {
            reason = QStringLiteral("ürün adı yok");
        } else if (read.text(SalePrice).isEmpty() && isNew) {
            reason = QStringLiteral("satış fiyatı yok");
        } else if (read.money(PurchasePrice, change.alis, reason)
                   && read.money(SalePrice, change.satis, reason)
                   && read.quantity(Stock, change.stok, reason)) {
            read.rate(rate, reason);
        }
        if (!name.isEmpty())
            change.urun = name;
        if (const QString group = read.text(Group); !group.isEmpty())
            change.grup = group;
        if (!reason.isEmpty())
            result.refused.push_back({row + 1, reason});
        else if (isNew)
            result.added.push_back({0, barcode, name, change.alis.value_or(0),
                                    change.satis.value_or(0), change.stok.value_or(0),
                                    rate.value_or(newProductRate), change.grup.value_or(QString())});
        else if (choice == Existing::Update) {
            result.updated.push_back({known->no, {change.urun, change.alis, change.satis,
                                                  change.stok, known->stok, rate, change.grup}});
        } else
            ++result.unchanged;
    }
    return result;
}

QByteArray refusedRowsCsv(const std::vector<RefusedRow> &refused, const SheetCells &sheet,
                          const QStringList &header)
{
    const auto quoted = [](const QString &cell) -> QString {
        const QString text = asText(cell);
        if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
            return text;
        return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    };
    qsizetype width = header.size();
    for (const RefusedRow &row : refused)
        width = std::max(width, sheet.cellsIn(row.row - 1));
    // Written as UTF-8 line by line: a list of a million refused rows is not held twice.
    QByteArray text("\xEF\xBB\xBF");
    const auto addLine = [&](QStringList cells, const QString &last) {
        while (cells.size() < width)
            cells << QString();
        QStringList out;
        for (const QString &cell : std::as_const(cells))
            out << quoted(cell);
        out << quoted(last);
        text += out.join(u';').toUtf8() + "\r\n";
    };
    if (!header.isEmpty())
        addLine(header, QStringLiteral("NEDEN"));
    for (const RefusedRow &row : refused)
        addLine(sheet.row(row.row - 1), row.reason);
    return text;
}

}  // namespace CatalogueImport
