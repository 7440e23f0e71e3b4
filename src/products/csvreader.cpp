#include "products/csvreader.h"

#include "common/numbertext.h"
#include "common/windows1254.h"

#include <QBuffer>
#include <QIODevice>
#include <algorithm>
#include <array>

namespace {
constexpr qint64 pieceBytes = 1024 * 1024;
constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");
// ";" first: it wins a tie, as Turkish spreadsheets write it (the comma is their decimal sign).
constexpr std::array<char, 3> separators = {';', '\t', ','};

enum class Encoding { Utf8, Windows1254 };

// How many bytes more than one each Windows-1254 byte from 0x80 up takes in UTF-8.
const std::array<qint64, 128> &utf8GrowthOf1254()
{
    static const std::array<qint64, 128> growth = [] {
        std::array<qint64, 128> made{};
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = char(b);
            made[size_t(b - 0x80)] = Windows1254::decode(QByteArrayView(&byte, 1)).toUtf8().size() - 1;
        }
        return made;
    }();
    return growth;
}

// Well-formed UTF-8 as Unicode defines it (no overlong forms, no surrogates, nothing past
// U+10FFFF), checked a byte at a time across the pieces of a file.
class Utf8Check {
public:
    // False when the byte cannot stand where it stands; the next one is checked afresh.
    bool take(unsigned char byte)
    {
        if (m_awaited > 0) {
            const bool continues = byte >= m_low && byte <= m_high;
            m_low = 0x80;
            m_high = 0xBF;
            if (continues) {
                if (--m_awaited == 0)
                    m_sawSeveralBytes = true;
                return true;
            }
            m_awaited = 0;
            take(byte);  // the byte that broke the character may start the next one
            return false;
        }
        if (byte < 0x80)
            return true;
        if (byte >= 0xC2 && byte <= 0xDF)
            m_awaited = 1;
        else if (byte >= 0xE0 && byte <= 0xEF)
            m_awaited = 2;
        else if (byte >= 0xF0 && byte <= 0xF4)
            m_awaited = 3;
        else
            return false;  // 0x80-0xC1 and 0xF5-0xFF start no character
        if (byte == 0xE0)
            m_low = 0xA0;  // shorter forms are overlong
        else if (byte == 0xED)
            m_high = 0x9F;  // surrogates
        else if (byte == 0xF0)
            m_low = 0x90;
        else if (byte == 0xF4)
            m_high = 0x8F;  // past U+10FFFF
        return true;
    }
    // False when the text ended inside a character.
    bool complete() const { return m_awaited == 0; }
    // Whether a character of two to four bytes stood complete anywhere.
    bool sawSeveralBytes() const { return m_sawSeveralBytes; }

private:
    int m_awaited = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
    bool m_sawSeveralBytes = false;
};

// The first reading: what the file is (text at all, its encoding, its separator) and how large
// its sheet would be, with rows and fields counted as the parser will find them.
class CsvSurvey {
public:
    void take(QByteArrayView piece)
    {
        for (const char c : piece)
            take(static_cast<unsigned char>(c));
    }
    void finish()
    {
        if (m_rowStarted)
            endRow();
        if (!m_utf8.complete() && m_firstBadRow == 0)
            m_firstBadRow = std::max<qint64>(m_rows, 1);
    }

