#include "platform/qtplatform.h"

#include "platform/receiptdocument.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTextDocument>
#include <QUrl>

namespace {

QMessageBox::StandardButton toStandard(Platform::Button button)
{
    switch (button) {
    case Platform::Button::Ok: return QMessageBox::Ok;
    case Platform::Button::Yes: return QMessageBox::Yes;
    case Platform::Button::No: return QMessageBox::No;
    case Platform::Button::Cancel: return QMessageBox::Cancel;
    case Platform::Button::Retry: return QMessageBox::Retry;
    case Platform::Button::Continue: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toIcon(Platform::Icon icon)
{
    switch (icon) {
    case Platform::Icon::None: return QMessageBox::NoIcon;
    case Platform::Icon::Information: return QMessageBox::Information;
    case Platform::Icon::Warning: return QMessageBox::Warning;
    case Platform::Icon::Critical: return QMessageBox::Critical;
    case Platform::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString tableHtml(const QAbstractItemModel &model, const QString &header, const QString &footer)
{
    QString html = QStringLiteral("<h3>%1</h3><table border=1 cellspacing=0 cellpadding=2><tr>")
                       .arg(header.toHtmlEscaped());
    for (int c = 0; c < model.columnCount(); ++c)
        html += QStringLiteral("<th>%1</th>")
                    .arg(model.headerData(c, Qt::Horizontal).toString().toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (int r = 0; r < model.rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < model.columnCount(); ++c)
            html += QStringLiteral("<td>%1</td>")
                        .arg(model.index(r, c).data().toString().toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table><p>%1</p>").arg(footer.toHtmlEscaped());
}

} // namespace

Platform::Button QtPlatform::message(const QString &text, const QString &title, Icon icon,
                                     const QList<Button> &buttons, Button defaultButton)
{
    QMessageBox box(toIcon(icon), title, text, QMessageBox::NoButton, QApplication::activeWindow());
    for (Button button : buttons)
        box.addButton(toStandard(button));
    box.setDefaultButton(toStandard(defaultButton));
    const int chosen = box.exec();
    for (Button button : buttons)
        if (chosen == toStandard(button))
            return button;
    return defaultButton;
}

bool QtPlatform::printText(const QString &text)
{
    QPrinter printer;
    return printReceipt(printer, text);
}

void QtPlatform::printPreview(QAbstractItemModel &model, const QString &header,
                              const QString &footer)
{
    QPrintPreviewDialog dialog(QApplication::activeWindow());
    const QString html = tableHtml(model, header, footer);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&html](QPrinter *printer) {
                         QTextDocument document;
                         document.setHtml(html);
                         document.print(printer);
                     });
    dialog.exec();
}

bool QtPlatform::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool QtPlatform::openUrl(const QString &address)
{
    return QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

std::optional<QColor> QtPlatform::chooseColor(const QColor &initial)
{
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QList<Platform::Display> QtPlatform::displays()
{
    QList<Display> result;
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (const QScreen *screen : QGuiApplication::screens())
        result.append({reinterpret_cast<quintptr>(screen), screen == primary, screen->geometry()});
    return result;
}

QDateTime QtPlatform::now()
{
    return QDateTime::currentDateTime();
}
