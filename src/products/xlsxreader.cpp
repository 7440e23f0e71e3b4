#include "products/xlsxreader.h"

#include "common/numbertext.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <unzip.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A supplier's price list is a few megabytes; these bounds only keep a damaged or hostile file
// from taking the till's memory before it is refused. A zip file of a few hundred kilobytes can
// unpack to gigabytes: what its parts unpack to is counted as they are read.
constexpr qint64 maxPartBytes = 200LL * 1024 * 1024;
constexpr qint64 maxUnpackedBytes = 200LL * 1024 * 1024;  // all parts read, together
// A shared string no cell uses still takes room; a sheet cannot use more than it has cells.
constexpr qsizetype maxSharedStrings = SheetLimits::cells;
constexpr qint64 progressStep = 1024 * 1024;
// QXmlStreamReader holds each text and each tag whole, so a part of blanks would cost twice its
// size; a cell holds at most 32,767 characters, so no real workbook has a megabyte of anything
// between two tags.
constexpr qint64 maxBytesBetweenTags = 1024 * 1024;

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

Refusal tooLarge()
{
    return {u"Sayfa okunamayacak kadar büyük."_s};
}

struct ZipCloser {
    void operator()(unzFile zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<std::remove_pointer_t<unzFile>, ZipCloser>;

// What the parts of one workbook have unpacked to so far, and whom to tell.
class Unpacking {
public:
    explicit Unpacking(const WorkProgress &progress) : m_progress(progress) {}
    // What the zip says the parts still to come unpack to, for the progress.
    void expect(qint64 bytes) { m_expected = std::max<qint64>(m_bytes + bytes, 1); }
    // False, with the reason, when the workbook may unpack no further.
    bool add(qint64 bytes, QString &refusal)
    {
        m_bytes += bytes;
        if (m_bytes > maxUnpackedBytes) {
            refusal = u"Çalışma kitabının açılmış bölümleri birlikte 200 MB'tan büyük."_s;
            return false;
        }
        if (m_progress && m_bytes - m_told >= progressStep) {
            m_told = m_bytes;
            if (!m_progress(std::min(1.0, double(m_bytes) / double(m_expected)))) {
                refusal = readingStopped();
                return false;
            }
        }
        return true;
    }

private:
    const WorkProgress &m_progress;
    qint64 m_expected = 1;
    qint64 m_bytes = 0;
    qint64 m_told = 0;
};

// One part of the zip, unpacked as it is read, so that a sheet of a hundred megabytes of XML is
// never held whole. Past a limit, or when the progress stopped the reading, reading fails and
// finish() throws the reason.
class PartDevice : public QIODevice {
public:
    PartDevice(unzFile zip, const QString &part, Unpacking &unpacking)
        : m_zip(zip), m_part(part), m_unpacking(unpacking)
    {
    }
    ~PartDevice() override
    {
        if (m_zipPartOpen)
            unzCloseCurrentFile(m_zip);
    }
    // False when the zip has no such part (sharedStrings.xml is optional).
    bool openPart()
    {
        // Part names in a package ignore case (2 asks minizip for that).
        if (unzLocateFile(m_zip, m_part.toUtf8().constData(), 2) != UNZ_OK)
            return false;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw unreadablePart(m_part);
        if (info.uncompressed_size > quint64(maxPartBytes))
            throw tooLargePart();
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            throw unreadablePart(m_part);
        m_zipPartOpen = true;
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        return true;
    }
    // Throws when reading stopped early or the part's checksum does not match.
    void finish()
    {
        if (!m_refusal.isEmpty())
            throw Refusal{m_refusal};
        if (m_failed)
            throw unreadablePart(m_part);
        m_zipPartOpen = false;
        // Closing is where minizip reports a checksum that does not match.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK)
            throw unreadablePart(m_part);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!m_refusal.isEmpty() || m_failed)
            return -1;
        const int got = unzReadCurrentFile(m_zip, data, unsigned(std::min<qint64>(maxSize, 1 << 20)));
        if (got < 0) {
            m_failed = true;
            return -1;
        }
        // The stored size is only the file's claim; what comes out is what counts.
        m_bytes += got;
        if (m_bytes > maxPartBytes)
            m_refusal = tooLargePart().message;
        else if (!withinTagDistance(QByteArrayView(data, got)))
            m_refusal = u"Çalışma kitabının %1 bölümünde bir hücreye sığmayacak kadar uzun bir "
                        "metin var."_s.arg(m_part);
        else
            m_unpacking.add(got, m_refusal);
        return m_refusal.isEmpty() ? got : -1;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool withinTagDistance(QByteArrayView bytes)
    {
        for (const char c : bytes) {
            m_sinceTag = c == '<' || c == '>' ? 0 : m_sinceTag + 1;
            if (m_sinceTag > maxBytesBetweenTags)
                return false;
        }
        return true;
    }
    Refusal tooLargePart() const
    {
        return {u"Çalışma kitabının %1 bölümü 200 MB'tan büyük."_s.arg(m_part)};
    }

    unzFile m_zip;
    const QString m_part;
    Unpacking &m_unpacking;
    bool m_zipPartOpen = false;
    qint64 m_bytes = 0;
    qint64 m_sinceTag = 0;
    bool m_failed = false;
    QString m_refusal;
};

// The part's bytes, or nothing when the zip has no such part; for the small parts that say where
// the first sheet is.
std::optional<QByteArray> readPart(unzFile zip, const QString &part, Unpacking &unpacking)
{
    PartDevice device(zip, part, unpacking);
    if (!device.openPart())
        return std::nullopt;
    QByteArray bytes = device.readAll();
    device.finish();
    return bytes;
}

QByteArray requirePart(unzFile zip, const QString &part, Unpacking &unpacking)
{
    std::optional<QByteArray> bytes = readPart(zip, part, unpacking);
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

// The workbook's shared strings in UTF-8, end to end, as the sheet keeps its cells.
class SharedStrings {
public:
    qsizetype size() const { return qsizetype(m_ends.size()); }
    QByteArrayView at(qsizetype index) const
    {
        const qsizetype start = index > 0 ? m_ends[size_t(index - 1)] : 0;
        return QByteArrayView(m_text).sliced(start, m_ends[size_t(index)] - start);
    }
    void add(QStringView text)
    {
        if (size() >= maxSharedStrings)
            throw Refusal{u"Çalışma kitabında %1'dan fazla ortak metin var."_s.arg(
                NumberText::count(maxSharedStrings))};
        m_text.append(text.toUtf8());
        m_ends.push_back(quint32(m_text.size()));
    }

private:
    QByteArray m_text;
    std::vector<quint32> m_ends;
};

SharedStrings readSharedStrings(PartDevice &part, const QString &name)
{
    SharedStrings strings;
    QXmlStreamReader xml(&part);
    while (!xml.atEnd()) {
        if (atStartOf(xml, u"si"))
            strings.add(readRichText(xml));
    }
    part.finish();
    refuseOnXmlError(xml, name);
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
        if (column > SheetLimits::columns)  // checked per letter, before a long reference overflows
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
    if (row > SheetLimits::rows)
        throw beyondExcelLimits(u"satır %1"_s.arg(number));
    return int(row - 1);
}

QByteArray sharedString(const SharedStrings &shared, const QString &index, QStringView reference)
{
    bool ok = false;
    const qsizetype at = index.toLongLong(&ok);
    if (!ok || at < 0 || at >= shared.size())
        throw Refusal{
            u"%1 hücresi olmayan bir ortak metne (%2) başvuruyor."_s.arg(reference, index)};
    return shared.at(at).toByteArray();
}

// The cell's text as stored, in UTF-8: only shared and inline strings need looking up.
QByteArray readCellText(QXmlStreamReader &xml, const SharedStrings &shared)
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
        return inlineText.toUtf8();
    if (type == u"s" && !value.isEmpty())
        return sharedString(shared, value, reference);
    return value.toUtf8();
}

// The sheet's rows into SheetCells, one row at a time: Excel writes rows in order, and a row's
// cells are gathered before they are kept, in whatever order the row lists them.
class SheetBuilder {
public:
    explicit SheetBuilder(SheetCells &cells) : m_cells(cells) {}

    void startRow(int row)
    {
        if (row <= m_lastRow)
            throw Refusal{u"Sayfanın satırları sırayla yazılmamış (satır %1)."_s.arg(row + 1)};
        m_lastRow = row;
    }
    // Blank cells take no room: styled but empty cells far to the right or below are common
    // and would otherwise cost memory and show as empty rows.
    void place(int column, QByteArray text)
    {
        if (text.isEmpty())
            return;
        if (qsizetype(m_row.size()) <= column) {
            if (m_cells.cellCount() + column + 1 > SheetLimits::cells)
                throw tooLarge();
            m_row.resize(size_t(column) + 1);
        }
        m_rowBytes += text.size() - m_row[size_t(column)].size();
        // Checked as the row grows: one long shared text in every cell of a row would
        // otherwise ask for gigabytes before the row ends.
        if (m_cells.textBytes() + m_rowBytes > SheetLimits::textBytes)
            throw tooLarge();
        m_row[size_t(column)] = std::move(text);
    }
    // Keeps the row, after the empty rows that stand between it and the one before.
    void endRow()
    {
        if (m_row.empty())
            return;
        if (m_cells.textBytes() + m_rowBytes > SheetLimits::textBytes)
            throw tooLarge();
        while (m_cells.rowCount() < m_lastRow)
            m_cells.addRow();
        m_cells.addRow();
        for (const QByteArray &text : m_row)
            m_cells.addCell(QByteArrayView(text));
        m_row.clear();
        m_rowBytes = 0;
    }

private:
    SheetCells &m_cells;
    int m_lastRow = -1;
    std::vector<QByteArray> m_row;  // the current row's cells, by column
    qsizetype m_rowBytes = 0;
};

void readRow(QXmlStreamReader &xml, const SharedStrings &shared, SheetBuilder &sheet)
{
    int column = -1;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"c") {
            xml.skipCurrentElement();
            continue;
        }
        column = columnIndex(xml.attributes().value("r"_L1), column + 1);
        sheet.place(column, readCellText(xml, shared));
    }
    sheet.endRow();
}

