/*
 * Lets tests check printed reports without comparing pixels. textsOnPages() paints each page on a
 * sheet whose paint engine keeps the texts and drops all other drawing, and collects one list per
 * page. pdfPageCount() works on a finished PDF file instead and searches its bytes for page
 * objects.
 */
#include "recordedpages.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>

namespace {

// Keeps the text of every text item drawn; everything else is drawn nowhere.
class TextRecordingEngine : public QPaintEngine {
public:
    QStringList texts;

    // Must be true: a painter whose engine fails to begin stays inactive, and no text would be
    // recorded.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &, const QTextItem &item) override { texts.append(item.text()); }
    void drawRects(const QRectF *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }
};

// An A4 landscape sheet at 72 dots per inch: one dot is one point.
class RecordedSheet : public QPaintDevice {
public:
    TextRecordingEngine engine;
    // Qt declares this method const but wants an engine the painter can change, hence the cast.
    QPaintEngine *paintEngine() const override { return const_cast<TextRecordingEngine *>(&engine); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // A4 landscape is 842 by 595 points, so these are also its width and height in dots.
        const QSizeF points = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                          QMarginsF())
                                  .fullRectPoints()
                                  .size();
        switch (metric) {
        case PdmWidth:
            return qRound(points.width());
        case PdmHeight:
            return qRound(points.height());
        case PdmWidthMM:
            return 297;
        case PdmHeightMM:
            return 210;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The ratio 1 in the scaled whole-number form Qt uses for this metric.
            return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

}  // namespace

QList<QStringList> textsOnPages(const PrintedReport &report)
{
    RecordedSheet sheet;
    const ReportPages pages(report, ReportPages::pageInPoints(sheet));
    QList<QStringList> result;
    for (int page = 0; page < pages.pageCount(); ++page) {
        // The pages share one engine, so without this the second list would start with the first
        // page's texts.
        sheet.engine.texts.clear();
        QPainter painter(&sheet);
        ReportPages::scaleToPoints(painter);
        pages.paintPage(painter, page);
        painter.end();
        result.append(sheet.engine.texts);
    }
    return result;
}

int pdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Page objects are written as plain dictionaries; only their content streams are packed.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    // Latin-1 turns each byte into one character, so packed binary data does no harm to the
    // search. The lookahead skips the page tree's "/Type /Pages": one such node with three page
    // objects counts as 3. The -1 above tells an unreadable file from one with no pages found.
    return int(QString::fromLatin1(file.readAll()).count(page));
}
