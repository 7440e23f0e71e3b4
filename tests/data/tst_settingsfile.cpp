/*
 * Checks how ayaroku and ayaryaz read and write a settings file made of sections and key=value
 * lines, and how Ayar and SettingKeys use it. A test puts known bytes in a file inside a fresh
 * TestEnvironment, or lets ayaryaz create it, then compares the value read back or the file's
 * exact bytes. Exact bytes matter because a write has to keep the other lines, the line ends and
 * the text encoding of an existing file. Two tests break off a write, one with a file size limit
 * and one by killing the writing process, and expect a complete file afterwards.
 */
#include "data/programfolder.h"
#include "data/settingsfile.h"
#include "datarows.h"
#include "filesizelimit.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <QRandomGenerator>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace DataRows;

namespace {

// Section name passed to almost every read and write below; files spell it in other cases too, and
// lookup has to match them all the same.
const QString ayar = QStringLiteral("ayar");

}  // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // a file left by another.
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        // Runs after each test or row. Entries in the returned list fail the test, shown one to a
        // line in the message.
        const QStringList looseEnds = endTest(env);
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    // Qt Test pairs this with reads() by the _data suffix; renaming one without the other cuts the
    // test off from its rows.
    void reads_data();
    void reads();
    void missingFileReadsEmpty();
    void writeCreatesFileSectionAndKey();
    void emptyValueIsWrittenAsKeyAndEquals();
    void writeReplacesFirstOfDuplicatesAndKeepsOtherLines();
    void writeAddsKeyToExistingSectionAndKeepsLineEnds();
    void turkishLettersRoundTrip_data();
    void turkishLettersRoundTrip();
    void windows1254FileThatWouldReadAsUtf8KeepsItsValues();
    void valueEndsAtFirstLineBreak();
    void failedWriteKeepsOldFileAndValue();
    void writerKilledAtRandomMomentsLeavesOldOrNewFile();
    void programKeysLiveInAyarOfTavoDll();
    void missingOrEmptyValueReadsAsTheFallback();
    void everyKeyIsNamedOnce();

private:
    std::unique_ptr<TestEnvironment> env;
};

