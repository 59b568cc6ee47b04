// What a panel says: a message on the status line, through the window's
// RefreshStatus without a date, so that every message goes out through the
// one procedure; and words a screen reader speaks that the line does not
// show.
#pragma once

#include <functional>
#include <utility>

#include <QString>

namespace tirlou {

class MessageStatut {
public:
    // `afficher(texte, enPlus)` shows `texte` and has a screen reader speak
    // it followed by `enPlus`; `annoncer(parole)` has it speak `parole` alone.
    using FonctionAfficher = std::function<void(const QString &texte, const QString &enPlus)>;
    using FonctionAnnoncer = std::function<void(const QString &parole)>;
    MessageStatut(FonctionAfficher afficher, FonctionAnnoncer annoncer)
            : afficher_(std::move(afficher)), annoncer_(std::move(annoncer))
    {
    }

    void operator()(const QString &texte, const QString &enPlus = QString()) const
    {
        afficher_(texte, enPlus);
    }
    // For what the window reports with no message of its own.
    void Annoncer(const QString &parole) const { annoncer_(parole); }

private:
    FonctionAfficher afficher_;
    FonctionAnnoncer annoncer_;
};

} // namespace tirlou