    // The reason the file cannot be read; empty when it can. A file is UTF-8 when it says so
    // with a byte-order mark or holds one UTF-8 character of several bytes. A Windows-1254
    // file seldom does: its letters are lone bytes from 0xC0 up, and only such a letter right
    // before one of the signs 0x80-0xBF (’, “, °) looks like one. Such a file is refused too,
    // and the message asks for UTF-8, which any spreadsheet program writes.
    QString problem(bool declaredUtf8) const
    {
        if (m_nul)
            return QStringLiteral("Dosya bir CSV ya da Excel dosyası değil.");
        if (!m_nonBlank)
            return QStringLiteral("Dosya boş.");
        if (m_firstBadRow > 0 && (declaredUtf8 || m_utf8.sawSeveralBytes()))
            return QStringLiteral("Dosya UTF-8 olarak yazılmış, ama UTF-8 olmayan bir bayt "
                                  "içeriyor (satır %1). Türkçe harfler bozuk okunacağından dosya "
                                  "alınmadı; dosyayı UTF-8 olarak yeniden kaydedin.")
                .arg(NumberText::count(m_firstBadRow));
        const size_t used = separatorIndex();
        if (m_rows > SheetLimits::rows)
            return QStringLiteral("Dosyada Excel'in sınırından fazla satır var (en çok %1).")
                .arg(NumberText::count(SheetLimits::rows));
        if (m_widest[used] > SheetLimits::columns)
            return QStringLiteral("Dosyada Excel'in sınırından fazla sütunu olan bir satır var "
                                  "(en çok %1).")
                .arg(NumberText::count(SheetLimits::columns));
        if (m_cells[used] > SheetLimits::cells || textBytes() > SheetLimits::textBytes)
            return QStringLiteral("Dosya okunamayacak kadar büyük.");
        return {};
    }
    Encoding encoding() const { return m_firstBadRow > 0 ? Encoding::Windows1254 : Encoding::Utf8; }
    char separator() const { return separators[separatorIndex()]; }
    qint64 rows() const { return m_rows; }
    qint64 cells() const { return m_cells[separatorIndex()]; }
    // At most this much text in UTF-8: the file's bytes, a Windows-1254 letter taking two.
    qint64 textBytes() const
    {
        return m_bytes + (encoding() == Encoding::Windows1254 ? m_growthIn1254 : 0);
    }

private:
    void take(unsigned char byte)
    {
        ++m_bytes;
        if (byte >= 0x80)
            m_growthIn1254 += utf8GrowthOf1254()[byte - 0x80];
        m_nul = m_nul || byte == 0;
        m_nonBlank = m_nonBlank || !(byte == ' ' || (byte >= '\t' && byte <= '\r'));
        if (!m_utf8.take(byte) && m_firstBadRow == 0)
            m_firstBadRow = m_rows + 1;
        if (m_afterCarriageReturn) {
            m_afterCarriageReturn = false;
            if (byte == '\n')
                return;  // \r\n ends one row
        }
        // A quote opens or closes quotes; "" inside them closes and opens again.
        if (byte == '"')
            m_quoted = !m_quoted;
        if (!m_quoted && (byte == '\r' || byte == '\n')) {
            m_afterCarriageReturn = byte == '\r';
            endRow();
            return;
        }
        m_rowStarted = true;
        if (!m_quoted)
            for (size_t i = 0; i < separators.size(); ++i)
                m_inRow[i] += byte == static_cast<unsigned char>(separators[i]) ? 1 : 0;
    }
    void endRow()
    {
        for (size_t i = 0; i < separators.size(); ++i) {
            const qint64 fields = m_inRow[i] + 1;
            m_cells[i] += fields;
            m_widest[i] = std::max(m_widest[i], fields);
        }
        if (m_rows == 0)
            m_firstRow = m_inRow;
        m_inRow = {};
        ++m_rows;
        m_rowStarted = false;
    }
    // The separator the first line uses most outside quotes (once the survey is finished).
    size_t separatorIndex() const
    {
        return size_t(std::max_element(m_firstRow.begin(), m_firstRow.end()) - m_firstRow.begin());
    }

    qint64 m_bytes = 0;
    qint64 m_growthIn1254 = 0;
    bool m_nul = false;
    bool m_nonBlank = false;
    Utf8Check m_utf8;
    qint64 m_firstBadRow = 0;  // from 1; 0 while every byte was UTF-8
    qint64 m_rows = 0;         // rows ended so far
    bool m_rowStarted = false;
    bool m_quoted = false;
    bool m_afterCarriageReturn = false;
    // Separators outside quotes, for each candidate: in the row being read, in the first row,
    // the fields of all rows and of the widest.
    std::array<qint64, 3> m_inRow{};
    std::array<qint64, 3> m_firstRow{};
    std::array<qint64, 3> m_cells{};
    std::array<qint64, 3> m_widest{};
};

