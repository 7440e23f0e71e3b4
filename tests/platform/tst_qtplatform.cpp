// The platform layer on real Qt: message boxes, opening addresses, the file dialog and the
// display list, on one offscreen display of 1920 x 1080 pixels scaled to 150 %.
#include "data/database.h"
#include "data/programfolder.h"
#include "datarows.h"
#include "modalwait.h"
#include "platform/qtlanguage.h"
#include "platform/qtplatform.h"
#include "platform/reportpreview.h"
#include "platform/touchscale.h"
#include "recordedpages.h"
#include "sales/satisekrani.h"
#include "salesfixture.h"
#include "session/sessionstate.h"
#include "sqliteshell.h"
#include "utility/displaylist.h"
#include "widgets/displaybutton.h"
#include "widgets/gradientbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTranslator>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What a finger and an eye find on a message box.
struct SeenBox {
    QStringList buttonTexts;
    QString defaultButton;
    qreal textPoints = 0;
    // Overwritten for each button, so it ends up as the size of the last one looked at.
    qreal buttonPoints = 0;
    int smallestButtonHeight = 0;
    int smallestButtonWidth = 0;
    QStringList cutCaptions;  // captions wider than their buttons
    bool textCut = false;     // the text runs out of its label or the label out of the box
    QString textPlace;        // the label's size, what its text needs and the box's width
    bool titleCut = false;    // the box is narrower than its title
    // Set for any dialog that was examined, also one that is not a message box; it tells a box
    // that never came from one with wrong contents.
    bool seen = false;
};

// Has to run while the dialog is on screen, as only then do its buttons and label have their final
// sizes. For anything but a QMessageBox only seen is set and the other fields keep their defaults,
// so checks for button texts or minimum sizes then fail.
SeenBox look(QWidget *dialog)
{
    SeenBox seen;
    seen.seen = true;
    auto *box = qobject_cast<QMessageBox *>(dialog);
    if (!box)
        return seen;
    // A start value larger than any real button, so that the first qMin() takes the button's own
    // size. It is set after the type check: for other dialogs the sizes stay 0 and cannot pass as
    // large enough.
    seen.smallestButtonHeight = seen.smallestButtonWidth = 100000;
    for (QAbstractButton *button : box->buttons()) {
        seen.buttonTexts.append(button->text());
        seen.buttonPoints = button->font().pointSizeF();
        seen.smallestButtonHeight = qMin(seen.smallestButtonHeight, button->height());
        seen.smallestButtonWidth = qMin(seen.smallestButtonWidth, button->width());
        // The bare text without margins, so only captions that really lose letters are listed: a
        // button 60 px wide with a caption of 70 px is, one of 70 px is not.
        const int captionWidth = button->fontMetrics().horizontalAdvance(button->text());
        if (button->width() < captionWidth)
            seen.cutCaptions.append(QStringLiteral("%1: %2 px wide, caption %3 px")
                                        .arg(button->text())
                                        .arg(button->width())
                                        .arg(captionWidth));
    }
    // The order of buttons in a box depends on the desktop's conventions, so the texts are
    // compared sorted.
    seen.buttonTexts.sort();
    if (box->defaultButton())
        seen.defaultButton = box->defaultButton()->text();
    // The name Qt itself gives the label with the message text. If it were not found, textPoints
    // would stay 0.
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        seen.textPoints = label->font().pointSizeF();
        // Lays the text out again in the label's real width with practically unlimited height. The
        // height of the result is what the wrapped text needs, and a width beyond the label's
        // means that a piece could not be broken.
        const QRect needed = label->fontMetrics().boundingRect(
            QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text());
        // Three ways to lose text: a piece too wide for the label, too many lines for its height,
        // or a label that runs past the box. right() is the last column inside the label, so in a
        // box 400 px wide 399 still fits and 400 does not.
        seen.textCut = needed.width() > label->width() || needed.height() > label->height()
                       || label->geometry().right() >= box->width();
        seen.textPlace = QStringLiteral("label %1x%2 at %3, text needs %4x%5, box %6 wide")
                             .arg(label->width()).arg(label->height()).arg(label->x())
                             .arg(needed.width()).arg(needed.height()).arg(box->width());
        seen.titleCut = box->width() < label->fontMetrics().horizontalAdvance(box->windowTitle());
    }
    return seen;
}

