#include "products/catalogueimport.h"

#include "common/money.h"
#include "common/numbertext.h"
#include "common/turkish.h"
#include "data/barcodes.h"
#include "products/csvreader.h"
#include "products/xlsxreader.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace CatalogueImport {
namespace {
constexpr qint64 largestFile = 200 * 1024 * 1024;

// A header's letters without case, Turkish marks, blanks or signs: "Satış Fiyatı" -> SATISFIYATI.
QString headerKey(const QString &text)
{
    static const QString turkish = QStringLiteral("ÇĞİÖŞÜI");
    static const QString plain = QStringLiteral("CGIOSUI");
    QString key;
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
    }};
    return keys;
}

// A spreadsheet's number in the form NumberText reads ("1.234,5"). Either sign may be the
// decimal one: with both, the last; a lone comma; a lone point (a workbook's stored "3.75"),
// unless several group thousands. Exponents ("1E-3") are no number here.
std::optional<QString> numberText(QString text)
{
    text.remove(QChar(u' ')).remove(QChar(0x00A0));
    static const QRegularExpression shape(QStringLiteral("^-?[0-9.,]*[0-9][0-9.,]*$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const qsizetype comma = text.lastIndexOf(u',');
    const qsizetype point = text.lastIndexOf(u'.');
    if (comma >= 0 && point > comma)  // 1,234.50
        return QString(text).remove(u',').replace(u'.', u',');
    if (comma < 0 && point >= 0 && text.count(u'.') == 1)  // 3.75
        return QString(text).replace(u'.', u',');
    return text;  // 1.234,50 or 3,75 or 1.234.567
}

QString cell(const QStringList &row, int column)
{
    return column >= 0 ? row.value(column).trimmed() : QString();
}

bool isEmptyRow(const QStringList &row)
{
    return std::all_of(row.begin(), row.end(), [](const QString &text) { return text.trimmed().isEmpty(); });
}

// A barcode a spreadsheet turned into a number and wrote in its short form: its digits are lost.
bool isScientific(const QString &barcode)
{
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

// The rows of the sheet that share one barcode (barcodeKey), each refused with the same reason:
// the first rows by number and how many more, so that a list with 0 in every barcode cell
// costs one short text, not one naming every row for each row.
class BarcodeRepeats {
public:
    void add(const QString &key, int row)
    {
        Rows &rows = m_rows[key];
        if (rows.first.size() < named)
            rows.first << row;
        ++rows.count;
    }
    // The reason for the rows of `key`; empty when the barcode stands once.
    QString reason(const QString &key)
    {
        const auto found = m_rows.find(key);
        if (found == m_rows.end() || found->count < 2)
            return {};
        if (found->reason.isEmpty()) {
            QStringList numbers;
            for (const int row : std::as_const(found->first))
                numbers << NumberText::count(row);
            QString rows = numbers.join(QStringLiteral(", "));
            if (found->count > named)
                rows += QStringLiteral(" ve %1 satır daha").arg(NumberText::count(found->count - named));
            found->reason = QStringLiteral("barkod dosyada birden çok kez var (satır %1)").arg(rows);
        }
        return found->reason;
    }

private:
    static constexpr int named = 3;
    struct Rows {
        QList<int> first;
        int count = 0;
        QString reason;  // made once, shared by every row
    };
    QHash<QString, Rows> m_rows;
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
    template <class Take>
    bool number(Field field, QString &reason, const Take &take) const
    {
        const QString found = text(field);
        if (found.isEmpty())
            return true;
        const std::optional<QString> form = numberText(found);
        if (form && take(*form))
            return true;
        reason = QStringLiteral("%1 sayı değil: %2").arg(turkishLower(fieldName(field)), found);
        return false;
    }

    const QStringList &m_row;
    const Columns &m_columns;
};
} // namespace

QString fieldName(Field field)
{
    static const std::array<QString, FieldCount> names = {
        QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI"), QStringLiteral("ALIŞ FİYATI"),
        QStringLiteral("SATIŞ FİYATI"), QStringLiteral("STOK")};
    return names[size_t(field)];
}

SheetRows readSpreadsheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("Dosya açılamadı: ") + file.errorString()};
    if (file.size() > largestFile)
        return {{}, QStringLiteral("Dosya 200 MB'tan büyük.")};
    // An .xlsx workbook is a zip file.
    if (file.peek(4) == QByteArrayView("PK\x03\x04"))
        return readXlsxWorkbook(path);
    return parseCsv(file.readAll());
}