// The second reading: the fields into the sheet.
class CsvParser {
public:
    CsvParser(char separator, Encoding encoding, SheetCells &cells)
        : m_separator(separator), m_encoding(encoding), m_cells(cells)
    {
    }
    void take(QByteArrayView piece)
    {
        for (const char c : piece)
            take(c);
    }
    // A quote left open at the end closes there.
    void finish()
    {
        if (m_rowStarted)
            endRow();
    }

private:
    enum class State { Unquoted, Quoted, QuoteInQuotes };

    void take(char c)
    {
        if (m_afterCarriageReturn) {
            m_afterCarriageReturn = false;
            if (c == '\n')
                return;
        }
        switch (m_state) {
        case State::QuoteInQuotes:
            if (c == '"') {  // "" inside quotes is one quote
                m_field += c;
                m_state = State::Quoted;
                return;
            }
            m_state = State::Unquoted;  // the quote closed them: c is read outside
            break;
        case State::Quoted:
            m_rowStarted = true;
            if (c == '"')
                m_state = State::QuoteInQuotes;
            else
                m_field += c;
            return;
        case State::Unquoted:
            break;
        }
        if (c == '\r' || c == '\n') {
            m_afterCarriageReturn = c == '\r';
            endRow();
            return;
        }
        m_rowStarted = true;  // also by a quote alone: "" is a row with one empty field
        if (c == '"')
            m_state = State::Quoted;
        else if (c == m_separator)
            endField();
        else
            m_field += c;
    }
    void endField()
    {
        if (!m_rowOpen) {
            m_cells.addRow();
            m_rowOpen = true;
        }
        const bool ascii = std::all_of(m_field.cbegin(), m_field.cend(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (m_encoding == Encoding::Utf8 || ascii)
            m_cells.addCell(QByteArrayView(m_field));
        else
            m_cells.addCell(QStringView(Windows1254::decode(m_field)));
        m_field.clear();
    }
    void endRow()
    {
        endField();
        m_rowOpen = false;
        m_rowStarted = false;
    }

    const char m_separator;
    const Encoding m_encoding;
    SheetCells &m_cells;
    QByteArray m_field;
    State m_state = State::Unquoted;
    bool m_rowOpen = false;
    bool m_rowStarted = false;
    bool m_afterCarriageReturn = false;
};

SheetRows refused(const QString &problem)
{
    return {{}, problem};
}

// Reads the device from its start, after a byte-order mark, a piece at a time; false when
// reading failed or `progress` stopped it. `before` and `share` place this reading's part in
// the whole work.
template <class Reader>
bool readPieces(QIODevice &device, Reader &reader, const WorkProgress &progress, double before,
                double share, QString &problem)
{
    if (!device.seek(0)) {
        problem = QStringLiteral("Dosya okunamadı: ") + device.errorString();
        return false;
    }
    if (device.peek(byteOrderMark.size()) == byteOrderMark)
        device.skip(byteOrderMark.size());
    const double size = double(std::max<qint64>(device.size(), 1));
    while (!device.atEnd()) {
        const QByteArray piece = device.read(pieceBytes);
        if (piece.isEmpty()) {
            problem = QStringLiteral("Dosya okunamadı: ") + device.errorString();
            return false;
        }
        reader.take(piece);
        if (progress && !progress(before + share * double(device.pos()) / size)) {
            problem = readingStopped();
            return false;
        }
    }
    reader.finish();
    return true;
}
}  // namespace

SheetRows readCsv(QIODevice &device, const WorkProgress &progress)
{
    QString problem;
    CsvSurvey survey;
    // Counting takes a fifth of the time that keeping the cells takes.
    if (!readPieces(device, survey, progress, 0, 0.2, problem))
        return refused(problem);
    if (!device.seek(0))
        return refused(QStringLiteral("Dosya okunamadı: ") + device.errorString());
    problem = survey.problem(device.peek(byteOrderMark.size()) == byteOrderMark);
    if (!problem.isEmpty())
        return refused(problem);

    SheetRows sheet;
    sheet.rows.reserve(survey.rows(), survey.cells(), survey.textBytes());
    CsvParser parser(survey.separator(), survey.encoding(), sheet.rows);
    if (!readPieces(device, parser, progress, 0.2, 0.8, problem))
        return refused(problem);
    return sheet;
}

SheetRows parseCsv(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readCsv(buffer);
}