// Each row gives the raw bytes of a file, the section and key to look up, and the value expected.
// An empty expected value stands for "not found" as well as "found but empty", since QString
// compares null and empty as equal.
void SettingsFileTest::reads_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QByteArray("[ayar]\r\ntema=3\r\n") << "ayar" << "tema" << "3";
    QTest::newRow("LF line ends") << QByteArray("[ayar]\ntema=3\n") << "ayar" << "tema" << "3";
    QTest::newRow("no final line end") << QByteArray("[ayar]\ntema=3") << "ayar" << "tema" << "3";
    QTest::newRow("case of section and key") << QByteArray("[AYAR]\nTeMa=4\n") << "ayar"
                                             << "tema" << "4";
    QTest::newRow("blanks around value and key") << QByteArray("[ayar]\n  tema  =  2  \n")
                                                 << "ayar" << "tema" << "2";
    QTest::newRow("blanks inside value kept") << QByteArray("[ayar]\nhizliurun0=SU 1 LT\n")
                                              << "ayar" << "hizliurun0" << "SU 1 LT";
    // A repeated key yields its first value, which is why a write must also replace the first one.
    QTest::newRow("first duplicate wins") << QByteArray("[ayar]\ntema=1\ntema=2\n") << "ayar"
                                          << "tema" << "1";
    QTest::newRow("other section") << QByteArray("[diger]\ntema=1\n[ayar]\ntema=2\n") << "ayar"
                                   << "tema" << "2";
    // The search must stop at the section's bounds: tema=1 belongs to [diger] and may not leak
    // into [ayar].
    QTest::newRow("key only in other section") << QByteArray("[diger]\ntema=1\n[ayar]\n")
                                               << "ayar" << "tema" << "";
    QTest::newRow("key before any section") << QByteArray("tema=1\n[ayar]\nx=2\n") << "ayar"
                                            << "tema" << "";
    QTest::newRow("no section at all") << QByteArray("tema=1\n") << "ayar" << "tema" << "";
    // A header without its closing bracket, a line with no key name, a line starting with a
    // semicolon and one without an equals sign are all skipped, so the lookup reaches tema=7.
    QTest::newRow("garbage lines") << QByteArray("\x01\x02garbage\n[ayar\n[ayar]\n=5\n;tema=9\n"
                                                 "nonsense\ntema=7\n")
                                   << "ayar" << "tema" << "7";
    // The three mark bytes stand before the first bracket; unless they are skipped, the header
    // would not match and the section would be lost.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[ayar]\ntema=1\n") << "ayar"
                                     << "tema" << "1";
    QTest::newRow("empty value") << QByteArray("[ayar]\ntema=\n") << "ayar" << "tema" << "";
    // Only the first equals sign splits the line, so k=a=b gives the value a=b.
    QTest::newRow("equals sign in value") << QByteArray("[ayar]\nk=a=b\n") << "ayar" << "k"
                                          << "a=b";
    // A value is read up to 254 characters: of the 300 written here the last 46 are dropped.
    QTest::newRow("300 characters cut to 254")
        << QByteArray("[ayar]\nk=" + QByteArray(300, 'x') + "\n") << "ayar" << "k"
        << QString(254, QLatin1Char('x'));
    // An overlong line must not be split into pieces or end the search; the key after it is still
    // found.
    QTest::newRow("10000-character line") << QByteArray("[ayar]\nk=" + QByteArray(10000, 'y')
                                                        + "\nnext=1\n")
                                          << "ayar" << "next" << "1";
    // DE opens a two-byte UTF-8 sequence, but DD cannot continue one, so these bytes are not valid
    // UTF-8 and have to be read as windows-1254.
    QTest::newRow("windows-1254 letters") << QByteArray("[ayar]\nhizliurun0=\xDE\xDD\xDE\xC7 "
                                                        "\xD0\xFD\xFE\xF0\n")
                                          << "ayar" << "hizliurun0"
                                          << QString::fromUtf8("ŞİŞÇ Ğışğ");
    QTest::newRow("utf-8 letters") << QByteArray("[ayar]\nhizliurun0=ŞİŞE ÇĞ\n") << "ayar"
                                   << "hizliurun0" << QString::fromUtf8("ŞİŞE ÇĞ");
}

void SettingsFileTest::reads()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    const QString file = env->filePath(QStringLiteral("Tavo.dll"));
    QVERIFY(writeBytes(file, content));
    QTEST(ayaroku(section, key, file), "expected");
}

void SettingsFileTest::missingFileReadsEmpty()
{
    const QString file = env->filePath(QStringLiteral("missing.dll"));
    QCOMPARE(ayaroku(ayar, QStringLiteral("tema"), file), QString());
    // Reading must not create the file as a side effect.
    QVERIFY(!QFile::exists(file));
}

void SettingsFileTest::writeCreatesFileSectionAndKey()
{
    const QString file = env->filePath(QStringLiteral("new.dll"));
    ayaryaz(ayar, QStringLiteral("tema"), QStringLiteral("2"), file);
    // A file made from nothing gets CRLF line ends, also after its last line.
    QCOMPARE(readBytes(file), QByteArray("[ayar]\r\ntema=2\r\n"));
    QCOMPARE(ayaroku(ayar, QStringLiteral("tema"), file), QStringLiteral("2"));
    ayaryaz(ayar, QStringLiteral("tema"), QStringLiteral("3"), file);
    QCOMPARE(ayaroku(ayar, QStringLiteral("tema"), file), QStringLiteral("3"));
}

void SettingsFileTest::emptyValueIsWrittenAsKeyAndEquals()
{
    const QString file = env->filePath(QStringLiteral("Tavo.dll"));
    ayaryaz(ayar, QStringLiteral("hizlibarkod2"), QStringLiteral("869"), file);
    ayaryaz(ayar, QStringLiteral("hizlibarkod2"), QString(), file);
    // Writing an empty value keeps the key's line and clears what follows the equals sign; the
    // line is not removed.
    QCOMPARE(readBytes(file), QByteArray("[ayar]\r\nhizlibarkod2=\r\n"));
    QCOMPARE(ayaroku(ayar, QStringLiteral("hizlibarkod2"), file), QString());
}