Columns guessColumns(const QStringList &header)
{
    Columns columns;
    columns.fill(-1);
    for (int column = 0; column < header.size(); ++column) {
        const QString key = headerKey(header[column]);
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

Plan plan(const SheetRows &sheet, const Columns &columns, bool header,
          const std::vector<Product> &catalogue, Existing choice)
{
    Plan result;
    const int first = header ? 1 : 0;
    const QHash<QString, Product> existing = productsTheTillSells(catalogue);
    BarcodeRepeats repeats;
    for (int row = first; row < sheet.rows.size(); ++row)
        if (const QString barcode = cell(sheet.rows[row], columns[Barcode]); !barcode.isEmpty())
            repeats.add(barcodeKey(barcode), row + 1);

    for (int row = first; row < sheet.rows.size(); ++row) {
        const QStringList &cells = sheet.rows[row];
        if (isEmptyRow(cells))
            continue;
        const RowReader read(cells, columns);
        const QString barcode = read.text(Barcode);
        const QString name = read.text(Name);
        const auto known = existing.constFind(barcodeKey(barcode));
        const bool isNew = known == existing.constEnd();
        ProductChange change;
        QString reason;
        if (barcode.isEmpty()) {
            reason = QStringLiteral("barkod yok");
        } else if (isScientific(barcode)) {
            reason = QStringLiteral("barkod sayıya çevrilmiş (%1): barkod sütununu metin olarak kaydedin")
                         .arg(barcode);
        } else if (barcode.size() > storedTextLimit) {
            reason = QStringLiteral("barkod 50 karakterden uzun");
        } else if (const QString repeated = repeats.reason(barcodeKey(barcode)); !repeated.isEmpty()) {
            reason = repeated;
        } else if (name.size() > storedTextLimit) {
            reason = QStringLiteral("ürün adı 50 karakterden uzun");
        } else if (name.isEmpty() && isNew) {
            reason = QStringLiteral("ürün adı yok");
        } else if (read.text(SalePrice).isEmpty() && isNew) {
            reason = QStringLiteral("satış fiyatı yok");
        } else if (read.money(PurchasePrice, change.alis, reason)
                   && read.money(SalePrice, change.satis, reason)) {
            read.quantity(Stock, change.stok, reason);
        }
        if (!name.isEmpty())
            change.urun = name;
        if (!reason.isEmpty())
            result.refused.push_back({row + 1, reason, cells});
        else if (isNew)
            result.added.push_back({0, barcode, name, change.alis.value_or(0),
                                    change.satis.value_or(0), change.stok.value_or(0)});
        else if (choice == Existing::Update)
            result.updated.push_back({known->no, {change.urun, change.alis, change.satis,
                                                  change.stok, known->stok}});
        else
            ++result.unchanged;
    }
    return result;
}

QByteArray refusedRowsCsv(const std::vector<RefusedRow> &refused, const QStringList &header)
{
    const auto quoted = [](const QString &text) -> QString {
        if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n'))
            return text;
        return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    };
    const auto line = [&quoted](const QStringList &cells, const QString &last) -> QString {
        QStringList out;
        for (const QString &text : cells)
            out << quoted(text);
        out << quoted(last);
        return out.join(u';') + QStringLiteral("\r\n");
    };
    int width = int(header.size());
    for (const RefusedRow &row : refused)
        width = std::max(width, int(row.cells.size()));
    const auto padded = [width](QStringList cells) {
        while (cells.size() < width)
            cells << QString();
        return cells;
    };
    QString text;
    if (!header.isEmpty())
        text += line(padded(header), QStringLiteral("NEDEN"));
    for (const RefusedRow &row : refused)
        text += line(padded(row.cells), row.reason);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace CatalogueImport