// Receives the addresses the desktop would open.
class AddressRecorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
    // QDesktopServices calls its handler by name with the address as a QUrl, so the method must be
    // known to the meta-object system.
    Q_INVOKABLE void open(const QUrl &url) { opened.append(url.toString()); }
};

}  // namespace

class QtPlatformTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void messageBoxSpeaksTurkish_data();
    void messageBoxSpeaksTurkish();
    void messageBoxIsSizedForAFinger();
    void everyCaptionFitsItsButton_data();
    void everyCaptionFitsItsButton();
    void longTextsWrapAndTitlesShowWhole_data();
    void longTextsWrapAndTitlesShowWhole();
    void qtSpeaksTurkish();
    void onlyWebAddressesAreOpened_data();
    void onlyWebAddressesAreOpened();
    void screenWidthIsInLogicalPixels();
    void printerDialogChoosesAFile();
    void reportPreviewPrintsEveryPageOnTheChosenPrinter();
    void cancelledPrinterDialogChoosesNothing();
    void fileDialogOnTheProgramFolderLeavesTheDatabaseLocked();

private:
    std::unique_ptr<TestEnvironment> env;
    // One object for all tests. It lives as long as the test class, so the pointer given to
    // setPlatform() stays valid throughout.
    QtPlatform qt;
};

void QtPlatformTest::init()
{
    env = std::make_unique<TestEnvironment>();
    // Comes after the environment is built, so that the real platform is the last one set and
    // platform() leads to it.
    setPlatform(&qt);
}