void SettingsFileTest::writeReplacesFirstOfDuplicatesAndKeepsOtherLines()
{
    const QString file = env->filePath(QStringLiteral("Tavo.dll"));
    QVERIFY(writeBytes(file, "; comment\n[diger]\ntema=9\n[AYAR]\nTEMA=1\nx = keep me \ntema=2\n"));
    ayaryaz(ayar, QStringLiteral("tema"), QStringLiteral("4"), file);
    // Only the first tema inside [AYAR] changes. The header keeps its capitals, while the key
    // takes the spelling passed to the write, so TEMA=1 becomes tema=4. The LF ends, the blank
    // after "keep me" and the later duplicate stay as they were.
    QCOMPARE(readBytes(file),
             QByteArray("; comment\n[diger]\ntema=9\n[AYAR]\ntema=4\nx = keep me \ntema=2\n"));
}

void SettingsFileTest::writeAddsKeyToExistingSectionAndKeepsLineEnds()
{
    const QString file = env->filePath(QStringLiteral("Tavo.dll"));
    QVERIFY(writeBytes(file, "[ayar]\r\ntema=1\r\n\r\n[diger]\r\nk=v\r\n"));
    ayaryaz(ayar, QStringLiteral("temaac"), QStringLiteral("0"), file);
    // The new key goes after the last key of its section and before the blank line that parts it
    // from [diger], with the CRLF the file already uses.
    QCOMPARE(readBytes(file), QByteArray("[ayar]\r\ntema=1\r\ntemaac=0\r\n\r\n[diger]\r\nk=v\r\n"));
}

namespace {
// Every letter here exists in windows-1254 too, so the same name can be stored in a file of either
// encoding.
QString turkishName()
{
    return QString::fromUtf8("ŞİŞE ÇAY ĞÜÖ ışğ");
}
}  // namespace

void SettingsFileTest::turkishLettersRoundTrip_data()
{
    // An empty "existing" means no file is made beforehand. The prefix shows which encoding the
    // file has after the write: a kept DE byte means windows-1254, as Ş in UTF-8 would be C5 9E.
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QByteArray>("expectedPrefix");
    QTest::newRow("new file is UTF-8")
        << QByteArray() << QByteArray(QByteArray("[ayar]\r\nhizliurun0=") + turkishName().toUtf8() + "\r\n");
    QTest::newRow("windows-1254 file stays 1254") << QByteArray("[ayar]\r\nx=\xDE\r\n")
                                                  << QByteArray("[ayar]\r\nx=\xDE\r\n");
    QTest::newRow("UTF-8 file with mark keeps it") << QByteArray("\xEF\xBB\xBF[ayar]\r\n")
                                                   << QByteArray("\xEF\xBB\xBF[ayar]");
}

void SettingsFileTest::turkishLettersRoundTrip()
{
    QFETCH(QByteArray, existing);
    QFETCH(QByteArray, expectedPrefix);
    const QString file = env->filePath(QStringLiteral("Tavo.dll"));
    if (!existing.isEmpty())
        QVERIFY(writeBytes(file, existing));
    const QString name = turkishName();
    ayaryaz(ayar, QStringLiteral("hizliurun0"), name, file);
    QCOMPARE(ayaroku(ayar, QStringLiteral("hizliurun0"), file), name);
    QVERIFY(readBytes(file).startsWith(expectedPrefix));
    // Only the windows-1254 row holds the byte DE; there the old value must still read as Ş after
    // the new one is added.
    if (existing.contains('\xDE'))
        QCOMPARE(ayaroku(ayar, QStringLiteral("x"), file), QString::fromUtf8("Ş"));
}

// A fuzz find: "x" holds the 1254 letters "Ã¼" (bytes C3 BC, valid UTF-8 for "ü"); the only
// bytes that made the file 1254 go with the written value.
void SettingsFileTest::windows1254FileThatWouldReadAsUtf8KeepsItsValues()
{
    const QString file = env->filePath(QStringLiteral("Tavo.dll"));
    QVERIFY(writeBytes(file, QByteArray("[ayar]\r\nx=\xC3\xBC\r\nhizliurun0=\xDE\r\n")));
    QCOMPARE(ayaroku(ayar, QStringLiteral("x"), file), QString::fromUtf8("Ã¼"));
    // This replaces the DE byte. The remaining C3 BC alone would pass as UTF-8 and turn x into
    // "ü", so the next read checks that x kept its two letters.
    ayaryaz(ayar, QStringLiteral("hizliurun0"), QStringLiteral("SU"), file);
    QCOMPARE(ayaroku(ayar, QStringLiteral("x"), file), QString::fromUtf8("Ã¼"));
    QCOMPARE(ayaroku(ayar, QStringLiteral("hizliurun0"), file), QStringLiteral("SU"));
}

