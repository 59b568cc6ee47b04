// The floor of a start: a plain Qt Widgets program that opens one window of
// the viewer's size with a line of text and a button, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget fenetre;
    fenetre.setWindowTitle(QStringLiteral("Minimale"));
    fenetre.setFixedSize(543, 540);
    auto *texte = new QLabel(QStringLiteral("Une fenêtre, rien de plus."), &fenetre);
    texte->move(20, 20);
    auto *bouton = new QPushButton(QStringLiteral("&Fermer"), &fenetre);
    bouton->move(20, 60);
    QObject::connect(bouton, &QPushButton::clicked, &fenetre, &QWidget::close);
    fenetre.show();
    return application.exec();
}