void QtPlatformTest::cleanup()
{
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void QtPlatformTest::messageBoxSpeaksTurkish_data()
{
    using B = Platform::Button;
    QTest::addColumn<QList<Platform::Button>>("buttons");
    QTest::addColumn<Platform::Button>("defaultButton");
    // The texts must stand in the order in which look() sorts them, by character code and not by
    // the Turkish alphabet.
    QTest::addColumn<QStringList>("texts");  // sorted
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<int>("key");
    QTest::addColumn<Platform::Button>("answer");
    const QStringList yesNo{QStringLiteral("Evet"), QStringLiteral("Hayır")};
    // İ is U+0130 and so sorts behind D and Y, which puts İptal last.
    const QStringList notFound{QStringLiteral("Devam"), QStringLiteral("Yeniden Dene"),
                               QStringLiteral("İptal")};
    QTest::newRow("notice, Enter") << QList<B>{B::Ok} << B::Ok << QStringList{u"Tamam"_s} << u"Tamam"_s
                                   << int(Qt::Key_Return) << B::Ok;
    // With a single button, Escape gives the same answer as Enter.
    QTest::newRow("notice, Escape") << QList<B>{B::Ok} << B::Ok << QStringList{u"Tamam"_s} << u"Tamam"_s
                                    << int(Qt::Key_Escape) << B::Ok;
    QTest::newRow("question with Yes default, Enter")
        << QList<B>{B::Yes, B::No} << B::Yes << yesNo << "Evet" << int(Qt::Key_Return) << B::Yes;
    // Escape must mean No although Yes is the default, so dismissing a question never counts as
    // agreeing.
    QTest::newRow("question with Yes default, Escape")
        << QList<B>{B::Yes, B::No} << B::Yes << yesNo << "Evet" << int(Qt::Key_Escape) << B::No;
    QTest::newRow("question with No default, Enter")
        << QList<B>{B::Yes, B::No} << B::No << yesNo << QString::fromUtf8("Hayır")
        << int(Qt::Key_Return) << B::No;
    QTest::newRow("unknown product notice, Enter")
        << QList<B>{B::Cancel, B::Retry, B::Continue} << B::Cancel << notFound
        << QString::fromUtf8("İptal") << int(Qt::Key_Return) << B::Cancel;
    // The default is Continue here, unlike in the row above, to show that Escape goes to Cancel
    // and does not simply take the default.
    QTest::newRow("unknown product notice, Escape")
        << QList<B>{B::Cancel, B::Retry, B::Continue} << B::Continue << notFound << "Devam"
        << int(Qt::Key_Escape) << B::Cancel;
}

void QtPlatformTest::messageBoxSpeaksTurkish()
{
    QFETCH(QList<Platform::Button>, buttons);
    QFETCH(Platform::Button, defaultButton);
    QFETCH(int, key);
    SeenBox seen;
    // Arranged before the box is opened, because message() does not return until the box has been
    // answered. The contents are read before the key is sent, as the key closes the box.
    whenModalShown([&seen, key](QWidget *dialog) {
        seen = look(dialog);
        QTest::keyClick(dialog, Qt::Key(key));
    });
    const Platform::Button answer =
        platform().message(QStringLiteral("PROGRAMI KAPATMAK İSTEDİĞİNİZE EMİNMİSİNİZ  ?"),
                           QStringLiteral("Program kapatma"), Platform::Icon::Question, buttons,
                           defaultButton);
    QVERIFY(seen.seen);
    QTEST(seen.buttonTexts, "texts");
    QTEST(seen.defaultButton, "defaultText");
    QTEST(answer, "answer");
}

void QtPlatformTest::messageBoxIsSizedForAFinger()
{
    // The sales screen fills the display; the box's text and buttons are as large as its own
    // command buttons.
    SalesFixture sales(*env);
    // The command buttons grow with the screen, so it must have its full size before they serve as
    // the measure for the box.
    sales.screen->resize(sales.screen->screen()->availableGeometry().size());
    // Delivers the resize and layout events; without them the button's height and font could still
    // be those of the earlier size.
    QApplication::processEvents();
    const auto *kaydet = sales.screen->findChild<GradientButton *>(QStringLiteral("kaydet"));
    QVERIFY(kaydet && kaydet->isVisible());
    SeenBox seen;
    whenModalShown([&seen](QWidget *dialog) {
        seen = look(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    platform().askYesNo(QStringLiteral("  SATIŞ İPTAL EDİLSİNMİ  ?  "), Platform::defaultTitle(),
                        Platform::Icon::Warning, Platform::Button::No);
    QVERIFY(seen.seen);
    const qreal commandPoints = kaydet->fontSize();
    // The margin of 0.01 only absorbs rounding in the floating-point font sizes.
    QVERIFY2(seen.textPoints >= commandPoints - 0.01,
             qPrintable(QStringLiteral("text %1 pt, command %2 pt").arg(seen.textPoints).arg(commandPoints)));
    QVERIFY2(seen.buttonPoints >= commandPoints - 0.01,
             qPrintable(QStringLiteral("button %1 pt, command %2 pt").arg(seen.buttonPoints).arg(commandPoints)));
    QVERIFY2(seen.smallestButtonHeight >= kaydet->height(),
             qPrintable(QStringLiteral("button %1 px high, command %2 px")
                            .arg(seen.smallestButtonHeight).arg(kaydet->height())));
    // A button must be at least twice as wide as a command button is high: for a command 60 px
    // high that makes 120 px.
    QVERIFY2(seen.smallestButtonWidth >= kaydet->height() * 2,
             qPrintable(QStringLiteral("button %1 px wide").arg(seen.smallestButtonWidth)));
}

// Short questions make narrow boxes; their buttons must still show their whole captions.
void QtPlatformTest::everyCaptionFitsItsButton_data()
{
    using B = Platform::Button;
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Platform::Button>>("buttons");
    QTest::newRow("unknown product") << u"Bu ürün daha önce kaydedilmemiş"_s
                                     << QList<B>{B::Cancel, B::Retry, B::Continue};
    QTest::newRow("question") << u"   Silinsinmi  ?  "_s << QList<B>{B::Yes, B::No};
    QTest::newRow("notice") << u"Silindi"_s << QList<B>{B::Ok};
}

void QtPlatformTest::everyCaptionFitsItsButton()
{
    QFETCH(QString, text);
    QFETCH(QList<Platform::Button>, buttons);
    SeenBox seen;
    whenModalShown([&seen](QWidget *dialog) {
        seen = look(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    platform().message(text, Platform::defaultTitle(), Platform::Icon::None, buttons,
                       buttons.first());
    QVERIFY(seen.seen);
    // Without this check a box with missing buttons would pass, since captions that are not there
    // cannot be cut.
    QCOMPARE(seen.buttonTexts.size(), buttons.size());
    QVERIFY2(seen.cutCaptions.isEmpty(), qPrintable(seen.cutCaptions.join(u"; "_s)));
}

void QtPlatformTest::longTextsWrapAndTitlesShowWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    // Has a blank inside several folder names, so in the first row the path can be wrapped there;
    // the second row takes that away.
    const QString folder = u"/home/kasa/Belgeler/Mağaza Raporları/2026/Aralık/Günlük satışlar/"
                           "dadezeder/"_s;
    QTest::newRow("export message naming a long folder")
        << u"Satış raporu   %1 klasörüne başarıyla aktarılmıştır."_s.arg(folder) << u"  Kelo Pos"_s;
    // The blanks become underscores and the path is doubled, so wrapping at blanks alone cannot
    // fit it into the box. replace() changes the string it is called on, hence the copy of the
    // constant.
    QTest::newRow("a path without a blank")
        << u"Satış raporu kaydedilemedi:\n%1Satış_raporu_çok_uzun_bir_dosya_adı.xls\nErişim engellendi."_s
               .arg(QString(folder).replace(u' ', u'_').repeated(2))
        << Platform::defaultTitle();
    // Here the title needs more room than the text, so a box sized by its text alone would cut the
    // title.
    QTest::newRow("short text, long title") << u"Silindi"_s << Platform::defaultTitle();
}

void QtPlatformTest::longTextsWrapAndTitlesShowWhole()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    SeenBox seen;
    whenModalShown([&seen](QWidget *dialog) {
        seen = look(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    platform().information(text, title, Platform::Icon::Information);
    QVERIFY(seen.seen);
    // On failure the message gives the label's size and place, the size the text needs and the
    // width of the box.
    QVERIFY2(!seen.textCut, qPrintable(seen.textPlace));
    QVERIFY(!seen.titleCut);
}

// Qt's own dialogs and calendars in Turkish, as the program starts them.
void QtPlatformTest::qtSpeaksTurkish()
{
    QTranslator *translator = speakTurkishInQt();
    // Set up before the first check, so that a failure below does not leave later tests with
    // Turkish texts and a Turkish default locale. With a null translator, removing and deleting it
    // do nothing.
    const auto restore = qScopeGuard([translator] {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        QLocale::setDefault(QLocale(QLocale::C));
    });
    QVERIFY2(translator, "Qt's Turkish texts (qt6-translations-l10n) are missing");
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), u"Tamam"_s);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), u"İptal"_s);
    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2024, 12, 13));
    // QLocale counts months from 1 and weekdays from Monday as 1, so 12 is December, Aralık, and 5
    // is Friday, Cuma.
    QCOMPARE(calendar.locale().monthName(12), u"Aralık"_s);
    QCOMPARE(calendar.locale().dayName(5), u"Cuma"_s);
    QPrintDialog print;
    // Only rules out the English title; the exact Turkish wording is left to Qt's translation.
    QVERIFY2(print.windowTitle() != u"Print"_s, qPrintable(print.windowTitle()));
}

void QtPlatformTest::onlyWebAddressesAreOpened_data()
{
    QTest::addColumn<QString>("address");
    // Empty when the address must be refused; openUrl() then has to return false as well.
    QTest::addColumn<QString>("opened");
    QTest::newRow("https") << "https://www.tavovuzod.com.tr" << "https://www.tavovuzod.com.tr";
    QTest::newRow("http without scheme") << "www.tavovuzod.com.tr" << "http://www.tavovuzod.com.tr";
    QTest::newRow("local file") << "file:///etc/passwd" << "";
    QTest::newRow("local program") << "/usr/bin/xterm" << "";
    QTest::newRow("other scheme") << "ftp://ftp.example.com/" << "";
}

void QtPlatformTest::onlyWebAddressesAreOpened()
{
    QFETCH(QString, address);
    QFETCH(QString, opened);
    AddressRecorder desktop;
    // file and ftp are caught too, so that an address let through by mistake is recorded by the
    // test and not handed to the desktop of the machine.
    const QStringList schemes{u"http"_s, u"https"_s, u"file"_s, u"ftp"_s};
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &desktop, "open");
    const bool result = qt.openUrl(address);
    // The handlers are removed before the first check, because a failing QCOMPARE leaves the
    // function at once and would skip this.
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    QCOMPARE(result, !opened.isEmpty());
    QCOMPARE(desktop.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
}

void QtPlatformTest::screenWidthIsInLogicalPixels()
{
    // Sizes are chosen in the units fonts and windows are laid out in: the 1920-pixel panel at
    // 150 % is 1280 wide.
    const QList<Platform::Display> displays = qt.displays();
    QCOMPARE(displays.size(), 1);
    // The panel's pixels divided by the scale: 1920 / 1.5 = 1280 and 1080 / 1.5 = 720.
    QCOMPARE(displays.first().bounds, QRect(0, 0, 1280, 720));
    QVERIFY(displays.first().primary);

    SalesFixture sales(*env);
    // A price with eight digits before the comma makes the total long, so the size of its font
    // depends on the room the screen offers.
    QVERIFY(sales.addProduct("9", "ALTIN", 12345678.9));
    QVERIFY(sales.scan("9"));
    // The width kept in the session must be the logical one too, not the panel's 1920 pixels.
    QCOMPARE(session().ekrangenisligi, std::optional<int>(1280));
    QCOMPARE(sales.caption("toplam"), QStringLiteral("12345678,90"));
    QCOMPARE(sales.display("toplam")->fontSize(), 70.0);
}

void QtPlatformTest::printerDialogChoosesAFile()
{
    // The dialog's last printer entry is "print to a file"; the file's name is typed in.
    const QString pdf = env->filePath(u"z.pdf"_s);
    bool seen = false;
    std::pair<int, int> seenHeights;
    // The callback fills the dialog in while choosePrinter() waits for it, so it must be arranged
    // before that call.
    whenModalShown([&seen, &pdf, &seenHeights](QWidget *dialog) {
        seen = qobject_cast<QPrintDialog *>(dialog) != nullptr;
        // printers and filename are the names Qt gives these controls in its own print dialog.
        auto *printers = dialog->findChild<QComboBox *>(u"printers"_s);
        auto *fileName = dialog->findChild<QLineEdit *>(u"filename"_s);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        // If something is missing, the dialog still has to be closed, or choosePrinter() would
        // wait for ever; clearing seen makes the test fail afterwards.
        if (!seen || !printers || !fileName || !buttons) {
            seen = false;
            dialog->close();
            return;
        }
        // Sized for a finger: the printer list and the buttons as high as a message box's.
        seenHeights = {printers->height(), buttons->button(QDialogButtonBox::Ok)->height()};
        printers->setCurrentIndex(printers->count() - 1);
        fileName->setText(pdf);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    const std::optional<Platform::PrinterChoice> chosen = qt.choosePrinter();
    QVERIFY(seen);
    // The height of a message box button at this screen size: the base height times the factor for
    // the available area, rounded to whole pixels.
    const int finger = qRound(TouchScale::buttonSize.height()
                              * TouchScale::factor(QGuiApplication::primaryScreen()->availableGeometry().size()));
    QVERIFY2(seenHeights.first >= finger && seenHeights.second >= finger,
             qPrintable(u"list %1 px, button %2 px"_s.arg(seenHeights.first).arg(seenHeights.second)));
    QVERIFY(chosen.has_value());
    QCOMPARE(chosen->outputFile, pdf);

    // Prints with the choice just made, to show that it carries everything printing needs and not
    // only the file's name.
    QVERIFY(qt.printTextOn(*chosen, u"\r\n GENEL RAPOR\r\nToplam satışı  : 0,00 TL.\r\n"_s));
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    // Every PDF file begins with these five characters, so this shows that a document was written
    // and not the bare text.
    QVERIFY(printed.read(5) == "%PDF-");
}

void QtPlatformTest::reportPreviewPrintsEveryPageOnTheChosenPrinter()
{
    PrintedReport report;
    report.caption = u"Rapor"_s;
    report.header = u"Rapor13 Aralık 2024 Cuma"_s;
    report.headerFont = QFont(u"Times New Roman"_s, 14);
    report.footerFont = report.bodyFont = QFont(u"Times New Roman"_s, 10);
    report.footer = u"ACME International Co.\t\tPage \\p of \\P"_s;
    report.headings = {u"NO"_s, u"ÜRÜN ADI"_s};
    report.widths = {1, 4};
    // Enough rows to fill more than two pages and need a third; both page counts below rest on
    // this number.
    for (int row = 0; row < 70; ++row)
        report.rows.push_back({QString::number(row), u"ELMA"_s});
    const QString pdf = env->filePath(u"rapor.pdf"_s);
    QString title, firstPage;
    bool printed = false;
    // Tells the preview from the printer dialog, as the two are on screen one above the other and
    // each callback is meant for one of them.
    const auto isPreview = [](QWidget *dialog) { return qobject_cast<ReportPreview *>(dialog) != nullptr; };
    // Three steps nested in the order they happen: the preview opens, YAZDIR brings the printer
    // dialog, and when that is done the preview is in front again and is closed. The callbacks use
    // the test's locals by reference, which works because printPreview() returns only after the
    // last step.
    whenModalShown(isPreview, [&](QWidget *preview) {
        title = preview->windowTitle();
        firstPage = preview->findChild<QLabel *>(u"sayfa"_s)->text();
        // YAZDIR opens the printer dialog: the last entry prints into a file.
        whenModalShown([](QWidget *dialog) { return qobject_cast<QPrintDialog *>(dialog) != nullptr; },
                       [&](QWidget *dialog) {
                           dialog->findChild<QComboBox *>(u"printers"_s)->setCurrentIndex(
                               dialog->findChild<QComboBox *>(u"printers"_s)->count() - 1);
                           dialog->findChild<QLineEdit *>(u"filename"_s)->setText(pdf);
                           dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                           // Set only when the printer dialog was really reached and confirmed.
                           printed = true;
                           // Back in the preview once the pages are out: KAPAT.
                           whenModalShown(isPreview, [](QWidget *again) {
                               // Queued like the click on YAZDIR, so the preview closes from its
                               // own event loop after this callback has returned.
                               QMetaObject::invokeMethod(again->findChild<GradientButton *>(u"kapat"_s),
                                                         &GradientButton::click, Qt::QueuedConnection);
                           });
                       });
        // The click is queued and not made directly, because YAZDIR opens another modal dialog: a
        // direct click would hold this callback until that dialog is closed. The wait for the
        // dialog is arranged above, before the click can take effect.
        QMetaObject::invokeMethod(preview->findChild<GradientButton *>(u"yazdir"_s),
                                  &GradientButton::click, Qt::QueuedConnection);
    });
    qt.printPreview(report);
    QCOMPARE(title, u"Rapor"_s);
    QCOMPARE(firstPage, u"Sayfa 1 / 3"_s);
    QVERIFY(printed);
    // The file must have as many pages as the preview announced, so no page is lost or printed
    // twice.
    QCOMPARE(pdfPageCount(pdf), 3);
}

void QtPlatformTest::cancelledPrinterDialogChoosesNothing()
{
    bool seen = false;
    whenModalShown([&seen](QWidget *dialog) {
        seen = qobject_cast<QPrintDialog *>(dialog) != nullptr;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(!qt.choosePrinter().has_value());
    // An empty choice alone would also result if no dialog had appeared, so its appearance is
    // checked as well.
    QVERIFY(seen);
}

// The manager looks for the supplier's file in the program folder while the till's connection
// is open. Listing kelo.db, its -wal and its -shm must not open and close them outside SQLite:
// on POSIX that drops every lock SQLite holds on them in this process, and the next program
// that uses the file and ends takes itself for its last user and deletes the write-ahead log
// the till goes on writing into.
void QtPlatformTest::fileDialogOnTheProgramFolderLeavesTheDatabaseLocked()
{
    Database till(u"satisbaglantisi"_s);
    // A first write through the till's connection, so that the database is in use when the dialog
    // lists the folder. This is the row with barcode 1 in the last check.
    QVERIFY(till.insertProduct(DataRows::product(u"1"_s)));
    const QString supplierFile = env->filePath(u"tedarik.csv"_s);
    QVERIFY(DataRows::writeBytes(supplierFile, "Barkod;Urun;Satis\n2;CAY;5\n"));
    // The dialog starts in an empty folder elsewhere and comes to the program folder only through
    // setDirectory() below.
    const QTemporaryDir documents;
    whenModalShown([&](QWidget *shown) {
        auto *dialog = qobject_cast<QFileDialog *>(shown);
        auto *files = shown->findChild<QFileSystemModel *>();
        // The file model exists only in Qt's own dialog, not in a desktop's native one. Without it
        // the dialog is closed, so that chooseFileToOpen() can return and the comparison of the
        // chosen file fails.
        if (!dialog || !files) {
            shown->close();
            return;
        }
        // The manager goes to the program folder; once it is listed and drawn, the file is
        // chosen there.
        const auto chooseOnceListed = [&, dialog](const QString &path) {
            // The signal comes for other folders as well, such as the one the dialog starts in.
            // Comparing QDir objects ignores differences such as a slash at the end.
            if (QDir(path) != QDir(env->folder()))
                return;
            // Drawing the dialog makes its views ask the model for what they show of each file, so
            // the listing is exercised as it would be on a real screen.
            dialog->grab();
            // The bare name is enough, as the dialog looks for it in the folder it is showing.
            dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(QFileInfo(supplierFile).fileName());
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open)->click();
        };
        // Connected before the folder is changed, so the signal cannot be missed. The dialog
        // pointer is copied into the lambda because the variable ends with this callback while the
        // signal comes later; as context object the dialog also ends the connection when it is
        // destroyed.
        QObject::connect(files, &QFileSystemModel::directoryLoaded, dialog, chooseOnceListed);
        dialog->setDirectory(env->folder());
    });
    const std::optional<QString> chosen = qt.chooseFileToOpen(
        u"ÜRÜN AKTAR"_s, documents.path(), u"Tablolar (*.csv *.txt *.xlsx)"_s);
    QCOMPARE(chosen, std::optional(supplierFile));

    const QString file = ProgramFolder::databaseFile();
    // The other program of the comment above: it opens the database, adds a row and ends while the
    // till is still connected. The 1 it prints is the number of rows inserted.
    QCOMPARE(sqliteShell(file, u"INSERT INTO urunler (barkod, urun, alis, satis, stok)"
                               " VALUES ('2', 'ÇAY', 1, 5, 5); SELECT changes()"_s),
             u"1"_s);
    // The till writes again after that program has ended. Had the write-ahead log been deleted,
    // this row would go into a file that no other program can find.
    QVERIFY(till.insertProduct(DataRows::product(u"3"_s)));
    // Read by yet another program, so it shows what has really reached the shared files: 1 from
    // the till, 2 from the other program and 3 from the till afterwards.
    QCOMPARE(sqliteShell(file, u"SELECT group_concat(barkod, ' ') FROM urunler"_s), u"1 2 3"_s);
}

// One display of 1920 x 1080 pixels at 150 %, as a scaled desktop reports it.
int main(int argc, char *argv[])
{
    // Declared before the application, so it is destroyed after it and the file exists as long as
    // the platform plugin is in use.
    QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/tavo-screens-XXXXXX.json"));
    if (!screens.open())
        return 1;
    // The scale is the ratio of the two resolutions, 144 / 96 = 1.5.
    screens.write(R"({"screens": [{"name": "panel", "x": 0, "y": 0, "width": 1920, "height": 1080,
                     "logicalDpi": 144, "logicalBaseDpi": 96}]})");
    // The plugin opens the file by its name while it is still open here, so the buffered text has
    // to be written out first.
    screens.flush();
    // Must be set before the QApplication is constructed, because that is when the platform plugin
    // is chosen and loaded. This is why the file has its own main() and does not use QTEST_MAIN.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication application(argc, argv);
    QtPlatformTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtplatform.moc"
