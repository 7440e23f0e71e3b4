#include "products/xlsxreader.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QXmlStreamReader>

#include <unzip.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A supplier's price list is a few megabytes; these bounds only keep a damaged or hostile file
// from taking the till's memory before it is refused.
constexpr qint64 maxPartBytes = 200LL * 1024 * 1024;
constexpr int maxRows = 1'048'576;  // Excel's own limits
constexpr int maxColumns = 16'384;
// Cells held, the empty ones before a filled cell included: about half a gigabyte of QStrings.
constexpr qint64 maxCells = 20'000'000;

// Abandons the file with a message for the user; caught once, in readXlsxWorkbook.
struct Refusal {
    QString message;
};

QString notAWorkbook()
{
    return u"Dosya bir Excel çalışma kitabı (.xlsx) değil."_s;
}

Refusal unreadablePart(const QString &part)
{
    return {u"Çalışma kitabının %1 bölümü okunamadı."_s.arg(part)};
}

Refusal beyondExcelLimits(QStringView where)
{
    return {u"Sayfada Excel'in sınırlarını aşan bir konum var: %1."_s.arg(where)};
}

struct ZipCloser {
    void operator()(unzFile zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<std::remove_pointer_t<unzFile>, ZipCloser>;

// The part's bytes, or nothing when the zip has no such part (sharedStrings.xml is optional).
std::optional<QByteArray> readPart(unzFile zip, const QString &part)
{
    // Part names in a package ignore case (2 asks minizip for that).
    if (unzLocateFile(zip, part.toUtf8().constData(), 2) != UNZ_OK)
        return std::nullopt;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw unreadablePart(part);
    const Refusal tooLarge{u"Çalışma kitabının %1 bölümü 200 MB'tan büyük."_s.arg(part)};
    if (info.uncompressed_size > quint64(maxPartBytes))
        throw tooLarge;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        throw unreadablePart(part);
    auto closePart = qScopeGuard([zip] { unzCloseCurrentFile(zip); });
    QByteArray bytes;
    bytes.reserve(qsizetype(info.uncompressed_size));
    char chunk[64 * 1024];
    int got = 0;
    while ((got = unzReadCurrentFile(zip, chunk, sizeof chunk)) > 0) {
        // The stored size is only the file's claim; what comes out is what counts.
        if (bytes.size() + got > maxPartBytes)
            throw tooLarge;
        bytes.append(chunk, got);
    }
    closePart.dismiss();
    // Closing is where minizip reports a checksum that does not match.
    if (unzCloseCurrentFile(zip) != UNZ_OK || got < 0)
        throw unreadablePart(part);
    return bytes;
}

QByteArray requirePart(unzFile zip, const QString &part)
{
    std::optional<QByteArray> bytes = readPart(zip, part);
    if (!bytes)
        throw Refusal{u"Çalışma kitabında %1 bölümü eksik."_s.arg(part)};
    return *std::move(bytes);
}

void refuseOnXmlError(const QXmlStreamReader &xml, const QString &part)
{
    if (xml.hasError())
        throw Refusal{u"Çalışma kitabının %1 bölümü bozuk: %2 (satır %3)."_s.arg(
            part, xml.errorString(), QString::number(xml.lineNumber()))};
}

bool atStartOf(QXmlStreamReader &xml, QStringView element)
{
    return xml.readNext() == QXmlStreamReader::StartElement && xml.name() == element;
}

// The relationship id of the first <sheet>: the leftmost tab, which a supplier fills first.
QString firstSheetRelationId(const QByteArray &workbookXml)
{
    const QString part = u"xl/workbook.xml"_s;
    QXmlStreamReader xml(workbookXml);
    while (!xml.atEnd()) {
        if (!atStartOf(xml, u"sheet"))
            continue;
        // r:id's namespace differs between transitional and strict workbooks.
        const QXmlStreamAttributes attributes = xml.attributes();
        for (const QXmlStreamAttribute &attribute : attributes) {
            if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                return attribute.value().toString();
        }
    }
    refuseOnXmlError(xml, part);
    throw Refusal{u"Çalışma kitabında hiç sayfa yok."_s};
}

// The zip name of the part the relationship points at; targets are relative to xl/ unless
// they start with a slash.
QString relationTarget(const QByteArray &relationsXml, const QString &relationId)
{
    const QString part = u"xl/_rels/workbook.xml.rels"_s;
    QXmlStreamReader xml(relationsXml);
    while (!xml.atEnd()) {
        if (!atStartOf(xml, u"Relationship") || xml.attributes().value("Id"_L1) != relationId)
            continue;
        const QString target = xml.attributes().value("Target"_L1).toString();
        if (target.startsWith(u'/'))
            return target.mid(1);
        return QDir::cleanPath(u"xl/"_s + target);
    }
    refuseOnXmlError(xml, part);
    throw Refusal{u"Çalışma kitabında ilk sayfanın yeri (%1) bulunamadı."_s.arg(relationId)};
}

// The <t> texts of the current element's children, joined; anything else is skipped.
QString readTexts(QXmlStreamReader &xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t")
            text += xml.readElementText();
        else
            xml.skipCurrentElement();
    }
    return text;
}

// Text of a shared <si> or an inline <is>: one <t>, or rich-text runs <r><t> joined. Phonetic
// guides (<rPh>) are reading aids for Japanese, not part of the cell's text. Runs do not nest,
// so a file that nests them deeply is not followed down.
QString readRichText(QXmlStreamReader &xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t")
            text += xml.readElementText();
        else if (xml.name() == u"r")
            text += readTexts(xml);
        else
            xml.skipCurrentElement();
    }
    return text;
}

