// Writing UTF-8 straight from Windows-1252 bytes, for the exports: a table
// per byte gives its UTF-8 with the escape a JSON string, or a CSV field,
// needs, so that no Unicode string stands between the file and the output,
// and the document goes on to its destination a megabyte or so at a time.
#pragma once

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tirlou {

// Where an export goes, a block of UTF-8 at a time.
using Ecriture = std::function<void(QByteArrayView)>;

// The translation of one byte: its bytes, padded, and how many count.
struct Traduction {
    char octets[8];
    quint8 n;
};

struct Tables {
    Traduction json[256];
    Traduction csv[256];
    Traduction utf8[256]; // plain, for the database
    // The same, writing nothing for CR: lyrics whose line ends are all CR LF.
    Traduction jsonSansCr[256];
    Traduction csvSansCr[256];
    Traduction utf8SansCr[256];
};
const Tables &LesTables();

// The UTF-8 of a character of the Basic Multilingual Plane.
Traduction Utf8(char16_t u);

// True when every line end of `s` is CR LF: as many CR as LF as pairs.
bool FinsCrlf(QByteArrayView s);

// The document being written, as UTF-8, handed on to `ecrire` a megabyte
// or so at a time: the buffer stays in the cache, and a collection of any
// size costs one buffer.
class SortieUtf8 {
public:
    // What is handed on at once, at least: Vider() waits for this much.
    static constexpr qsizetype kBloc = 1 << 20;

    explicit SortieUtf8(Ecriture ecrire) : ecrire_(std::move(ecrire))
    {
        o_.resize(kBloc + kBloc / 4);
        p_ = o_.data();
    }
    ~SortieUtf8() { Vider(0); }

    // Hands on what is written, once there is at least `seuil` of it.
    void Vider(qsizetype seuil = kBloc)
    {
        const qsizetype fait = p_ - o_.data();
        if (fait == 0 || fait < seuil)
            return;
        ecrire_(QByteArrayView(o_.data(), fait));
        p_ = o_.data();
    }

    // Room for `n` bytes at the end; the end moves past them.
    char *Place(qsizetype n)
    {
        if (o_.data() + o_.size() - p_ < n) {
            const qsizetype fait = p_ - o_.data();
            o_.resize(size_t(std::max(qsizetype(o_.size()) * 2, fait + n + 4096)));
            p_ = o_.data() + fait;
        }
        char *d = p_;
        p_ += n;
        return d;
    }

    void Car(char c) { *Place(1) = c; }
    void Octets(QByteArrayView s) { std::memcpy(Place(s.size()), s.data(), size_t(s.size())); }
    void Brut(QByteArrayView s) { Octets(s); }
    void Entier(qint64 v)
    {
        char *d = Place(24);
        p_ = std::to_chars(d, d + 24, v).ptr;
    }
    // The shortest digits that read back as the same double.
    void Reel(double v)
    {
        if (!std::isfinite(v))
            return Brut("null");
        char *d = Place(32);
        p_ = std::to_chars(d, d + 32, v).ptr;
    }

    // Windows-1252 bytes through one of the tables. Room for the longest
    // translation of every byte is made first, so that the loop writes with
    // no check and no branch: each byte copies its whole table entry and
    // moves on by that entry's length.
    void Traduire(QByteArrayView s, const Traduction *table)
    {
        const auto *d = reinterpret_cast<const unsigned char *>(s.data());
        const qsizetype n = s.size();
        char *w = Place(n * 6 + 8);
        for (qsizetype i = 0; i < n; ++i) {
            const Traduction &t = table[d[i]];
            std::memcpy(w, t.octets, sizeof t.octets);
            w += t.n;
        }
        p_ = w;
    }

    // JSON.
    // The next key or element begins a line: one entry, title or part of
    // the document a line.
    void ALaLigne() { ligne_ = true; }
    void Cle(QByteArrayView cle)
    {
        Element();
        const qsizetype n = cle.size();
        char *d = Place(n + 3);
        d[0] = '"';
        std::memcpy(d + 1, cle.data(), size_t(n));
        d[n + 1] = '"';
        d[n + 2] = ':';
    }
    void Element()
    {
        if (!premier_)
            Car(',');
        if (ligne_)
            Car('\n');
        premier_ = ligne_ = false;
    }
    void Ouvrir(char c)
    {
        Car(c);
        premier_ = true;
    }
    void Fermer(char c)
    {
        Car(c);
        premier_ = false;
    }
    void Texte(QByteArrayView s, bool sansCr = false)
    {
        Car('"');
        Traduire(s, sansCr ? LesTables().jsonSansCr : LesTables().json);
        Car('"');
    }
    // A name of the program's, or null; none holds a quote, a backslash or
    // a control.
    void Nom(const QString *nom)
    {
        if (!nom)
            return Brut("null");
        Car('"');
        Utf8(*nom);
        Car('"');
    }

    // CSV: fields separated by commas, quoted when they hold a comma, a
    // quote or a line end. A text a spreadsheet would run as a formula is
    // written quoted after one more apostrophe (see Formule).
    void Separer()
    {
        if (!premier_)
            Car(',');
        premier_ = false;
    }
    void ChampCsv(QByteArrayView s, bool sansCr = false)
    {
        Separer();
        const bool formule = Formule(s, sansCr);
        bool quoter = formule;
        for (char c : s)
            if (c == ',' || c == '"' || c == '\r' || c == '\n') {
                quoter = true;
                break;
            }
        if (quoter)
            Car('"');
        if (formule)
            Car('\'');
        Traduire(s, quoter && sansCr ? LesTables().csvSansCr : LesTables().csv);
        if (quoter)
            Car('"');
    }
    void ChampEntier(qint64 v)
    {
        Separer();
        Entier(v);
    }
    // Empty when there is none.
    void ChampEntier(std::optional<int> v)
    {
        Separer();
        if (v)
            Entier(*v);
    }
    // A field of the program's own (a name, a list of numbers or names):
    // none begins with a character that starts a formula.
    void ChampNom(const QString &s)
    {
        Separer();
        const bool quoter = s.contains(u',');
        if (quoter)
            Car('"');
        Utf8(s);
        if (quoter)
            Car('"');
    }
    void ChampNom(const QString *s) { ChampNom(s ? *s : QString()); }
    void FinDeLigne()
    {
        Brut("\r\n");
        premier_ = true;
    }

private:
    // True when a spreadsheet would take the text for a formula: its first
    // character, past any apostrophes, is = + - @ tab or CR. With the one
    // apostrophe added, the cell is text to the spreadsheet, and taking that
    // apostrophe off again gives the text back: a text that began with
    // apostrophes before such a character gets one more too. Lyrics written
    // without their CR (`sansCr`) begin with the LF that followed it.
    static bool Formule(QByteArrayView s, bool sansCr)
    {
        qsizetype i = 0;
        while (i < s.size() && s[i] == '\'')
            ++i;
        if (i == s.size())
            return false;
        switch (s[i]) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t': return true;
        case '\r': return !sansCr;
        default: return false;
        }
    }

    void Utf8(QStringView s)
    {
        for (QChar ch : s) {
            const Traduction t = tirlou::Utf8(ch.unicode());
            std::memcpy(Place(t.n), t.octets, t.n);
        }
    }

    const Ecriture ecrire_;
    // Exactly the room made, no more (a QByteArray would round it up): a
    // write past what was asked for leaves the allocation, where the
    // address checker sees it.
    std::vector<char> o_;
    char *p_ = nullptr;
    bool premier_ = true;
    bool ligne_ = false;
};

} // namespace tirlou
