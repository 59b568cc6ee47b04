// tirlou-glisser: the drag source of the Wayland tests, standing for a file
// manager. It shows a small window; a press on it starts the drag of FILE's
// address (text/uri-list), which the compositor hands to the window under
// the pointer when the button is released.
//
//   tirlou-glisser FILE
//
// Prints the action the target took ("copie", "refus"); exit status 0 when
// it took a copy, 1 otherwise, 2 on bad arguments.
#include <cstdio>

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWidget>

namespace {

class Source : public QWidget {
public:
    explicit Source(const QUrl &adresse) : adresse_(adresse)
    {
        setWindowTitle(QStringLiteral("tirlou-glisser"));
        resize(160, 120);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(0xFF, 0x80, 0x00));
    }

    void mousePressEvent(QMouseEvent *evenement) override
    {
        if (evenement->button() != Qt::LeftButton)
            return;
        // Started from the press, whose serial the compositor asks for.
        auto *glisse = new QDrag(this);
        auto *donnees = new QMimeData;
        donnees->setUrls({adresse_});
        glisse->setMimeData(donnees);
        const bool copie = glisse->exec(Qt::CopyAction) == Qt::CopyAction;
        std::puts(copie ? "copie" : "refus");
        std::fflush(stdout);
        QCoreApplication::exit(copie ? 0 : 1);
    }

private:
    QUrl adresse_;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("usage: tirlou-glisser FILE\n", stderr);
        return 2;
    }
    Source source(QUrl::fromLocalFile(args[1]));
    source.show();
    return application.exec();
}