QStringList readSharedStrings(const QByteArray &sharedXml)
{
    QStringList strings;
    QXmlStreamReader xml(sharedXml);
    while (!xml.atEnd()) {
        if (atStartOf(xml, u"si"))
            strings.append(readRichText(xml));
    }
    refuseOnXmlError(xml, u"xl/sharedStrings.xml"_s);
    return strings;
}

// "C5" gives 2, "AA7" 26; a cell without a reference follows the one before it.
int columnIndex(QStringView reference, int next)
{
    if (reference.isEmpty())
        return next;
    qint64 column = 0;
    for (const QChar letter : reference) {
        const char16_t code = letter.toUpper().unicode();
        if (code < u'A' || code > u'Z')
            break;
        column = column * 26 + (code - u'A' + 1);
        if (column > maxColumns)  // checked per letter, before a long reference overflows
            throw beyondExcelLimits(reference);
    }
    if (column == 0)
        throw Refusal{u"Sayfada geçersiz bir hücre adı var: %1."_s.arg(reference)};
    return int(column - 1);
}

// Row r="5" is index 4; a row without a number follows the one before it.
int rowIndex(QStringView number, int next)
{
    if (number.isEmpty())
        return next;
    bool ok = false;
    const qint64 row = number.toLongLong(&ok);
    if (!ok || row < 1)
        throw Refusal{u"Sayfada geçersiz bir satır numarası var: %1."_s.arg(number)};
    if (row > maxRows)
        throw beyondExcelLimits(u"satır %1"_s.arg(number));
    return int(row - 1);
}

QString sharedString(const QStringList &shared, const QString &index, QStringView reference)
{
    bool ok = false;
    const qsizetype at = index.toLongLong(&ok);
    if (!ok || at < 0 || at >= shared.size())
        throw Refusal{
            u"%1 hücresi olmayan bir ortak metne (%2) başvuruyor."_s.arg(reference, index)};
    return shared.at(at);
}

// The cell's text as stored: only shared and inline strings need looking up.
QString readCellText(QXmlStreamReader &xml, const QStringList &shared)
{
    const QString type = xml.attributes().value("t"_L1).toString();
    const QString reference = xml.attributes().value("r"_L1).toString();
    QString value;
    QString inlineText;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"v")
            value = xml.readElementText();
        else if (xml.name() == u"is")
            inlineText = readRichText(xml);
        else
            xml.skipCurrentElement();  // <f>ormula, extensions
    }
    if (type == u"inlineStr")
        return inlineText;
    if (type == u"s" && !value.isEmpty())
        return sharedString(shared, value, reference);
    return value;
}

class Grid {
public:
    // Blank cells take no room: styled but empty cells far to the right or below are common
    // and would otherwise cost memory and show as empty rows.
    void place(int row, int column, const QString &text)
    {
        if (text.isEmpty())
            return;
        if (m_rows.size() <= row)
            m_rows.resize(row + 1);
        QStringList &cells = m_rows[row];
        if (cells.size() <= column) {
            m_cellCount += column + 1 - cells.size();
            if (m_cellCount > maxCells)
                throw Refusal{u"Sayfa okunamayacak kadar büyük."_s};
            cells.resize(column + 1);
        }
        cells[column] = text;
    }
    QList<QStringList> takeRows() { return std::move(m_rows); }

private:
    QList<QStringList> m_rows;
    qint64 m_cellCount = 0;
};

void readRow(QXmlStreamReader &xml, int row, const QStringList &shared, Grid &grid)
{
    int column = -1;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"c") {
            xml.skipCurrentElement();
            continue;
        }
        column = columnIndex(xml.attributes().value("r"_L1), column + 1);
        grid.place(row, column, readCellText(xml, shared));
    }
}

QList<QStringList> readSheet(const QByteArray &sheetXml, const QString &part,
                             const QStringList &shared)
{
    Grid grid;
    int row = -1;
    QXmlStreamReader xml(sheetXml);
    while (!xml.atEnd()) {
        if (!atStartOf(xml, u"row"))
            continue;
        row = rowIndex(xml.attributes().value("r"_L1), row + 1);
        readRow(xml, row, shared, grid);
    }
    refuseOnXmlError(xml, part);
    return grid.takeRows();
}

QList<QStringList> readFirstSheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Refusal{u"Dosya açılamadı: %1"_s.arg(file.errorString())};
    file.close();
    const ZipHandle zip(unzOpen64(QFile::encodeName(path).constData()));
    if (!zip)
        throw Refusal{notAWorkbook()};
    const std::optional<QByteArray> workbook = readPart(zip.get(), u"xl/workbook.xml"_s);
    if (!workbook)
        throw Refusal{notAWorkbook()};
    const QString relationId = firstSheetRelationId(*workbook);
    const QString sheetPart =
        relationTarget(requirePart(zip.get(), u"xl/_rels/workbook.xml.rels"_s), relationId);
    const std::optional<QByteArray> sharedXml = readPart(zip.get(), u"xl/sharedStrings.xml"_s);
    const QStringList shared = sharedXml ? readSharedStrings(*sharedXml) : QStringList();
    return readSheet(requirePart(zip.get(), sheetPart), sheetPart, shared);
}

} // namespace

SheetRows readXlsxWorkbook(const QString &path)
{
    try {
        return {readFirstSheet(path), {}};
    } catch (const Refusal &refusal) {
        return {{}, refusal.message};
    }
}
