// The window's pictures, drawn from the SVG files of the resources at the
// screen's own resolution, so that they stay sharp at any scale.
#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QString>
#include <QWidget>

#include "tree/arbre.h"

class QSvgRenderer;

namespace tirlou {

// The drawing of one SVG file of the resources (":/images/<nom>.svg"), made
// once and kept for the whole run.
QSvgRenderer &Dessin(const QString &nom);
// An icon drawn from the SVG drawing `nom` at each size asked, when first
// asked.
QIcon IconeDessin(const QString &nom);
// The icon of the tree's image list: "texte", "tiroir", "tiroir_ouvert".
QIcon IconeArbre(Icone icone);
// The window's own icon.
QIcon IconeProgramme();

// Draws the SVG drawing named `nom` over the whole widget.
void PeindreDessin(QWidget &w, const QString &nom);

// A widget that shows the SVG drawing named `nom` over its whole surface:
// what a decorating picture and a clickable one share.
template <class Base> class Dessine : public Base {
public:
    Dessine(const QString &nom, QWidget *parent) : Base(parent), nom_(nom) { }
    QString nom() const { return nom_; }
    // Shows another picture; redrawn only when it changes.
    void setNom(const QString &nom)
    {
        if (nom == nom_)
            return;
        nom_ = nom;
        this->update();
    }

protected:
    void paintEvent(QPaintEvent *) override { PeindreDessin(*this, nom_); }

private:
    QString nom_;
};

// A picture that only decorates.
class Image : public Dessine<QWidget> {
    Q_OBJECT
    Q_PROPERTY(QString nom READ nom WRITE setNom)
public:
    using Dessine::Dessine;
};

// A picture that acts when clicked: read by assistive tools as a button with
// the name it is given. It never takes the keyboard focus.
class ImageCliquable : public Dessine<QAbstractButton> {
    Q_OBJECT
    Q_PROPERTY(QString nom READ nom WRITE setNom)
public:
    ImageCliquable(const QString &nom, QWidget *parent);
};

} // namespace tirlou