SheetCells readSheet(PartDevice &part, const QString &name, const SharedStrings &shared)
{
    SheetCells cells;
    SheetBuilder sheet(cells);
    int row = -1;
    QXmlStreamReader xml(&part);
    while (!xml.atEnd()) {
        if (!atStartOf(xml, u"row"))
            continue;
        row = rowIndex(xml.attributes().value("r"_L1), row + 1);
        sheet.startRow(row);
        readRow(xml, shared, sheet);
    }
    part.finish();
    refuseOnXmlError(xml, name);
    return cells;
}

// What the zip says the part unpacks to; 0 for a missing part.
qint64 claimedSize(unzFile zip, const QString &part)
{
    unz_file_info64 info{};
    if (unzLocateFile(zip, part.toUtf8().constData(), 2) != UNZ_OK
        || unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return 0;
    return qint64(std::min<quint64>(info.uncompressed_size, quint64(maxPartBytes)));
}

SheetCells readFirstSheet(const QString &path, const WorkProgress &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Refusal{u"Dosya açılamadı: %1"_s.arg(file.errorString())};
    file.close();
    const ZipHandle zip(unzOpen64(QFile::encodeName(path).constData()));
    if (!zip)
        throw Refusal{notAWorkbook()};
    Unpacking unpacking(progress);
    const std::optional<QByteArray> workbook = readPart(zip.get(), u"xl/workbook.xml"_s, unpacking);
    if (!workbook)
        throw Refusal{notAWorkbook()};
    const QString relationId = firstSheetRelationId(*workbook);
    const QString sheetPart = relationTarget(
        requirePart(zip.get(), u"xl/_rels/workbook.xml.rels"_s, unpacking), relationId);
    const QString sharedPart = u"xl/sharedStrings.xml"_s;
    unpacking.expect(claimedSize(zip.get(), sharedPart) + claimedSize(zip.get(), sheetPart));
    SharedStrings shared;
    if (PartDevice strings(zip.get(), sharedPart, unpacking); strings.openPart())
        shared = readSharedStrings(strings, sharedPart);
    PartDevice sheet(zip.get(), sheetPart, unpacking);
    if (!sheet.openPart())
        throw Refusal{u"Çalışma kitabında %1 bölümü eksik."_s.arg(sheetPart)};
    return readSheet(sheet, sheetPart, shared);
}

}  // namespace

SheetRows readXlsxWorkbook(const QString &path, const WorkProgress &progress)
{
    try {
        return {readFirstSheet(path, progress), {}};
    } catch (const Refusal &refusal) {
        return {{}, refusal.message};
    }
}
