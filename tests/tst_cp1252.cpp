// Windows-1252 decoding, encoding and our one-byte-for-one-byte case tables.
#include <QSet>
#include <QStringDecoder>
#include <QTest>

#include "model/cp1252.h"
#include "tests/fixture/textes.h"

using namespace tirlou;
using essai::S;

namespace {

// Every byte once, 0 to 255.
QByteArray TousLesOctets()
{
    QByteArray o(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        o[b] = static_cast<char>(b);
    return o;
}

// What each byte of 0x80..0x9F stands for, written out as characters. The
// five holes of the code page are the C1 controls of the same value.
const char16_t kBloc80[] = u"€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F"
                           u"\u0090‘’“”•–—˜™š›œ\u009DžŸ";
static_assert(sizeof(kBloc80) / sizeof(kBloc80[0]) == 33);

// The character a byte must decode to. Outside 0x80..0x9F the code page is
// Latin-1: the byte value is the code point.
char16_t Attendu(int b) { return (b >= 0x80 && b < 0xA0) ? kBloc80[b - 0x80] : char16_t(b); }

bool EstTrouDeLaPage(int b)
{
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// The byte of a character, or -1 when the code page has none (worked out
// from the expectations above, not from the code under test).
int OctetAttendu(char32_t u)
{
    for (int b = 0; b < 256; ++b)
        if (Attendu(b) == u)
            return b;
    return -1;
}

} // namespace

class TestCp1252 : public QObject {
    Q_OBJECT

private slots:
    void decodageDeChaqueOctet_data();
    void decodageDeChaqueOctet();
    void decodageCommeLeDecodeurDeQt();
    void decodageDUnTexteEntier();
    void allerRetourDesOctets();
    void encodageHorsDeLaPage_data();
    void encodageHorsDeLaPage();
    void pairesDeCasse_data();
    void pairesDeCasse();
    void sansCasse_data();
    void sansCasse();
    void tablesEnAccordAvecUnicode();
    void proprietesSurTousLesOctets();
    void texteUnicode_data();
    void texteUnicode();
};

void TestCp1252::decodageDeChaqueOctet_data()
{
    QTest::addColumn<int>("octet");
    QTest::addColumn<int>("unicode");
    for (int b = 0; b < 256; ++b)
        QTest::addRow("0x%02X", b) << b << int(Attendu(b));
}

void TestCp1252::decodageDeChaqueOctet()
{
    QFETCH(int, octet);
    QFETCH(int, unicode);
    const QString texte = Decoder1252(QByteArray(1, static_cast<char>(octet)));
    QCOMPARE(texte.size(), 1);
    QCOMPARE(int(texte[0].unicode()), unicode);
    QCOMPARE(int(Unicode1252[octet]), unicode);
}

void TestCp1252::decodageCommeLeDecodeurDeQt()
{
    QStringDecoder qt("windows-1252");
    if (!qt.isValid())
        QSKIP("this Qt has no Windows-1252 decoder; the byte table above covers it");
    for (int b = 0; b < 256; ++b) {
        if (EstTrouDeLaPage(b))
            continue;
        const QByteArray un(1, static_cast<char>(b));
        const QString deQt = qt.decode(un);
        QVERIFY2(deQt == Decoder1252(un), qPrintable(QStringLiteral("byte 0x%1").arg(b, 2, 16)));
    }
}

void TestCp1252::decodageDUnTexteEntier()
{
    // A whole text decodes as its bytes one by one: no byte depends on its
    // neighbours.
    const QByteArray tout = TousLesOctets();
    const QString texte = Decoder1252(tout);
    QCOMPARE(texte.size(), 256);
    for (int b = 0; b < 256; ++b)
        QCOMPARE(int(texte[b].unicode()), int(Attendu(b)));
    QCOMPARE(Decoder1252(QByteArray()), QString());
    QCOMPARE(Decoder1252("\xC9t\xE9 \x9C"
                         "uvre"),
             S(u"Été œuvre"));
}

void TestCp1252::allerRetourDesOctets()
{
    const QByteArray tout = TousLesOctets();
    const QString texte = Decoder1252(tout);
    // 256 different characters: no two bytes decode alike.
    QSet<QChar> vus(texte.begin(), texte.end());
    QCOMPARE(vus.size(), 256);

    QByteArray retour = "garbage that must go";
    QVERIFY(Encoder1252(texte, retour));
    QCOMPARE(retour, tout);

    // And the other way round, from characters written in this source.
    QByteArray o;
    QVERIFY(Encoder1252(S(u"€ŒŸ‰é"), o));
    QCOMPARE(o, QByteArray("\x80\x8C\x9F\x89\xE9"));
    QVERIFY(Encoder1252(QString(), o));
    QCOMPARE(o, QByteArray());
}

void TestCp1252::encodageHorsDeLaPage_data()
{
    QTest::addColumn<QString>("texte");
    QTest::newRow("Latin Extended-A") << S(u"\u0101");
    QTest::newRow("Greek") << S(u"abc\u03C9");
    QTest::newRow("Cyrillic") << S(u"\u044F");
    // U+0080 is a C1 control, but byte 0x80 is the euro sign: no byte for it.
    QTest::newRow("C1 control behind the euro") << S(u"\u0080");
    QTest::newRow("C1 control behind the low quote") << S(u"x\u0082");
    QTest::newRow("replacement character") << S(u"\uFFFD");
    QTest::newRow("surrogate pair") << S(u"\U0001F600");
    QTest::newRow("after valid characters") << S(u"\u00E9t\u00E9\u2260");
}

void TestCp1252::encodageHorsDeLaPage()
{
    QFETCH(QString, texte);
    QByteArray o;
    QVERIFY(!Encoder1252(texte, o));
}

void TestCp1252::pairesDeCasse_data()
{
    QTest::addColumn<QString>("minuscule");
    QTest::addColumn<QString>("majuscule");
    QTest::newRow("e acute") << S(u"é") << S(u"É");
    QTest::newRow("oe") << S(u"œ") << S(u"Œ");
    QTest::newRow("s caron") << S(u"š") << S(u"Š");
    QTest::newRow("z caron") << S(u"ž") << S(u"Ž");
    QTest::newRow("y diaeresis") << S(u"ÿ") << S(u"Ÿ");
    QTest::newRow("c cedilla") << S(u"ç") << S(u"Ç");
    QTest::newRow("a grave") << S(u"à") << S(u"À");
    QTest::newRow("o stroke") << S(u"ø") << S(u"Ø");
    QTest::newRow("thorn") << S(u"þ") << S(u"Þ");
    QTest::newRow("ASCII a") << S(u"a") << S(u"A");
    QTest::newRow("ASCII z") << S(u"z") << S(u"Z");
    QTest::newRow("word") << S(u"œuvre d'été à ça") << S(u"ŒUVRE D'ÉTÉ À ÇA");
}

void TestCp1252::pairesDeCasse()
{
    QFETCH(QString, minuscule);
    QFETCH(QString, majuscule);
    QByteArray min, maj;
    QVERIFY(Encoder1252(minuscule, min));
    QVERIFY(Encoder1252(majuscule, maj));

    QCOMPARE(Majuscules1252(min), maj);
    QCOMPARE(Minuscules1252(maj), min);
    QCOMPARE(Majuscules1252(maj), maj);
    QCOMPARE(Minuscules1252(min), min);

    QCOMPARE(Majuscules(minuscule), majuscule);
    QCOMPARE(Minuscules(majuscule), minuscule);
    QCOMPARE(Majuscules(majuscule), majuscule);
    QCOMPARE(Minuscules(minuscule), minuscule);
}

void TestCp1252::sansCasse_data()
{
    QTest::addColumn<QString>("texte");
    QTest::newRow("sharp s") << S(u"ß");
    QTest::newRow("micro") << S(u"µ");
    QTest::newRow("feminine ordinal") << S(u"ª");
    QTest::newRow("masculine ordinal") << S(u"º");
    QTest::newRow("multiplication") << S(u"×");
    QTest::newRow("division") << S(u"÷");
    QTest::newRow("f hook") << S(u"ƒ");
    QTest::newRow("euro") << S(u"€");
    QTest::newRow("digits and signs") << S(u"0123 @[`{~-'");
    QTest::newRow("holes of the code page") << S(u"\u0081\u008D\u008F\u0090\u009D");
    QTest::newRow("controls") << QString(QChar(0)) + S(u"\t\r\n\u007F");
}

void TestCp1252::sansCasse()
{
    QFETCH(QString, texte);
    QByteArray o;
    QVERIFY(Encoder1252(texte, o));
    QCOMPARE(Majuscules1252(o), o);
    QCOMPARE(Minuscules1252(o), o);
    QCOMPARE(Majuscules(texte), texte);
    QCOMPARE(Minuscules(texte), texte);
}

void TestCp1252::tablesEnAccordAvecUnicode()
{
    // Each byte's case partner is Unicode's simple case mapping of its
    // character when that mapping lands in the code page, and the byte
    // itself otherwise ('µ' maps to a Greek capital, 'ƒ' to a letter the page
    // lacks).
    for (int b = 0; b < 256; ++b) {
        const char32_t u = Attendu(b);
        const int haut = OctetAttendu(QChar::toUpper(u));
        const int bas = OctetAttendu(QChar::toLower(u));
        const QByteArray msg = QByteArray("byte 0x") + QByteArray::number(b, 16);
        QVERIFY2(Majuscule1252[b] == (haut < 0 ? b : haut), msg.constData());
        QVERIFY2(Minuscule1252[b] == (bas < 0 ? b : bas), msg.constData());
    }
}

void TestCp1252::proprietesSurTousLesOctets()
{
    const QByteArray tout = TousLesOctets();
    const QByteArray maj = Majuscules1252(tout);
    const QByteArray min = Minuscules1252(tout);
    QCOMPARE(maj.size(), 256);
    QCOMPARE(min.size(), 256);
    for (int b = 0; b < 256; ++b) {
        const quint8 h = Majuscule1252[b];
        const quint8 l = Minuscule1252[b];
        const QByteArray msg = QByteArray("byte 0x") + QByteArray::number(b, 16);
        // The byte functions apply the tables.
        QVERIFY2(quint8(maj[b]) == h && quint8(min[b]) == l, msg.constData());
        // Converting twice changes nothing more.
        QVERIFY2(Majuscule1252[h] == h && Minuscule1252[l] == l, msg.constData());
        // Going through the other case first ends in the same place.
        QVERIFY2(Minuscule1252[h] == l, msg.constData());
        QVERIFY2(Majuscule1252[l] == h, msg.constData());
        // A byte that changes has a partner that changes it back.
        if (h != b)
            QVERIFY2(Minuscule1252[h] == b, msg.constData());
        if (l != b)
            QVERIFY2(Majuscule1252[l] == b, msg.constData());
    }
    QCOMPARE(Majuscules1252(QByteArray()), QByteArray());
    QCOMPARE(Minuscules1252(QByteArray()), QByteArray());
}

void TestCp1252::texteUnicode_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("majuscules");
    QTest::addColumn<QString>("minuscules");
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("mixed French") << S(u"Œuvre d'Été") << S(u"ŒUVRE D'ÉTÉ") << S(u"œuvre d'été");
    // Qt alone would turn 'ß' into "SS" and change the length.
    QTest::newRow("sharp s keeps its length") << S(u"straße") << S(u"STRAßE") << S(u"straße");
    // Characters outside the code page are left as they are, even those
    // that have a case elsewhere in Unicode.
    QTest::newRow("Latin Extended-A")
        << S(u"\u0101b\u0100") << S(u"\u0101B\u0100") << S(u"\u0101b\u0100");
    QTest::newRow("Greek") << S(u"\u03C9a\u03A9") << S(u"\u03C9A\u03A9") << S(u"\u03C9a\u03A9");
    QTest::newRow("dotted capital I") << S(u"\u0130i") << S(u"\u0130I") << S(u"\u0130i");
    QTest::newRow("title-case digraph") << S(u"\u01C5") << S(u"\u01C5") << S(u"\u01C5");
    QTest::newRow("surrogate pair") << S(u"a\U0001F600\U00010428") << S(u"A\U0001F600\U00010428")
                                    << S(u"a\U0001F600\U00010428");
    QTest::newRow("C1 control behind the euro")
        << S(u"\u0080\u20AC") << S(u"\u0080\u20AC") << S(u"\u0080\u20AC");
    QTest::newRow("y diaeresis") << S(u"ÿŸ") << S(u"ŸŸ") << S(u"ÿÿ");
}

void TestCp1252::texteUnicode()
{
    QFETCH(QString, texte);
    QFETCH(QString, majuscules);
    QFETCH(QString, minuscules);
    QCOMPARE(Majuscules(texte), majuscules);
    QCOMPARE(Minuscules(texte), minuscules);
    QCOMPARE(Majuscules(texte).size(), texte.size());
    QCOMPARE(Minuscules(texte).size(), texte.size());
}

QTEST_APPLESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
