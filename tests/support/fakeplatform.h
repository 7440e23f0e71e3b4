#pragma once

#include "platform/platform.h"
#include "platform/reportpages.h"

#include <QPointer>
#include <QQueue>
#include <QWidget>

// Recording stand-in for tests: keeps every message, printed text and started program,
// answers questions from a queue, and reports questions nobody expected.
class FakePlatform final : public Platform {
public:
    struct Message {
        QString text;
        QString title;
        Icon icon = Icon::None;
        QList<Button> buttons;
        Button defaultButton = Button::Ok;
        bool isQuestion() const { return buttons.size() > 1; }
    };
    struct PrintJob {
        PrinterChoice printer;
        QString text;
    };
    struct PrintedReceipt {
        QString text;
        QString barcode;  // the payload of the barcode under the text
    };
    struct StartedProgram {
        QString program;
        QStringList arguments;
    };

    // Recorded calls.
    QList<Message> messages;
    // The text of every document sent to the default printer, receipts with a barcode included.
    QStringList printed;
    // Receipts sent with their barcode; receiptImage() (platform/receiptdocument.h) renders one
    // as the real printer gets it.
    QList<PrintedReceipt> printedReceipts;
    int printerDialogs = 0;                 // times the printer dialog was shown
    QList<PrintJob> printedOnChosenPrinter;
    QList<PrintedReport> previewedReports;  // each print preview's report, as it was shown
    QList<StartedProgram> started;
    QStringList openedUrls;
    QStringList openedFiles;
    QList<QColor> colourDialogsOpenedOn;
    QStringList fileDialogsOpenedIn;  // the folder of each file dialog
    int beeps = 0;
    // Questions asked while no answer was queued; each was answered with its default button.
    QList<Message> unexpectedQuestions;

    // Behaviour.
    QQueue<Button> answers;
    // Keys that answer the next notices (messages with one button), one key each, on the
    // program's real box, as a cashier answers them: the box takes the keyboard while it is up
    // and Qt hands it on when the box goes. None queued: a notice is only recorded.
    QQueue<Qt::Key> keysForNotices;
    // The window the desktop gives the keyboard to as such a box goes (a window manager's
    // choice: the window the box was over, or the program's main window when that was a tool
    // window); none: no window, as on the offscreen platform.
    QPointer<QWidget> windowActivatedWhenABoxGoes;
    QQueue<std::optional<QColor>> colourAnswers;
    QQueue<std::optional<QString>> fileAnswers;  // none queued: the dialog is cancelled
    // What the printer dialog answers, one per showing; nothing: Cancel. A dialog shown while
    // none is queued is cancelled and counted in unexpectedPrinterDialogs.
    QQueue<std::optional<PrinterChoice>> printerAnswers;
    int unexpectedPrinterDialogs = 0;
    bool printerAvailable = true;
    QStringList failingPrograms;  // programs whose start fails
    bool urlHandlerAvailable = true;  // also for files
    QList<Display> screens{{1, true, QRect(0, 0, 1920, 1080)}};
    std::optional<QDateTime> fixedNow;  // unset: the real clock
    QString documents;                  // the test's own folder, never the user's

    Button message(const QString &text, const QString &title, Icon icon,
                   const QList<Button> &buttons, Button defaultButton) override;
    bool printText(const QString &text) override;
    bool printReceipt(const QString &text, const QString &barcode) override;
    std::optional<PrinterChoice> choosePrinter() override;
    bool printTextOn(const PrinterChoice &printer, const QString &text) override;
    void printPreview(const PrintedReport &report) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool openUrl(const QString &address) override;
    bool openFile(const QString &path) override;
    std::optional<QString> chooseFileToOpen(const QString &title, const QString &folder,
                                            const QString &nameFilter) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    void beep() override { ++beeps; }
    QList<Display> displays() override;
    QDateTime now() override;
    QString documentsFolder() override { return documents; }

    // Texts of all messages so far, oldest first.
    QStringList messageTexts() const;
    // What a test left behind: questions asked while no answer was queued, and queued answers
    // no question took. Empty when the dialogue went as the test expected.
    QStringList looseEnds() const;
    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void setScreenWidth(int width) { screens = {{1, true, QRect(0, 0, width, width * 3 / 4)}}; }
};
