#include "products/csvreader.h"

#include "common/windows1254.h"

#include <QStringDecoder>
#include <array>

namespace {
QString decoded(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return Windows1254::decode(bytes);
}

// The separator the first line uses most outside quotes; ";" wins a tie, as Turkish
// spreadsheets write it (the comma is their decimal sign).
QChar separatorOf(const QString &text)
{
    const std::array<QChar, 3> candidates = {u';', u'\t', u','};
    std::array<int, 3> counts{};
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted)
            for (size_t i = 0; i < candidates.size(); ++i)
                counts[i] += c == candidates[i] ? 1 : 0;
    }
    size_t best = 0;
    for (size_t i = 1; i < candidates.size(); ++i)
        if (counts[i] > counts[best])
            best = i;
    return candidates[best];
}
} // namespace

SheetRows parseCsv(const QByteArray &bytes)
{
    SheetRows sheet;
    if (bytes.contains('\0')) {
        sheet.problem = QStringLiteral("Dosya bir CSV ya da Excel dosyası değil.");
        return sheet;
    }
    QByteArrayView content(bytes);
    if (content.startsWith("\xEF\xBB\xBF"))
        content = content.sliced(3);
    const QString text = decoded(content);
    if (text.trimmed().isEmpty()) {
        sheet.problem = QStringLiteral("Dosya boş.");
        return sheet;
    }
    const QChar separator = separatorOf(text);
    QStringList row;
    QString field;
    bool quoted = false;
    bool rowStarted = false;  // also by a quote alone: "" is a row with one empty field
    const auto endField = [&] { row << field; field.clear(); };
    const auto endRow = [&] { endField(); sheet.rows << row; row.clear(); rowStarted = false; };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted || (c != u'\r' && c != u'\n'))
            rowStarted = true;
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < text.size() && text.at(i + 1) == u'"')
                field += text.at(++i);  // "" inside quotes is one quote
            else
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endRow();
        } else {
            field += c;
        }
    }
    // A quote left open at the end closes there.
    if (rowStarted)
        endRow();
    return sheet;
}
