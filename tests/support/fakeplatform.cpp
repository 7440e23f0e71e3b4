/*
 * Plays the desktop for a test: the program's calls are recorded in public lists, while their
 * results come from queues and switches the test sets beforehand. Queues are emptied first in,
 * first out, so answers must be queued in the order the program will ask. With nothing queued, a
 * question gets its default button and a printer, file or colour dialog counts as cancelled. Once
 * the program has run, looseEnds() reports what did not match.
 */
#include "fakeplatform.h"

#include "modalwait.h"

#include "platform/qtplatform.h"

#include <QTest>

Platform::Button FakePlatform::message(const QString &text, const QString &title, Icon icon,
                                       const QList<Button> &buttons, Button defaultButton)
{
    const Message recorded{text, title, icon, buttons, defaultButton};
    messages.append(recorded);
    // The key is taken and the wait set up before the real box opens, because the message() call
    // below comes back only when the box has been answered.
    if (!recorded.isQuestion() && !keysForNotices.isEmpty()) {
        const Qt::Key key = keysForNotices.dequeue();
        whenModalShown([this, key](QWidget *box) {
            QTest::keyClick(box, key);
            // The QPointer turns null if that window is destroyed before the box goes, so nothing
            // is activated then.
            if (windowActivatedWhenABoxGoes)
                windowActivatedWhenABoxGoes->activateWindow();
        });
        return QtPlatform().message(text, title, icon, buttons, defaultButton);
    }
    // A notice without a queued key shows no box: it returns its single button, or Ok when the
    // list is empty.
    if (!recorded.isQuestion())
        return buttons.isEmpty() ? Button::Ok : buttons.first();
    if (answers.isEmpty()) {
        unexpectedQuestions.append(recorded);
        return defaultButton;
    }
    return answers.dequeue();
}

bool FakePlatform::printText(const QString &text)
{
    // A failed print leaves no record, so the lists hold accepted jobs only.
    if (!printerAvailable)
        return false;
    printed.append(text);
    return true;
}

bool FakePlatform::printReceipt(const QString &text, const QString &barcode)
{
    if (!printerAvailable)
        return false;
    // A receipt goes into both lists: `printed` keeps its place among the plain texts,
    // `printedReceipts` keeps its barcode.
    printed.append(text);
    printedReceipts.append({text, barcode});
    return true;
}

std::optional<Platform::PrinterChoice> FakePlatform::choosePrinter()
{
    ++printerDialogs;
    // An empty queue and a queued nullopt both cancel the dialog, but only the empty queue counts
    // as unexpected.
    if (printerAnswers.isEmpty()) {
        ++unexpectedPrinterDialogs;
        return std::nullopt;
    }
    return printerAnswers.dequeue();
}

bool FakePlatform::printTextOn(const PrinterChoice &printer, const QString &text)
{
    if (!printerAvailable)
        return false;
    printedOnChosenPrinter.append({printer, text});
    return true;
}

void FakePlatform::printPreview(const PrintedReport &report)
{
    previewedReports.append(report);
}

bool FakePlatform::startProgram(const QString &program, const QStringList &arguments)
{
    if (failingPrograms.contains(program))
        return false;
    started.append({program, arguments});
    return true;
}

bool FakePlatform::openUrl(const QString &address)
{
    // An address that webAddress() rejects fails just as a missing handler does, and is not
    // recorded.
    if (!urlHandlerAvailable || !webAddress(address))
        return false;
    openedUrls.append(address);
    return true;
}

bool FakePlatform::openFile(const QString &path)
{
    if (!urlHandlerAvailable)
        return false;
    openedFiles.append(path);
    return true;
}

std::optional<QString> FakePlatform::chooseFileToOpen(const QString &, const QString &folder,
                                                     const QString &)
{
    fileDialogsOpenedIn.append(folder);
    // Unlike a question, a file dialog with nothing queued is not a loose end; only its folder in
    // `fileDialogsOpenedIn` shows that it was opened. Colour dialogs work the same way.
    return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
}

std::optional<QColor> FakePlatform::chooseColor(const QColor &initial)
{
    colourDialogsOpenedOn.append(initial);
    return colourAnswers.isEmpty() ? std::nullopt : colourAnswers.dequeue();
}

QList<Platform::Display> FakePlatform::displays()
{
    return screens;
}

QDateTime FakePlatform::now()
{
    return fixedNow ? *fixedNow : QDateTime::currentDateTime();
}

QStringList FakePlatform::messageTexts() const
{
    QStringList texts;
    for (const Message &m : messages)
        texts.append(m.text);
    return texts;
}

QStringList FakePlatform::looseEnds() const
{
    QStringList ends;
    // Each unexpected question gets an entry with its text, while each leftover queue gives one
    // entry with its count.
    for (const Message &question : unexpectedQuestions)
        ends.append(QStringLiteral("question without a queued answer: ") + question.text);
    if (!answers.isEmpty())
        ends.append(QStringLiteral("%1 queued answer(s) never asked for").arg(answers.size()));
    if (!keysForNotices.isEmpty())
        ends.append(QStringLiteral("%1 key(s) for notices never shown").arg(keysForNotices.size()));
    if (unexpectedPrinterDialogs > 0)
        ends.append(QStringLiteral("%1 printer dialog(s) without a queued answer")
                        .arg(unexpectedPrinterDialogs));
    if (!printerAnswers.isEmpty())
        ends.append(QStringLiteral("%1 queued printer choice(s) never asked for")
                        .arg(printerAnswers.size()));
    if (!fileAnswers.isEmpty())
        ends.append(QStringLiteral("%1 queued file(s) never asked for").arg(fileAnswers.size()));
    if (!colourAnswers.isEmpty())
        ends.append(QStringLiteral("%1 queued colour(s) never asked for").arg(colourAnswers.size()));
    return ends;
}