void SettingsFileTest::valueEndsAtFirstLineBreak()
{
    const QString file = env->filePath(QStringLiteral("Tavo.dll"));
    // Everything from the line break on is dropped; written out, it would become a line of its own
    // in the file. The second write then shows that the file still takes further keys.
    ayaryaz(ayar, QStringLiteral("hizliurun1"), QStringLiteral("EKMEK\r\nikinci satır"), file);
    ayaryaz(ayar, QStringLiteral("hizliurun2"), QStringLiteral("SU"), file);
    QCOMPARE(ayaroku(ayar, QStringLiteral("hizliurun1"), file), QStringLiteral("EKMEK"));
    QCOMPARE(ayaroku(ayar, QStringLiteral("hizliurun2"), file), QStringLiteral("SU"));
}

void SettingsFileTest::failedWriteKeepsOldFileAndValue()
{
    const QString file = env->filePath(QStringLiteral("Tavo.dll"));
    ayaryaz(ayar, QStringLiteral("tema"), QStringLiteral("1"), file);
    ayaryaz(ayar, QStringLiteral("hizliurun0"), QString::fromUtf8("ŞİŞE SU"), file);
    const QByteArray before = readBytes(file);
    QVERIFY(!before.isEmpty());
    {
        // A full disk, as even root meets it: no file may grow past half the settings file.
        const FileSizeLimit full(before.size() / 2);
        QVERIFY(full.isSet());
        // The new value is as long as the old, so the complete file needs about twice the bytes
        // the limit allows and the write cannot finish.
        ayaryaz(ayar, QStringLiteral("tema"), QStringLiteral("2"), file);
    }
    QCOMPARE(readBytes(file), before);
    QCOMPARE(ayaroku(ayar, QStringLiteral("tema"), file), QStringLiteral("1"));
    // The failed write must also clean up after itself: the settings file is the only one left in
    // the folder.
    QCOMPARE(QDir(env->folder()).entryList(QDir::Files), QStringList{QStringLiteral("Tavo.dll")});
    // With room again the next write goes through.
    ayaryaz(ayar, QStringLiteral("tema"), QStringLiteral("2"), file);
    QCOMPARE(ayaroku(ayar, QStringLiteral("tema"), file), QStringLiteral("2"));
}

// A process killed while it writes the settings file leaves the file as it was before the write
// or as the write made it, never a mix of the two.
void SettingsFileTest::writerKilledAtRandomMomentsLeavesOldOrNewFile()
{
    const QString file = env->filePath(QStringLiteral("Tavo.dll"));
    // Large enough that a write takes a while: every kill has a chance to land inside one.
    for (int i = 0; i < 400; ++i)
        ayaryaz(ayar, QStringLiteral("anahtar%1").arg(i), QString(200, QLatin1Char('x')), file);
    const QString key = QStringLiteral("hizliurun0");
    // Both values are 254 characters long, the most a read returns (the second is 5 + 249), so the
    // last check can compare them whole.
    const QString first = QString(254, QLatin1Char('A'));
    const QString second = QString::fromUtf8("ŞİŞE ") + QString(249, QLatin1Char('B'));
    // Writing second and then first records both complete files and leaves the first in place, so
    // the child's opening write, which uses second, really changes the file.
    ayaryaz(ayar, key, second, file);
    const QByteArray secondFile = readBytes(file);
    ayaryaz(ayar, key, first, file);
    const QByteArray firstFile = readBytes(file);

    // The fixed seed repeats the same delays on each run, though where a kill lands still depends
    // on scheduling.
    QRandomGenerator random(20261214);
    int writesCut = 0;
    constexpr int kills = 200;
    for (int round = 0; round < kills; ++round) {
        const pid_t writer = fork();
        QVERIFY(writer >= 0);
        if (writer == 0) {
            // The child never leaves this loop; if it did, it would carry on running the test
            // beside its parent.
            for (int write = 0;; ++write)
                ayaryaz(ayar, key, write % 2 ? first : second, file);
        }
        // Waits from 100 up to just under 20000 microseconds, so kills fall both early and late in
        // the child's run.
        usleep(random.bounded(100, 20'000));
        QCOMPARE(kill(writer, SIGKILL), 0);
        int status = 0;
        // The child must be gone before the file is read, or it could still be changing it. The
        // status check then confirms that the signal ended it, not an exit of its own.
        QCOMPARE(waitpid(writer, &status, 0), writer);
        QVERIFY(WIFSIGNALED(status));

        const QByteArray left = readBytes(file);
        QVERIFY2(left == firstFile || left == secondFile,
                 qPrintable(QStringLiteral("after kill %1 the file holds %2 bytes")
                                .arg(round + 1)
                                .arg(left.size())));
        // A write cut short may leave its temporary file beside the settings; it is never read.
        const QStringList others = QDir(env->folder()).entryList(QDir::Files).filter(
            QStringLiteral("Tavo.dll."));
        // The filter text ends in a dot, so it matches names that go on after "Tavo.dll." and
        // passes over the settings file itself.
        writesCut += int(others.size());
        // Removing the leftovers keeps each round from counting those of an earlier one.
        for (const QString &other : others)
            QVERIFY(QFile::remove(env->filePath(other)));
    }
    // The count is only reported, not checked, because it depends on timing.
    qInfo("%d kills, %d left a temporary file behind", kills, writesCut);
    QVERIFY(ayaroku(ayar, key, file) == first || ayaroku(ayar, key, file) == second);
}

void SettingsFileTest::programKeysLiveInAyarOfTavoDll()
{
    Ayar::write(SettingKeys::sonrenk, QStringLiteral("2"));
    // Ayar takes no path, so this pins down where it writes: Tavo.dll in the test's own folder.
    // The same value must then be readable through ayaroku with the plain section and key names.
    QCOMPARE(ProgramFolder::settingsFile(), env->filePath(QStringLiteral("Tavo.dll")));
    QCOMPARE(ayaroku(ayar, QStringLiteral("sonrenk"), ProgramFolder::settingsFile()),
             QStringLiteral("2"));
    QCOMPARE(Ayar::read(SettingKeys::sonrenk), QStringLiteral("2"));
    QCOMPARE(Ayar::read(SettingKeys::tema), QString());
}

void SettingsFileTest::missingOrEmptyValueReadsAsTheFallback()
{
    const QString site = QStringLiteral("https://www.tavovuzod.com.tr");
    // No file has been written yet, so this is the fallback for a missing key; the next check
    // covers a key that is present but empty. Only a non-empty value replaces the fallback.
    QCOMPARE(Ayar::read(SettingKeys::websitesi), site);
    Ayar::write(SettingKeys::websitesi, QString());
    QCOMPARE(Ayar::read(SettingKeys::websitesi), site);
    Ayar::write(SettingKeys::websitesi, QStringLiteral("http://example.com"));
    QCOMPARE(Ayar::read(SettingKeys::websitesi), QStringLiteral("http://example.com"));
}

void SettingsFileTest::everyKeyIsNamedOnce()
{
    QStringList names;
    for (const SettingKey &key : SettingKeys::all())
        names << key.name;
    // Adding or removing a key means changing this number. The set drops repeats, so equal sizes
    // prove that no name occurs twice.
    QCOMPARE(names.size(), 57);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // A sample of names that must keep their exact spelling, since a renamed key would no longer
    // find the value stored under the old name.
    for (const char *expected : {"hizliurun0", "hizlibarkod7", "toplamtema5", "toplamtemakyt10",
                                 "ekledznlsilk", "sifresor1k", "temaac", "veritabani", "sunucu",
                                 "dukkanadi", "odemefisi", "fisyazici", "fisaygiti", "fisgenisligi",
                                 "cekmece", "cekmecesuresi", "musteriekrani", "kdvorani",
                                 "faturalimiti", "malideger"})
        QVERIFY2(names.contains(QLatin1String(expected)), expected);
}

// Runs the slots with a QCoreApplication, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(SettingsFileTest)
#include "tst_settingsfile.moc"
